#pragma once
// Shared test fixtures: a private prefix per test, message-box and dialog
// recorders, and generated QR Code pictures.
#include "platform/dialogs.h"
#include "platform/msgbox.h"
#include "platform/text.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace qrcodegen { class QrCode; }

namespace testsupport {

// A fresh prefix (drive C:) for this test; restores the environment on destruction.
class TestPrefix {
public:
    TestPrefix();
    ~TestPrefix();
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

// Writes an image in a host file with the given format ("bmp", "gif", "jpg", "tif").
// Qt has no GIF writer: GIF goes through giflib.
bool saveImage(const QImage& image, const QString& hostFile, const char* format, int quality = 95);

} // namespace testsupport
