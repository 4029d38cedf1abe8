#pragma once
// A main window in a prefix of its own with the decoder and the report engine
// installed, and reading its renders back through the decoding package.
#include "testsupport.h"

#include "app/ui/mainwindow.h"

#include <memory>

namespace reporttest {

class AppFixture {
public:
    AppFixture();
    ~AppFixture();
    testsupport::TestPrefix prefix;
    testsupport::MessageRecorder messages;
    tessaron::MainWindow& window() { return *window_; }

    // Sets the data text and the three lists (indexes as the lists hold them).
    void setOptions(const GbkText& text, int levelIndex, int version, int maskIndex);
    // Files in the install folder beyond the two components.
    QStringList leftovers() const;
private:
    std::unique_ptr<tessaron::MainWindow> window_;
};

// A picture cropped to its symbol, given a quiet zone and decoded by the package.
struct PackageDecoded {
    int status = -1;
    GbkText text;
    int level = -1;
    int version = -1;
};
PackageDecoded decodeThroughPackage(const QImage& cropped, const QString& scratchFolder);

} // namespace reporttest
