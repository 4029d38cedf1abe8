/*
 * Builds a main window inside a test prefix and sends cropped renders back through the decoding
 * package. The constructor installs both components before it creates the window, and options are
 * then set by writing straight to the window's widgets. Decoding goes by way of a scratch bitmap,
 * because the package is given a file path.
 */
#include "appsupport.h"
#include "reportsupport.h"

#include "platform/paths.h"

#include <QComboBox>

namespace reporttest {

AppFixture::AppFixture()
{
    prefix.installDecoderLibrary();
    prefix.installReportEngine();
    window_ = std::make_unique<tessaron::MainWindow>();
    QComboBox* versions = window_->组合框版本;
    if (versions->count() == 0) {  // start-up fills it; the window alone has none
        // Adding 0 to 40 in order makes each index equal its version number, so setOptions can
        // pass a version as an index.
        for (int v = 0; v <= 40; ++v)
            versions->addItem(QString::number(v));
        versions->setCurrentIndex(0);
    }
}

AppFixture::~AppFixture() = default;

void AppFixture::setOptions(const GbkText& text, int levelIndex, int version, int maskIndex)
{
    window_->编辑框数据->setGbkText(text);
    window_->组合框纠错等级->setCurrentIndex(levelIndex);
    window_->组合框版本->setCurrentIndex(version);
    window_->组合框掩模->setCurrentIndex(maskIndex);
}

QStringList AppFixture::leftovers() const
{
    QStringList files = prefix.installFolderEntries();
    files.removeAll(QStringLiteral("gregn6.dll"));
    files.removeAll(QStringLiteral("quelt.dll"));
    return files;
}

PackageDecoded decodeThroughPackage(const QImage& cropped, const QString& scratchFolder)
{
    const QString file = scratchFolder + QStringLiteral("/readback.bmp");
    if (!withQuietZone(cropped, 32).save(file, "BMP"))
        return {};
    const testsupport::PackageResult r = testsupport::decodeWithPackage(platform::programPath(file));
    QFile::remove(file);
    // With a non-zero status or no texts, level and version stay at -1.
    PackageDecoded d;
    d.status = r.status;
    if (r.status == 0 && !r.texts.empty()) {
        d.text = r.texts[0];
        d.level = r.levels[0];
        d.version = r.versions[0];
    }
    return d;
}

} // namespace reporttest
