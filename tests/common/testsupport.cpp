#include "testsupport.h"

#include "decode/quelt.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <qrcodegen.hpp>

namespace testsupport {

TestPrefix::TestPrefix()
{
    hadPrefix_ = qEnvironmentVariableIsSet("TESSARON_PREFIX");
    oldPrefix_ = qgetenv("TESSARON_PREFIX");
    qputenv("TESSARON_PREFIX", dir_.path().toUtf8());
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
    QStringList l = QDir(installFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    l.sort();
    return l;
}

static void copyInto(const QString& from, const QString& to)
{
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
    env.insert(QStringLiteral("TESSARON_MSGBOX_LOG"), dir_.path() + QStringLiteral("/regsvr32-messages.log"));
    p.setProcessEnvironment(env);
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
    platform::setMessageBoxHook([this](const platform::MessageBoxCall& c) {
        calls.push_back(c);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        return (c.flags & 0xF) == 4 ? int(platform::IDYES) : int(platform::IDOK);
    });
}

MessageRecorder::~MessageRecorder() { platform::setMessageBoxHook({}); }

DialogRecorder::DialogRecorder()
{
    platform::setFileDialogHook([this](const platform::FileDialogCall& c) -> std::optional<QString> {
        calls.push_back(c);
        if (answers.empty())
            return std::nullopt;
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
    static const QrCode::Ecc eccs[] = {QrCode::Ecc::LOW, QrCode::Ecc::MEDIUM, QrCode::Ecc::QUARTILE,
                                       QrCode::Ecc::HIGH};
    std::vector<QrSegment> segs;
    const std::string s = data.toStdString();
    if (!data.isEmpty() && data.indexOf('\0') < 0 && QrSegment::isNumeric(s.c_str()))
        segs.push_back(QrSegment::makeNumeric(s.c_str()));
    else if (!data.isEmpty() && data.indexOf('\0') < 0 && QrSegment::isAlphanumeric(s.c_str()))
        segs.push_back(QrSegment::makeAlphanumeric(s.c_str()));
    else
        segs.push_back(QrSegment::makeBytes(std::vector<std::uint8_t>(data.begin(), data.end())));
    const int minV = version == 0 ? 1 : version;
    const int maxV = version == 0 ? 40 : version;
    return QrCode::encodeSegments(segs, eccs[level], minV, maxV, mask, false);
}

QImage drawSymbol(const qrcodegen::QrCode& qr, int moduleSize, int quietModules)
{
    const int n = qr.getSize();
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

FileLocker::FileLocker(const QString& hostFile, Kind kind)
{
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
        close(release[1]);
        const int fd = open(name.constData(), O_RDWR);
        bool ok = fd >= 0;
        if (ok && kind == RecordLock) {
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            ok = fcntl(fd, F_SETLK, &lock) == 0;
        } else if (ok) {
            ok = flock(fd, LOCK_EX | LOCK_NB) == 0;
        }
        const char answer = ok ? '1' : '0';
        if (write(ready[1], &answer, 1) != 1)
            _exit(1);
        char c;
        while (read(release[0], &c, 1) > 0) {}
        _exit(0);
    }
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
    locked_ = read(ready[0], &answer, 1) == 1 && answer == '1';
    close(ready[0]);
}

FileLocker::~FileLocker()
{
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
    bool ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK
              && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

bool saveImage(const QImage& image, const QString& hostFile, const char* format, int quality)
{
    if (qstrcmp(format, "gif") == 0)
        return saveGif(image, hostFile);
    return image.save(hostFile, format, quality);
}

QByteArray fileBytes(const QString& hostFile)
{
    if (hostFile.isEmpty())
        return {};
    QFile f(hostFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFileBytes(const QString& hostFile, const QByteArray& bytes)
{
    QFile f(hostFile);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

std::vector<platform::MessageBoxCall> loggedMessages(const QString& logFile)
{
    std::vector<platform::MessageBoxCall> out;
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
    env.insert(extra);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    ChildRun r;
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
    r.status = 开始解码二维码(programPath, r.texts, r.levels, r.versions, r.count, x0, y0, x1, y1, x3, y3, x2, y2);
    for (size_t i = 0; i < x0.size(); ++i)
        r.corners.push_back({QPoint(x0[i], y0[i]), QPoint(x1[i], y1[i]), QPoint(x2[i], y2[i]), QPoint(x3[i], y3[i])});
    return r;
}

} // namespace testsupport
