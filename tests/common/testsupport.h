#pragma once
// Shared test fixtures: a private prefix per test, message-box and dialog
// recorders, and generated QR Code pictures.
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/msgbox.h"
#include "platform/text.h"

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace qrcodegen { class QrCode; }

namespace testsupport {

// A fresh prefix (drive C:) for this test; restores the environment on destruction.
// Its settings file names no servers, so that nothing is asked of the network
// unless a test names servers of its own.
class TestPrefix {
public:
    TestPrefix();
    ~TestPrefix();
    // Writes the settings file's [General] group: "Key=value" lines.
    void writeSettings(const QStringList& lines) const;
    QString root() const { return dir_.path(); }
    QString driveC() const;
    QString installFolder() const;              // host path of the install folder
    QString inInstallFolder(const QString& name) const;
    QStringList installFolderEntries() const;   // file names, sorted
    // Writes the built decode library as quelt.dll into the install folder.
    void installDecoderLibrary() const;
    // Writes the built report engine as gregn6.dll and registers it.
    void installReportEngine() const;
private:
    QTemporaryDir dir_;
    QByteArray oldPrefix_;
    bool hadPrefix_ = false;
};

// Host file names of the libraries and programs this build made.
QString builtDecoderLibrary();
QString builtReportEngine();
QString builtRegsvr32();
QString builtProgram();

// Records every message box and answers from a queue (default: the first button).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<platform::MessageBoxCall> calls;
    std::deque<int> answers;
    void clear() { calls.clear(); }
};

// Records every address opened in the browser; opens nothing.
class BrowserRecorder {
public:
    BrowserRecorder();
    ~BrowserRecorder();
    QStringList opened;
};

// Records every file dialog and answers from a queue (nullopt = cancel).
class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    std::vector<platform::FileDialogCall> calls;
    std::deque<std::optional<QString>> answers;
};

// A QR Code of the bytes given, with level 0 L .. 3 H, version 0 (smallest) or
// 1..40 and mask -1 (automatic) or 0..7, in byte mode unless the data allows
// numeric or alphanumeric.
qrcodegen::QrCode encodeSymbol(const QByteArray& data, int level, int version = 0, int mask = -1);

// The symbol drawn black on white at moduleSize pixels per module with a quiet
// zone of quietModules modules.
QImage drawSymbol(const qrcodegen::QrCode& qr, int moduleSize = 4, int quietModules = 4);
QImage symbolImage(const QByteArray& data, int level, int version = 0, int moduleSize = 4,
                   int quietModules = 4, int mask = -1);

// The picture turned by degrees about its centre on a white ground just large
// enough; t maps the picture's points onto the turned one.
QImage turnedOnWhite(const QImage& image, double degrees, QTransform& t);

// A GIF of the given size whose pixel data stops after the first pixel: a few
// dozen bytes that Qt's reader turns into a whole white picture.
QByteArray sparseGif(int width, int height);
// A small JPEG whose frame header claims width x height.
QByteArray jpegClaiming(int width, int height);

// Holds an exclusive lock on a host file from a child process until destroyed:
// a POSIX record lock (fcntl F_WRLCK) or a whole-file flock (LOCK_EX).
class FileLocker {
public:
    enum Kind { RecordLock, WholeFileLock };
    FileLocker(const QString& hostFile, Kind kind);
    ~FileLocker();
    FileLocker(const FileLocker&) = delete;
    FileLocker& operator=(const FileLocker&) = delete;
    bool locked() const { return locked_; }
private:
    long pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

// A host file's bytes (empty when it cannot be read or the name is empty), and
// writing them (create or replace).
QByteArray fileBytes(const QString& hostFile);
bool writeFileBytes(const QString& hostFile, const QByteArray& bytes);

// A message box as "text|flags|title", so that a test compares what was shown as a list.
QString shownMessage(const QString& text, int flags, const QString& title = QStringLiteral("提示"));
QStringList shownMessages(const std::vector<platform::MessageBoxCall>& calls);

// The message boxes a child process logged through TESSARON_MSGBOX_LOG, in order.
std::vector<platform::MessageBoxCall> loggedMessages(const QString& logFile);

// One call of the decoding package with fresh outputs. corners[i] holds the
// points 0, 1, 2, 3 of symbol i as x, y pairs (point order, not argument order).
struct PackageResult {
    int status = -1;
    int count = 0;
    std::vector<GbkText> texts;
    std::vector<int32_t> levels;
    std::vector<int32_t> versions;
    std::vector<std::array<QPoint, 4>> corners;
};
PackageResult decodeWithPackage(const GbkText& programPath);

// A picture encoded in a Qt format ("bmp", "jpg", "png", "tif").
QByteArray encodedImage(const QImage& image, const char* format);

// Small picture files whose headers claim an enormous pixel size (65000 x 65000
// JPEG, 40000 x 40000 BMP, 65535 x 65535 TIFF and GIF).
QByteArray hugeJpeg();
QByteArray hugeBmp();
QByteArray hugeTif();
QByteArray hugeGif();
// A small LZW TIFF written by Qt whose strip is overwritten by 0xFF: the header
// reads, the pixels do not.
QByteArray corruptTif();

// Pictures a user may open that cannot be taken in as they are: empty, corrupt,
// truncated and damaged files, small files claiming huge pictures, pictures of
// absurd shape or of another kind than their ending, endings of other kinds, a
// name code page 936 cannot hold (beside a file of its look-alike name), a file
// larger than the limit, and names that are no file at all. Each is named by
// its file name.
QStringList badPictureNames();
// Makes the bad picture of that name in folder; its host path.
QString makeBadPicture(const QString& name, const QString& folder);

// Notes a child process leaves for the test that started it: lines appended
// to the file that TESSARON_TEST_NOTES names, read back in order.
inline constexpr const char* NotesVariable = "TESSARON_TEST_NOTES";
void noteForParent(const QByteArray& line);
QStringList notesIn(const QString& file);

// Runs a program with extra environment values (set on top of the test's own)
// and waits a minute at most for its end; its standard output is kept.
struct ChildRun {
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray output;
};
ChildRun runChild(const QString& program, const QStringList& args, const QProcessEnvironment& extra);

// The median wall time of repetitions runs, in milliseconds (for the benches).
double medianMs(int repetitions, const std::function<void()>& run);

// Writes an image in a host file with the given format ("bmp", "gif", "jpg", "tif").
// Qt has no GIF writer: GIF goes through giflib.
bool saveImage(const QImage& image, const QString& hostFile, const char* format, int quality = 95);

} // namespace testsupport
