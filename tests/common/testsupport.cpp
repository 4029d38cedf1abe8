/*
 * Gives tests a prefix of their own, recorders in place of message boxes, browser and file
 * dialogs, QR symbols, and picture files that are broken in known ways. The prefix and the
 * recorders change process-wide state in their constructors and undo it in their destructors, so
 * they work by scope. Symbols are encoded, then drawn, then turned into file bytes; the makers of
 * broken pictures patch such bytes at the offsets of the file format. Child processes hold file
 * locks and run programs under a changed environment.
 */
#include "testsupport.h"

#include "decode/quelt.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <fcntl.h>
#include <gif_lib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <qrcodegen.hpp>

namespace testsupport {

TestPrefix::TestPrefix()
{
    // Kept apart from the value, because qgetenv returns an empty array both for an unset and for
    // an empty variable, and the destructor must restore the right one.
    hadPrefix_ = qEnvironmentVariableIsSet("TESSARON_PREFIX");
    oldPrefix_ = qgetenv("TESSARON_PREFIX");
    qputenv("TESSARON_PREFIX", dir_.path().toUtf8());
    writeSettings({"UpdateServer=", "AboutServer=", "AboutFallbackServer=", "HomePage="});
}

void TestPrefix::writeSettings(const QStringList& lines) const
{
    // The file is truncated on writing, so each call replaces all earlier settings instead of
    // adding to them.
    QVERIFY(writeFileBytes(platform::settingsFile(), ("[General]\n" + lines.join(u'\n') + u'\n').toUtf8()));
}

TestPrefix::~TestPrefix()
{
    if (hadPrefix_)
        qputenv("TESSARON_PREFIX", oldPrefix_);
    else
        qunsetenv("TESSARON_PREFIX");
}

QString TestPrefix::driveC() const { return dir_.path() + QStringLiteral("/drive_c"); }

QString TestPrefix::installFolder() const
{
    return driveC() + QStringLiteral("/Program Files/Vembrix/Tessaron3.0");
}

QString TestPrefix::inInstallFolder(const QString& name) const
{
    return installFolder() + u'/' + name;
}

QStringList TestPrefix::installFolderEntries() const
{
    // Hidden and system files are listed too, so a stray file can't escape a test that looks for
    // leftovers. Folders are not listed.
    QStringList l = QDir(installFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    l.sort();
    return l;
}

static void copyInto(const QString& from, const QString& to)
{
    // QFile::copy neither creates folders nor overwrites a file, so the folder is made and an old
    // copy removed first.
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    if (from.isEmpty() || !QFile::copy(from, to))
        qFatal("cannot install %s as %s", qPrintable(from), qPrintable(to));
}

void TestPrefix::installDecoderLibrary() const
{
    copyInto(builtDecoderLibrary(), inInstallFolder(QStringLiteral("quelt.dll")));
}

void TestPrefix::installReportEngine() const
{
    const QString target = inInstallFolder(QStringLiteral("gregn6.dll"));
    copyInto(builtReportEngine(), target);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set only in the child's copy of the environment; the test process keeps its own.
    env.insert(QStringLiteral("TESSARON_MSGBOX_LOG"), dir_.path() + QStringLiteral("/regsvr32-messages.log"));
    p.setProcessEnvironment(env);
    // This is the file copied above, named by its path from C: and not by its host path, so the
    // copy has to come first.
    p.start(builtRegsvr32(), {QStringLiteral("C:\\Program Files\\Vembrix\\Tessaron3.0\\gregn6.dll")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("regsvr32 failed to register the report engine");
}

QString builtDecoderLibrary() { return QStringLiteral(TESSARON_QUELT_LIB); }
QString builtReportEngine() { return QStringLiteral(TESSARON_REPORT_LIB); }
QString builtRegsvr32() { return QStringLiteral(TESSARON_REGSVR32); }
QString builtProgram() { return QStringLiteral(TESSARON_PROGRAM); }

MessageRecorder::MessageRecorder()
{
    // The hook captures this, so the recorder must stay at its address until its destructor clears
    // the hook.
    platform::setMessageBoxHook([this](const platform::MessageBoxCall& c) {
        calls.push_back(c);
        // Queued answers are used up in order, one per box; the defaults below apply once the
        // queue is empty.
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        // The low four bits of the flags choose the buttons, and 4 is Yes/No. Flags 0x24 therefore
        // answer Yes, and 0x40 answers OK.
        return (c.flags & 0xF) == 4 ? int(platform::IDYES) : int(platform::IDOK);
    });
}

MessageRecorder::~MessageRecorder() { platform::setMessageBoxHook({}); }

BrowserRecorder::BrowserRecorder()
{
    platform::setBrowserHook([this](const QString& address) { opened << address; });
}

BrowserRecorder::~BrowserRecorder() { platform::setBrowserHook({}); }

DialogRecorder::DialogRecorder()
{
    platform::setFileDialogHook([this](const platform::FileDialogCall& c) -> std::optional<QString> {
        calls.push_back(c);
        if (answers.empty())
            return std::nullopt;
        // A queued nullopt plays a cancelled dialog, just as an empty queue does. The name is
        // copied before pop_front destroys the entry it comes from.
        const bool chosen = answers.front().has_value();
        const QString name = chosen ? *answers.front() : QString();
        answers.pop_front();
        return chosen ? std::optional<QString>(name) : std::nullopt;
    });
}

DialogRecorder::~DialogRecorder() { platform::setFileDialogHook({}); }

qrcodegen::QrCode encodeSymbol(const QByteArray& data, int level, int version, int mask)
{
    using qrcodegen::QrCode;
    using qrcodegen::QrSegment;
    // Indexed by the level code, so the order must stay L, M, Q, H.
    static const QrCode::Ecc eccs[] = {QrCode::Ecc::LOW, QrCode::Ecc::MEDIUM, QrCode::Ecc::QUARTILE,
                                       QrCode::Ecc::HIGH};
    std::vector<QrSegment> segs;
    const std::string s = data.toStdString();
    // The mode tests read a C string and would stop at the first NUL, judging only the part before
    // it. Data with a NUL therefore goes to byte mode, as does empty data.
    if (!data.isEmpty() && data.indexOf('\0') < 0 && QrSegment::isNumeric(s.c_str()))
        segs.push_back(QrSegment::makeNumeric(s.c_str()));
    else if (!data.isEmpty() && data.indexOf('\0') < 0 && QrSegment::isAlphanumeric(s.c_str()))
        segs.push_back(QrSegment::makeAlphanumeric(s.c_str()));
    else
        segs.push_back(QrSegment::makeBytes(std::vector<std::uint8_t>(data.begin(), data.end())));
    // Version 0 opens the whole range and the encoder takes the smallest version that fits; any
    // other value pins it. The encoder throws if the data doesn't fit.
    const int minV = version == 0 ? 1 : version;
    const int maxV = version == 0 ? 40 : version;
    // The final false stops the encoder from raising the error correction level when there is
    // room, so the symbol has exactly the level asked for.
    return QrCode::encodeSegments(segs, eccs[level], minV, maxV, mask, false);
}

QImage turnedOnWhite(const QImage& image, double degrees, QTransform& t)
{
    // trueMatrix adds the shift that brings the turned picture back to the origin. The caller gets
    // the matrix in t and can map points of the input to the output with it.
    t = QImage::trueMatrix(QTransform().rotate(degrees), image.width(), image.height());
    QImage out(image.transformed(t).size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(t);
    p.drawImage(0, 0, image);
    return out;
}

QByteArray sparseGif(int width, int height)
{
    // The explicit length is needed because the header contains NUL bytes, at which a plain C
    // string would end.
    QByteArray b("GIF89a\0\0\0\0\x80\0\0" "\0\0\0\xff\xff\xff" "\x2c\0\0\0\0\0\0\0\0\0", 29);
    auto le16 = [&](int at, int v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char((v >> 8) & 0xFF);
    };
    // The size is stored twice, for the logical screen at 6 and 8 and for the image at 24 and 26.
    le16(6, width);
    le16(8, height);
    le16(24, width);
    le16(26, height);
    // 2-bit LZW: clear, colour 1, end.
    b.append("\x02\x02\x4c\x01\x00\x3b", 6);
    return b;
}

QByteArray jpegClaiming(int width, int height)
{
    QByteArray jpg = encodedImage(symbolImage("big", 0), "jpg");
    // FF C0 starts the baseline frame header. Marker, length and precision take five bytes, so the
    // height is at 5 and the width at 7, both big-endian.
    const qsizetype sof = jpg.indexOf("\xFF\xC0");
    if (sof < 0)
        qFatal("no frame header");
    for (auto [at, v] : {std::pair{sof + 5, height}, std::pair{sof + 7, width}}) {
        jpg[at] = char((v >> 8) & 0xFF);
        jpg[at + 1] = char(v & 0xFF);
    }
    return jpg;
}

QImage drawSymbol(const qrcodegen::QrCode& qr, int moduleSize, int quietModules)
{
    const int n = qr.getSize();
    // The quiet zone counts on both sides: 21 modules with 4 quiet ones at 4 pixels each make (21
    // + 8) * 4 = 116.
    const int side = (n + 2 * quietModules) * moduleSize;
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (qr.getModule(x, y))
                p.fillRect((x + quietModules) * moduleSize, (y + quietModules) * moduleSize, moduleSize,
                           moduleSize, Qt::black);
    return img;
}

QImage symbolImage(const QByteArray& data, int level, int version, int moduleSize, int quietModules, int mask)
{
    return drawSymbol(encodeSymbol(data, level, version, mask), moduleSize, quietModules);
}

// Holds the lock in a forked child, because a process's own record locks never conflict with each
// other. The ready pipe carries the child's result to the parent, and closing the release pipe
// tells the child to end. If a pipe or the fork fails, the object simply holds no lock.
FileLocker::FileLocker(const QString& hostFile, Kind kind)
{
    // Encoded before the fork, since allocating memory in the child would not be
    // async-signal-safe.
    const QByteArray name = QFile::encodeName(hostFile);
    int ready[2], release[2];
    if (pipe(ready) != 0)
        return;
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // Child: only async-signal-safe calls until _exit.
        close(ready[0]);
        // The child must drop its own copy of the write end, or its read below would never see end
        // of file.
        close(release[1]);
        const int fd = open(name.constData(), O_RDWR);
        bool ok = fd >= 0;
        if (ok && kind == RecordLock) {
            // Zeroed start and length with SEEK_SET cover the whole file, however far it grows.
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            // F_SETLK fails at once when another process holds a lock, so the parent is never left
            // waiting for an answer.
            ok = fcntl(fd, F_SETLK, &lock) == 0;
        } else if (ok) {
            ok = flock(fd, LOCK_EX | LOCK_NB) == 0;
        }
        const char answer = ok ? '1' : '0';
        if (write(ready[1], &answer, 1) != 1)
            _exit(1);
        char c;
        // Blocks until the parent closes its end. Exiting then closes fd, and the lock goes with
        // it.
        while (read(release[0], &c, 1) > 0) {}
        _exit(0);
    }
    // Without this the parent's read could hang if the child died before answering, as the pipe
    // would still have a writer.
    close(ready[1]);
    close(release[0]);
    if (pid < 0) {
        close(ready[0]);
        close(release[1]);
        return;
    }
    pid_ = pid;
    release_ = release[1];
    char answer = '0';
    // Waits until the child has tried, so locked_ is settled when the constructor returns. End of
    // file counts as not locked.
    locked_ = read(ready[0], &answer, 1) == 1 && answer == '1';
    close(ready[0]);
}

FileLocker::~FileLocker()
{
    // The pipe must be closed before waitpid, or parent and child would wait for each other. After
    // waitpid the child is gone and its lock is released.
    if (release_ >= 0)
        close(release_);
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_t(pid_), &status, 0);
    }
}

static bool saveGif(const QImage& image, const QString& hostFile)
{
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QVector<QRgb> table = indexed.colorTable();
    // GIF colour tables hold a power of two entries: 5 colours need a table of 8, with the extra
    // entries left at zero.
    int colors = 2;
    while (colors < table.size())
        colors *= 2;
    table.resize(colors);
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(hostFile).constData(), false, &error);
    if (!gif)
        return false;
    ColorMapObject* map = GifMakeMapObject(colors, nullptr);
    for (int i = 0; i < colors; ++i)
        map->Colors[i] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                                      GifByteType(qBlue(table[i]))};
    // The chain stops at the first failure, and the row loop below then writes nothing.
    bool ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK
              && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    // giflib keeps its own copy of the map, so this one is freed whether or not writing succeeded.
    GifFreeMapObject(map);
    // The close stands first in the condition so that it runs even when ok is already false.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

bool saveImage(const QImage& image, const QString& hostFile, const char* format, int quality)
{
    // Qt's own GIF support only reads, so this format goes through giflib and quality has no
    // effect on it.
    if (qstrcmp(format, "gif") == 0)
        return saveGif(image, hostFile);
    return image.save(hostFile, format, quality);
}

QByteArray fileBytes(const QString& hostFile)
{
    if (hostFile.isEmpty())
        return {};
    QFile f(hostFile);
    // A file that can't be opened reads as empty, so callers can't tell the two apart here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFileBytes(const QString& hostFile, const QByteArray& bytes)
{
    QFile f(hostFile);
    // A short write counts as failure, not just a failed open.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

std::vector<platform::MessageBoxCall> loggedMessages(const QString& logFile)
{
    std::vector<platform::MessageBoxCall> out;
    // The log holds one JSON object per line. A line that doesn't parse still yields an entry,
    // with empty texts and flags 0.
    for (const QByteArray& line : fileBytes(logFile).split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        out.push_back({o[QLatin1String("text")].toString(), o[QLatin1String("flags")].toInt(),
                       o[QLatin1String("title")].toString()});
    }
    return out;
}

void noteForParent(const QByteArray& line)
{
    // The parent names the file through the environment. Appending keeps earlier notes, and when
    // the file can't be opened the note is dropped silently.
    QFile f(qEnvironmentVariable(NotesVariable));
    if (f.open(QIODevice::Append))
        f.write(line + '\n');
}

QStringList notesIn(const QString& file)
{
    return QString::fromUtf8(fileBytes(file)).split(u'\n', Qt::SkipEmptyParts);
}

ChildRun runChild(const QString& program, const QStringList& args, const QProcessEnvironment& extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Values in extra replace inherited variables of the same name.
    env.insert(extra);
    QProcess p;
    p.setProcessEnvironment(env);
    // Standard error passes through to the test's own, so output holds standard output alone.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    ChildRun r;
    // False after 60 seconds or when the program can't start; the exit code and status mean
    // something only when this is true.
    r.finished = p.waitForFinished(60000);
    r.exitStatus = p.exitStatus();
    r.exitCode = p.exitCode();
    r.output = p.readAllStandardOutput();
    return r;
}

PackageResult decodeWithPackage(const GbkText& programPath)
{
    std::vector<int32_t> x0, y0, x1, y1, x2, y2, x3, y3;
    PackageResult r;
    // The last two pairs are passed as 3 and then 2, so the package's third corner ends up at
    // position 3 of an entry and its fourth at position 2. The loop relies on all eight lists
    // having the same length.
    r.status = 开始解码二维码(programPath, r.texts, r.levels, r.versions, r.count, x0, y0, x1, y1, x3, y3, x2, y2);
    for (size_t i = 0; i < x0.size(); ++i)
        r.corners.push_back({QPoint(x0[i], y0[i]), QPoint(x1[i], y1[i]), QPoint(x2[i], y2[i]), QPoint(x3[i], y3[i])});
    return r;
}

QString shownMessage(const QString& text, int flags, const QString& title)
{
    return QStringLiteral("%1|%2|%3").arg(text).arg(flags).arg(title);
}

QStringList shownMessages(const std::vector<platform::MessageBoxCall>& calls)
{
    QStringList l;
    for (const auto& c : calls)
        l << shownMessage(c.text, c.flags, c.title);
    return l;
}

QByteArray encodedImage(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

static void put16(QByteArray& b, qsizetype at, int v, bool bigEndian)
{
    // The high byte goes first only for big-endian: 0x1234 is stored as 12 34, or as 34 12
    // otherwise.
    b[at + (bigEndian ? 0 : 1)] = char((v >> 8) & 0xFF);
    b[at + (bigEndian ? 1 : 0)] = char(v & 0xFF);
}

QByteArray hugeJpeg() { return jpegClaiming(65000, 65000); }

QByteArray hugeBmp()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray b = encodedImage(img, "bmp");
    for (int i = 0; i < 4; ++i) {
        // A BMP stores its width at 18 and its height at 22 as 32-bit little-endian numbers, so
        // 40000 (0x9C40) becomes 40 9C 00 00. The pixel data stays that of a 16 x 16 picture.
        b[18 + i] = char((40000 >> (8 * i)) & 0xFF);
        b[22 + i] = char((40000 >> (8 * i)) & 0xFF);
    }
    return b;
}

// Calls entry(offset of the entry, tag, big-endian, its value field as a LONG) for each entry
// of a TIFF's first directory.
template <typename Entry>
static void forEachTiffEntry(const QByteArray& b, Entry entry)
{
    const bool be = b.startsWith("MM");
    // Points into b's buffer for the whole walk, so the callback may patch bytes in place but must
    // not resize b.
    const auto* d = reinterpret_cast<const uchar*>(b.constData());
    const auto r16 = [&](qsizetype o) { return be ? (d[o] << 8 | d[o + 1]) : (d[o] | d[o + 1] << 8); };
    const auto r32 = [&](qsizetype o) {
        return be ? (d[o] << 24 | d[o + 1] << 16 | d[o + 2] << 8 | d[o + 3])
                  : (d[o] | d[o + 1] << 8 | d[o + 2] << 16 | d[o + 3] << 24);
    };
    // Bytes 4 to 7 hold the offset of the directory, which is a 2-byte count followed by 12-byte
    // entries. With the directory at 8, entry 1 starts at 8 + 2 + 12 = 22, and its value at 30.
    const qsizetype ifd = r32(4);
    for (int i = 0; i < r16(ifd); ++i) {
        const qsizetype e = ifd + 2 + 12 * i;
        entry(e, r16(e), be, r32(e + 8));
    }
}

QByteArray hugeTif()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray b = encodedImage(img, "tif");
    forEachTiffEntry(b, [&](qsizetype e, int tag, bool be, quint32) {
        // Tags 256 and 257 are the image's width and height.
        if (tag == 256 || tag == 257)
            put16(b, e + 8, 0xFFFF, be);  // a SHORT value, or the high half of a LONG
    });
    return b;
}

QByteArray corruptTif()
{
    QImage img(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, (x / 8 + y / 8) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    QByteArray b;
    {
        // The block ends the writer and the buffer before the bytes are examined.
        QBuffer buffer(&b);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tif");
        writer.setCompression(1);  // LZW
        writer.write(img);
    }
    // One strip: its offset (273) and byte count (279) as single LONG values.
    quint32 offset = 0, count = 0;
    forEachTiffEntry(b, [&](qsizetype, int tag, bool, quint32 value) {
        if (tag == 273)
            offset = value;
        else if (tag == 279)
            count = value;
    });
    // Widening the offset first keeps the sum from wrapping at 32 bits, so the fill below can't
    // run past the end of b.
    if (offset == 0 || qsizetype(offset) + count > b.size())
        qFatal("unexpected TIFF layout");
    // Only the compressed pixels are overwritten; the header and the directory still describe a 64
    // x 64 picture.
    std::fill(b.begin() + offset, b.begin() + offset + count, char(0xFF));
    return b;
}

QByteArray hugeGif()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("small.gif"));
    saveImage(img, file, "gif");
    QByteArray b = fileBytes(file);
    put16(b, 6, 0xFFFF, false);
    put16(b, 8, 0xFFFF, false);
    // A comma (0x2C) introduces the image descriptor. The search starts after the 13 bytes of
    // header and screen size, and the image's own width and height follow at 5 and 7.
    const qsizetype desc = b.indexOf(',', 13);
    put16(b, desc + 5, 0xFFFF, false);
    put16(b, desc + 7, 0xFFFF, false);
    return b;
}

QStringList badPictureNames()
{
    // makeBadPicture tells the cases apart by these names, so a new name needs a branch there.
    // vanished.jpg has none on purpose of its name: its path is returned and no file is made.
    return {QStringLiteral("empty.jpg"),         QStringLiteral("corrupt.bmp"),     QStringLiteral("corrupt.gif"),
            QStringLiteral("truncated.jpg"),     QStringLiteral("huge.jpg"),        QStringLiteral("huge.bmp"),
            QStringLiteral("huge.gif"),          QStringLiteral("huge.tif"),        QStringLiteral("strips.tif"),
            QStringLiteral("strips.jpg"),        QStringLiteral("strips.bmp"),      QStringLiteral("strips.gif"),
            QStringLiteral("png.jpg"),           QStringLiteral("png.tif"),         QStringLiteral("bmp.jpg"),
            QStringLiteral("wide.bmp"),          QStringLiteral("tall.gif"),        QStringLiteral("white.bmp"),
            QStringLiteral("año.jpg"),           QStringLiteral("photo.PNG"),       QStringLiteral("scan.jpeg"),
            QStringLiteral("scan.tiff"),         QStringLiteral("over.jpg"),        QStringLiteral("vanished.jpg"),
            QStringLiteral("folder.jpg"),        QStringLiteral("fifo.jpg")};
}

QString makeBadPicture(const QString& name, const QString& folder)
{
    const QString path = folder + u'/' + name;
    const auto write = [&](const QByteArray& bytes) {
        if (!writeFileBytes(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
    };
    const auto noise = [](const QByteArray& header) {
        // The fixed seed makes the noise the same on every run.
        QRandomGenerator rng(7);
        QByteArray b = header;
        for (int i = 0; i < 5000; ++i)
            b += char(rng.bounded(256));
        return b;
    };
    const QImage symbol = symbolImage("bad input", 1);
    // The name without its last suffix picks the content for some cases, so strips.jpg and
    // strips.bmp both hold TIFF data and png.jpg holds a PNG.
    const QString kind = QFileInfo(name).completeBaseName();
    if (name == QLatin1String("empty.jpg"))
        write({});
    else if (name == QLatin1String("corrupt.bmp"))
        write(noise("BM"));
    else if (name == QLatin1String("corrupt.gif"))
        write(noise("GIF89a"));
    else if (name == QLatin1String("truncated.jpg")) {
        const QByteArray whole = encodedImage(symbolImage("truncated", 1, 0, 6), "jpg");
        write(whole.left(whole.size() / 3));
    } else if (name == QLatin1String("huge.jpg"))
        write(hugeJpeg());
    else if (name == QLatin1String("huge.bmp"))
        write(hugeBmp());
    else if (name == QLatin1String("huge.gif"))
        write(hugeGif());
    else if (name == QLatin1String("huge.tif"))
        write(hugeTif());
    else if (kind == QLatin1String("strips"))
        write(corruptTif());
    else if (kind == QLatin1String("png") || kind == QLatin1String("bmp"))
        write(encodedImage(symbol, kind.toLatin1().constData()));
    else if (name == QLatin1String("wide.bmp")) {
        QImage wide(60000, 1, QImage::Format_RGB32);
        wide.fill(Qt::white);
        saveImage(wide, path, "bmp");
    } else if (name == QLatin1String("tall.gif")) {
        QImage tall(1, 60000, QImage::Format_RGB32);
        tall.fill(Qt::black);
        saveImage(tall, path, "gif");
    } else if (name == QLatin1String("white.bmp")) {
        QImage white(300, 300, QImage::Format_RGB32);
        white.fill(Qt::white);
        saveImage(white, path, "bmp");
    } else if (name == QLatin1String("año.jpg")) {
        saveImage(symbol, path, "jpg");
        // A neighbour with another text, so that a program which turns the ñ into a question mark
        // opens the wrong picture and is noticed by its result.
        saveImage(symbolImage("the look-alike", 1), folder + QStringLiteral("/a?o.jpg"), "jpg");
    } else if (name == QLatin1String("photo.PNG"))
        saveImage(symbol, path, "png");
    else if (name == QLatin1String("scan.jpeg"))
        saveImage(symbol, path, "jpg");
    else if (name == QLatin1String("scan.tiff"))
        saveImage(symbol, path, "tif");
    else if (name == QLatin1String("over.jpg")) {
        QFile sparse(path);
        // Resizing sets the length, one byte over 100 MiB, without writing any content.
        if (!sparse.open(QIODevice::WriteOnly) || !sparse.resize(104857601))
            qFatal("cannot write %s", qPrintable(path));
    } else if (name == QLatin1String("folder.jpg"))
        QDir().mkpath(path);
    else if (name == QLatin1String("fifo.jpg"))
        mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}

// Times each run separately and returns the middle value, so one slow run hardly shifts the
// result. At least one repetition is required, as there is no middle of an empty list.
double medianMs(int repetitions, const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With an even count this is the upper of the two middle values: for 4 runs, the third
    // smallest.
    return ms[ms.size() / 2];
}

} // namespace testsupport
