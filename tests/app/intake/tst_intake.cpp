// Picture intake and decode handling of the main window.
#include "app/handlers.h"
#include "app/intake/intake.h"
#include "app/startup/globals.h"
#include "app/ui/mainwindow.h"
#include "decode/quelt.h"
#include "phonephoto.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "testsupport.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QHash>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <qrcodegen.hpp>

using namespace tessaron;

namespace {

// The handlers take paths as code page 936 bytes. Characters outside that page do not survive the
// conversion, which aNameOutsideTheCodePage() makes use of.
GbkText gbk(const QString& s) { return platform::fromUnicode(s); }
using testsupport::encodedImage;
using testsupport::hugeJpeg;
using testsupport::shownMessage;

} // namespace

// Feeds pictures to the main window through each way in: the drop handler, real drop events, the
// open dialog, OpenPicture() and, for prepared working copies, DecodePicture(). Each row gets a
// new prefix, message recorder and window from init(). The outcome is read from the messages, the
// option boxes, the two picture boxes, the balloon and the entries of the install folder, where no
// working copy may remain. badInput() runs the same executable again as a child, so main() and
// openPictureInChild() belong to the test.
class IntakeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestPrefix> prefix;
    // Takes the place of real message boxes, which would wait for a click. shown() turns its calls
    // into strings of text and flags.
    std::unique_ptr<testsupport::MessageRecorder> messages;
    std::unique_ptr<MainWindow> w;
    // Kept apart from the install folder, so that input files do not appear in the entries
    // compared there.
    QString pictures;

    // Needed wherever a picture is to be decoded. sizeBoundary() goes without it and expects an
    // empty install folder.
    void installComponents()
    {
        prefix->installDecoderLibrary();
        prefix->installReportEngine();
    }
    // The order counts, because the folder entries are compared as a list. Equality after a test
    // means that nothing was added to the two installed files.
    static QStringList components() { return {QStringLiteral("gregn6.dll"), QStringLiteral("quelt.dll")}; }

    QStringList shown() const { return testsupport::shownMessages(messages->calls); }

    // Stops the run with qFatal() because QVERIFY returns without a value and so cannot be used in
    // a function that returns one.
    QString file(const QString& name, const QByteArray& bytes) const
    {
        const QString path = pictures + u'/' + name;
        if (!testsupport::writeFileBytes(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The format is separate from the name, so a proper JPEG can be stored as scan.jpeg to test
    // the ending alone.
    QString picture(const QString& name, const QImage& img, const char* format, int quality = 95) const
    {
        const QString path = pictures + u'/' + name;
        if (!testsupport::saveImage(img, path, format, quality))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Options and pictures a failed or ignored decode must leave as they are.
    void setBefore()
    {
        // The indices 1, 5 and 3 differ from 0, so a reset of the boxes would show as well as a
        // decoded value.
        w->编辑框数据->setGbkText("before");
        w->组合框纠错等级->setCurrentIndex(1);
        w->组合框版本->setCurrentIndex(5);
        w->组合框掩模->setCurrentIndex(3);
        w->图片框原->setPicture(encodedImage(testsupport::symbolImage("original", 0), "jpg"));
        w->图片框后->setPicture(encodedImage(testsupport::symbolImage("preview", 0), "jpg"));
    }
    // The pictures are passed in as read back after setBefore(). The balloon count must be 0, as
    // the hint belongs to a successful decode. A failed comparison leaves only this helper: the
    // test is marked as failed but runs on.
    void verifyBefore(const QByteArray& original, const QByteArray& preview, const GbkText& data = "before") const
    {
        QCOMPARE(w->编辑框数据->gbkText(), data);
        QCOMPARE(w->组合框纠错等级->currentIndex(), 1);
        QCOMPARE(w->组合框版本->currentIndex(), 5);
        QCOMPARE(w->组合框掩模->currentIndex(), 3);
        QCOMPARE(w->图片框原->picture(), original);
        QCOMPARE(w->图片框后->picture(), preview);
        QCOMPARE(w->气球提示框1->timesShown(), 0);
    }

    // Decodes picture bytes with the decoding package; the first text or a status note.
    QByteArray decodeBytes(const QByteArray& bytes, const QString& name) const
    {
        // The package reads from a path, so the bytes go through a short-lived file in the
        // pictures folder.
        const QString path = file(name, bytes);
        const testsupport::PackageResult r = testsupport::decodeWithPackage(gbk(path));
        QFile::remove(path);
        // A failure comes back as a text such as "status 1", which then appears in the comparison
        // of the caller. Status 0 without any text is reported in the same way.
        return r.status == 0 && !r.texts.empty() ? r.texts[0] : "status " + QByteArray::number(r.status);
    }

    // A drop as the window system delivers it: the drag enters, then drops.
    bool dropOnWindow(const QList<QUrl>& urls)
    {
        // Both events only point to this object, so it has to outlive the two sendEvent() calls.
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Qt passes a drop on to the widget that took the drag before it, so the enter event has
        // to come first.
        QCoreApplication::sendEvent(w.get(), &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &drop);
        return enter.isAccepted() && drop.isAccepted();
    }

private slots:
    void init()
    {
        prefix = std::make_unique<testsupport::TestPrefix>();
        messages = std::make_unique<testsupport::MessageRecorder>();
        // A marker: tests in which no file is received expect to find it again, while a file that
        // is refused later still replaces it.
        currentPicturePath = "unchanged";
        imageProcessorSlot.reset();
        // Cleared so that version7Q() can wait for the window to set it.
        balloonAnchor = {};
        w = std::make_unique<MainWindow>();
        // Makes the index equal to the version number, with 0 as the entry that names no version.
        // Without these 41 entries the indices used below could not be selected.
        for (int i = 0; i <= 40; ++i)
            w->组合框版本->addItem(QString::number(i));
        w->组合框版本->setCurrentIndex(0);
        // dropOnWindow() depends on the window being registered for drops.
        w->拖放对象1->registerWindow(w.get());
        pictures = prefix->root() + QStringLiteral("/pictures");
        QDir().mkpath(pictures);
    }

    void cleanup()
    {
        // The reverse order of init(): the window goes while the recorder and the prefix it may
        // use still exist. The globals are cleared separately because they outlive it.
        w.reset();
        messages.reset();
        prefix.reset();
        currentPicturePath.clear();
        imageProcessorSlot.reset();
    }

    void fixedTexts()
    {
        // Bytes against characters: in GBK a character takes one or two bytes, so 76 bytes for 40
        // characters means 36 double-byte and 4 single-byte ones.
        QCOMPARE(DecodeFailureNotice.size(), 76);
        QCOMPARE(platform::toUnicode(DecodeFailureNotice).size(), 40);
        QCOMPARE(platform::toUnicode(MaskHintText),
                 QStringLiteral("如果生成的二维码对不上，请自行调节这里，共有8种掩模让你选择。"));
        // The limit is 104857600 bytes, and sizeBoundary() tests both sides of it.
        QCOMPARE(FileSizeLimit, qint64(100) * 1024 * 1024);
    }

    // Two codes are taken from the same ending. The first knows bmp, gif, jpg and tif; the second
    // keeps only jpg and tif and gives 0 for the others. The ending must be the very last
    // characters, dot included, in either case of letters: "jpg" and "x.jpg " both give 0.
    void formatCodes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("renderCode");
        QTest::newRow("SCAN.JPG") << "SCAN.JPG" << 3 << 3;
        QTest::newRow("bmp") << "/a/b.bmp" << 1 << 0;
        QTest::newRow("Gif") << "c.Gif" << 2 << 0;
        QTest::newRow("TiF") << "d.TiF" << 6 << 6;
        // Double-byte characters before the ending must not disturb the match, as their second
        // byte can have the value of an ASCII character.
        QTest::newRow("GBK path") << "C:\\图片\\二维码.jpg" << 3 << 3;
        QTest::newRow("png") << "photo.PNG" << 0 << 0;
        QTest::newRow("jpeg") << "scan.jpeg" << 0 << 0;
        QTest::newRow("tiff") << "scan.tiff" << 0 << 0;
        QTest::newRow("no dot") << "jpg" << 0 << 0;
        QTest::newRow("trailing blank") << "x.jpg " << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
    }
    void formatCodes()
    {
        QFETCH(QString, path);
        QFETCH(int, code);
        QFETCH(int, renderCode);
        QCOMPARE(pictureFormatCode(gbk(path)), code);
        QCOMPARE(renderFormatCode(gbk(path)), renderCode);
    }

    void fileNames()
    {
        // The number follows the 32 hex digits without a separator, so ...7F72 and 1234 end in
        // 7F721234.
        QCOMPARE(workingFileName("abc", 1234),
                 QByteArray("C:\\Program Files\\Vembrix\\Tessaron3.0\\900150983CD24FB0D6963F7D28E17F721234.jpg"));
        // The largest 32-bit value must be printed as unsigned and not as -1.
        QCOMPARE(captureFileName(4294967295u), QByteArray("C:\\Program Files\\Vembrix\\Tessaron3.0\\4294967295.jpg"));
        // The same input gives the same 32 digits as in the working name. The parts of the time
        // have no leading zero: 8时, not 08时.
        QCOMPARE(exportRenderName("abc", QDateTime(QDate(2026, 12, 31), QTime(8, 15, 36)), ".TIF"),
                 gbk(QStringLiteral("C:\\Program Files\\Vembrix\\Tessaron3.0\\900150983CD24FB0D6963F7D28E17F72"
                                    "2026年12月31日8时15分36秒.TIF")));
    }

    // Every row holds a readable picture with a symbol, so a refusal can come only from the name.
    // Even scan.jpeg and scan.tiff are refused, though their content is accepted under the short
    // endings.
    void endings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("SCAN.JPG") << "SCAN.JPG" << QByteArray("jpg") << true;
        QTest::newRow("scan.bmp") << "scan.bmp" << QByteArray("bmp") << true;
        QTest::newRow("Scan.Gif") << "Scan.Gif" << QByteArray("gif") << true;
        QTest::newRow("scan.TIF") << "scan.TIF" << QByteArray("tif") << true;
        QTest::newRow("photo.PNG") << "photo.PNG" << QByteArray("png") << false;
        QTest::newRow("scan.jpeg") << "scan.jpeg" << QByteArray("jpg") << false;
        QTest::newRow("scan.tiff") << "scan.tiff" << QByteArray("tif") << false;
    }
    void endings()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(bool, accepted);
        installComponents();
        // The text differs in each row, so the data box proves that this very file was decoded.
        const QByteArray data = "ending " + name.toLatin1();
        const QString path = picture(name, testsupport::symbolImage(data, 1), format.constData());

        OnPictureDropped(*w, gbk(path));

        // The path is recorded before the format is judged, so it changes for refused files too.
        QCOMPARE(currentPicturePath, gbk(path));
        if (accepted) {
            QCOMPARE(shown(), QStringList());
            QCOMPARE(w->编辑框数据->gbkText(), data);
            QVERIFY(w->图片框原->hasPicture());
        } else {
            QCOMPARE(shown(), QStringList{shownMessage(QStringLiteral("不支持此格式！"), 64)});
            QCOMPARE(w->编辑框数据->gbkText(), QByteArray());
            QVERIFY(!w->图片框原->hasPicture());
        }
        QCOMPARE(prefix->installFolderEntries(), components());
    }

    // The rows fix the order of the checks. Size comes first, so over.png is called too large and
    // not unsupported; a file of exactly the limit passes on to the check of its ending and, as a
    // jpg, to the loading, where it fails.
    void sizeBoundary_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("message");
        const QString tooLarge = shownMessage(QStringLiteral("文件不能大于100M"), 0);
        QTest::newRow("one byte over, png") << "over.png" << FileSizeLimit + 1 << tooLarge;
        QTest::newRow("one byte over, jpg") << "over.jpg" << FileSizeLimit + 1 << tooLarge;
        QTest::newRow("exactly the limit, png") << "exact.png" << FileSizeLimit << shownMessage(QStringLiteral("不支持此格式！"), 64);
        QTest::newRow("exactly the limit, jpg") << "exact.jpg" << FileSizeLimit << shownMessage(QStringLiteral("图像错误！"), 64);
    }
    void sizeBoundary()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        const QString path = pictures + u'/' + name;
        QFile sparse(path);
        // Only the length is set. The content reads as zeros and, on file systems with sparse
        // files, takes hardly any space.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(size));
        sparse.close();
        setBefore();
        const QByteArray original = w->图片框原->picture(), preview = w->图片框后->picture();

        OpenPicture(*w, gbk(path));

        QCOMPARE(shown(), QStringList{message});
        verifyBefore(original, preview);
        QCOMPARE(prefix->installFolderEntries(), QStringList());
    }

    void dropOfThreeFiles()
    {
        installComponents();
        const QString first = picture(QStringLiteral("first.bmp"), testsupport::symbolImage("first of three", 1), "bmp");
        const QString second = picture(QStringLiteral("second.bmp"), testsupport::symbolImage("second", 1), "bmp");
        // An unsupported kind, so a message would appear if more than the first file were looked
        // at.
        const QString third = picture(QStringLiteral("third.PNG"), testsupport::symbolImage("third", 1), "png");

        QVERIFY(dropOnWindow({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(third)}));

        QCOMPARE(shown(), QStringList());
        QCOMPARE(currentPicturePath, gbk(first));
        QCOMPARE(w->编辑框数据->gbkText(), QByteArray("first of three"));
        QVERIFY(w->图片框后->hasPicture());
        QCOMPARE(prefix->installFolderEntries(), components());
    }

    void emptyDrop()
    {
        // Calls the handler directly with an empty list; the second case takes the way through the
        // window, hence two equal messages below.
        OnPictureDropped(*w, GbkText());
        // A drop that carries no local file gives the empty list too.
        QVERIFY(dropOnWindow({QUrl(QStringLiteral("https://example.org/a.jpg"))}));

        const QString none = shownMessage(QStringLiteral("没有接收到文件"), 0);
        QCOMPARE(shown(), (QStringList{none, none}));
        QCOMPARE(currentPicturePath, QByteArray("unchanged"));
    }

    void openDialog()
    {
        installComponents();
        testsupport::DialogRecorder dialogs;
        const QString refused = picture(QStringLiteral("photo.PNG"), testsupport::symbolImage("png", 1), "png");
        const QString good = picture(QStringLiteral("good.jpg"), testsupport::symbolImage("from the dialog", 1), "jpg");
        // Used up in this order by the three triggers below: cancel, a refused file, a good one.
        dialogs.answers = {std::nullopt, refused, good};

        w->打开->trigger();  // cancelled
        QCOMPARE(dialogs.calls.size(), size_t(1));
        QVERIFY(dialogs.calls[0].kind == platform::DialogKind::Open);
        QCOMPARE(dialogs.calls[0].filter, QStringLiteral("*.JPG *.BMP *.TIF *.GIF|*.JPG;*.BMP;*.TIF;*.GIF"));
        QCOMPARE(shown(), QStringList());
        QCOMPARE(currentPicturePath, QByteArray("unchanged"));

        w->打开->trigger();
        QCOMPARE(shown(), QStringList{shownMessage(QStringLiteral("不支持此格式！"), 64)});
        // A refused file still becomes the current picture, while cancelling left the marker in
        // place.
        QCOMPARE(currentPicturePath, gbk(refused));

        // The recorder collects across calls, so the refusal has to go before the next result is
        // checked.
        messages->clear();
        w->打开->trigger();
        QCOMPARE(shown(), QStringList());
        QCOMPARE(currentPicturePath, gbk(good));
        QCOMPARE(w->编辑框数据->gbkText(), QByteArray("from the dialog"));
        QCOMPARE(prefix->installFolderEntries(), components());
    }

    // A name that code page 936 cannot hold names no file, not the file of the
    // look-alike name with "?" in its place.
    void aNameOutsideTheCodePage_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("open dialog") << false;
        QTest::newRow("dropped") << true;
    }
    void aNameOutsideTheCodePage()
    {
        QFETCH(bool, dropped);
        installComponents();
        testsupport::DialogRecorder dialogs;
        // Both files hold a valid symbol, so opening either would fill the data box, and its text
        // would tell which one was taken.
        const QString chosen = picture(QStringLiteral("año.jpg"), testsupport::symbolImage("chosen", 1), "jpg");
        picture(QStringLiteral("a?o.jpg"), testsupport::symbolImage("look-alike", 1), "jpg");
        setBefore();
        const QByteArray original = w->图片框原->picture(), preview = w->图片框后->picture();
        dialogs.answers = {chosen};

        if (dropped)
            QVERIFY(dropOnWindow({QUrl::fromLocalFile(chosen)}));
        else
            w->打开->trigger();

        // The ending survives the conversion, so the name passes the format check and fails only
        // when the file is loaded.
        QCOMPARE(shown(), QStringList{shownMessage(QStringLiteral("图像错误！"), 64)});
        verifyBefore(original, preview);
        QCOMPARE(platform::toUnicode(currentPicturePath), pictures + QStringLiteral("/a\uFFFDo.jpg"));
        QCOMPARE(prefix->installFolderEntries(), components());
    }

    // Status 1 alone comes with flags 64. Values outside the known range, such as 8 and -1, share
    // the text of 7. The text for 4 has no "！", unlike the error for a picture that cannot be
    // loaded, which shows at what stage a picture failed.
    void statusMessages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::newRow("1") << 1 << "没有找到二维码" << 64;
        QTest::newRow("2") << 2 << "文件未找到" << 0;
        QTest::newRow("3") << 3 << "读取文件时发生错误" << 0;
        QTest::newRow("4") << 4 << "图像错误" << 0;
        QTest::newRow("5") << 5 << "文件被占用 无法打开" << 0;
        QTest::newRow("6") << 6 << "内存不足" << 0;
        QTest::newRow("7") << 7 << "未知错误" << 0;
        QTest::newRow("8") << 8 << "未知错误" << 0;
        QTest::newRow("-1") << -1 << "未知错误" << 0;
    }
    void statusMessages()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(int, flags);
        const StatusMessage m = decodeStatusMessage(status);
        QCOMPARE(platform::toUnicode(m.text), text);
        QCOMPARE(m.flags, flags);
    }

    // "kind" selects how the failure is set up in the test body; each row leads to a different
    // decode status.
    void failedDecodeChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("no symbol") << "white" << shownMessage(QStringLiteral("没有找到二维码"), 64);
        QTest::newRow("working copy missing") << "missing" << shownMessage(QStringLiteral("文件未找到"), 0);
        QTest::newRow("working copy not a picture") << "garbage" << shownMessage(QStringLiteral("图像错误"), 0);
        QTest::newRow("working copy in use") << "locked" << shownMessage(QStringLiteral("文件被占用 无法打开"), 0);
        QTest::newRow("working copy too large to decode") << "huge" << shownMessage(QStringLiteral("内存不足"), 0);
    }
    void failedDecodeChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        installComponents();
        setBefore();
        const QByteArray original = w->图片框原->picture(), preview = w->图片框后->picture();

        // Only the blank picture takes the whole path through OpenPicture(). The other kinds
        // concern the working copy itself, so they place one, or none for "missing", and call
        // DecodePicture() directly.
        if (kind == QLatin1String("white")) {
            QImage white(300, 300, QImage::Format_RGB32);
            white.fill(Qt::white);
            OpenPicture(*w, gbk(picture(QStringLiteral("white.bmp"), white, "bmp")));
        } else {
            const GbkText copy = workingFileName(kind.toLatin1(), 1);
            // The locked copy has the same useless content, so the message about a file in use
            // also shows that the lock is met before the content is judged.
            if (kind == QLatin1String("garbage") || kind == QLatin1String("locked"))
                QVERIFY(platform::writeFile(copy, QByteArray(4096, 'x')));
            else if (kind == QLatin1String("huge"))
                QVERIFY(platform::writeFile(copy, hugeJpeg()));
            // Declared outside the inner block so that the lock lasts until DecodePicture() has
            // returned.
            std::optional<testsupport::FileLocker> lock;
            if (kind == QLatin1String("locked")) {
                lock.emplace(platform::hostPath(copy), testsupport::FileLocker::WholeFileLock);
                QVERIFY(lock->locked());
            }
            DecodePicture(*w, copy);
        }

        QCOMPARE(shown(), QStringList{message});
        verifyBefore(original, preview);
        // DecodePicture() has to remove the copy it was given even when decoding fails.
        QCOMPARE(prefix->installFolderEntries(), components());
    }

    void version7Q()
    {
        installComponents();
        w->move(120, 80);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The position is set while window events are processed, so the test waits until it
        // differs from the zero of init().
        QTRY_VERIFY(balloonAnchor.x != 0);
        const BalloonAnchor anchor = balloonAnchor;
        // Each value differs from the one expected after decoding (2, 7 and 0), so all three boxes
        // must really be set.
        w->组合框纠错等级->setCurrentIndex(0);
        w->组合框版本->setCurrentIndex(5);
        w->组合框掩模->setCurrentIndex(4);
        // activated is sent for a choice by the user and not for setCurrentIndex(), so the counts
        // stay 0 if the handler sets the boxes from code.
        QSignalSpy level(w->组合框纠错等级, &QComboBox::activated);
        QSignalSpy version(w->组合框版本, &QComboBox::activated);
        QSignalSpy mask(w->组合框掩模, &QComboBox::activated);
        // Three pixels per module: the working copy must keep modules this small readable.
        const QByteArray data = "version seven, level Q";
        const QString path = picture(QStringLiteral("v7q.bmp"),
                                     testsupport::drawSymbol(testsupport::encodeSymbol(data, 2, 7), 3, 4), "bmp");

        OpenPicture(*w, gbk(path));

        QCOMPARE(shown(), QStringList());
        QCOMPARE(w->编辑框数据->gbkText(), data);
        QCOMPARE(w->组合框纠错等级->currentIndex(), 2);
        QCOMPARE(w->组合框版本->currentIndex(), 7);
        // The mask box goes back to 0 and does not take over a mask from the symbol; the balloon
        // checked below gives the hint to adjust it by hand.
        QCOMPARE(w->组合框掩模->currentIndex(), 0);
        QCOMPARE(level.count() + version.count() + mask.count(), 0);
        // The input box shows the picture cropped to the symbol's 45 modules.
        const QImage crop = QImage::fromData(w->图片框原->picture(), "JPG");
        // Version 7 has 17 + 4 * 7 = 45 modules, which at 3 pixels each make 135. The two pixels
        // of tolerance allow for inexact edges.
        QVERIFY2(qAbs(crop.width() - 135) <= 2 && qAbs(crop.height() - 135) <= 2,
                 qPrintable(QStringLiteral("%1x%2").arg(crop.width()).arg(crop.height())));
        // The preview is a newly made symbol, so it is decoded again instead of being compared
        // with the input.
        QCOMPARE(decodeBytes(w->图片框后->picture(), QStringLiteral("preview.jpg")), data);
        QCOMPARE(w->气球提示框1->timesShown(), 1);
        QCOMPARE(w->气球提示框1->lastShown().at, QPoint(anchor.x, anchor.y));
        QCOMPARE(w->气球提示框1->lastShown().text, platform::toUnicode(MaskHintText));
        QCOMPARE(w->气球提示框1->lastShown().style, -1);
        QVERIFY(w->气球提示框1->lastShown().closeButton);
        QCOMPARE(prefix->installFolderEntries(), components());
    }

    // A symbol may carry the very text of the failure notice. It decodes without a message and its
    // text reaches the data box, but the options, both pictures and the balloon stay as after a
    // failed decode.
    void failureNoticeSymbol()
    {
        installComponents();
        setBefore();
        const QByteArray original = w->图片框原->picture(), preview = w->图片框后->picture();
        const QString path = picture(QStringLiteral("notice.bmp"),
                                     testsupport::symbolImage(platform::toUnicode(DecodeFailureNotice).toUtf8(), 1),
                                     "bmp");

        OpenPicture(*w, gbk(path));

        QCOMPARE(shown(), QStringList());
        verifyBefore(original, preview, DecodeFailureNotice);
        QCOMPARE(prefix->installFolderEntries(), components());
    }

    // The data box and the preview keep the symbol's line breaks as they were.
    void lineBreaksKept_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("LF") << QByteArray("first\nsecond");
        QTest::newRow("CR") << QByteArray("first\rsecond");
        QTest::newRow("CR LF") << QByteArray("first\r\nsecond");
    }
    // The breaks are checked twice, in the data box and by decoding the preview made from it. The
    // 13 bytes of the CR LF row must come back as 13, not as 12 with a single break.
    void lineBreaksKept()
    {
        QFETCH(QByteArray, data);
        installComponents();
        const QString path = picture(QStringLiteral("breaks.bmp"), testsupport::symbolImage(data, 1), "bmp");

        OpenPicture(*w, gbk(path));

        QCOMPARE(shown(), QStringList());
        QCOMPARE(w->编辑框数据->gbkText(), data);
        QCOMPARE(decodeBytes(w->图片框后->picture(), QStringLiteral("preview.jpg")), data);
        QCOMPARE(prefix->installFolderEntries(), components());
    }

    // The anchor is the middle of the control, measured from the window frame. In the first row x
    // is 100 + (530 - 524) / 2 + 288 + 22 = 413 and y is 100 + 390 - 342 - 3 + 3 + 11 = 159.
    void anchorArithmetic_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("control");
        QTest::addColumn<QPoint>("anchor");
        const QSize client(524, 342);
        const QRect spin(288, 3, 44, 22);
        QTest::newRow("as laid out") << QRect(100, 100, 530, 390) << client << spin << QPoint(413, 159);
        // The half pixel is cut off: 100 + 3.5 + 288 + 22 = 413.5 gives 413.
        QTest::newRow("odd frame width") << QRect(100, 100, 531, 390) << client << spin << QPoint(413, 159);
        // The cut goes towards zero and not downwards, so -86.5 becomes -86. The last row shows
        // the same for y, where -339.5 becomes -339.
        QTest::newRow("left of the screen") << QRect(-400, 100, 531, 390) << client << spin << QPoint(-86, 159);
        QTest::newRow("above the screen, odd control height")
            << QRect(-400, -400, 531, 391) << client << QRect(288, 3, 44, 23) << QPoint(-86, -339);
    }
    void anchorArithmetic()
    {
        QFETCH(QRect, window);
        QFETCH(QSize, client);
        QFETCH(QRect, control);
        QFETCH(QPoint, anchor);
        const BalloonAnchor a = balloonAnchorFor(window, client, control);
        QCOMPARE(QPoint(a.x, a.y), anchor);
    }

    void anchorFollowsTheWindow()
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        for (const QPoint& to : {QPoint(100, 100), QPoint(-400, 60)}) {
            w->move(to);
            // A function and not a value, because the frame may still change after move(); each
            // retry below then compares with the current geometry.
            const auto expected = [&] {
                const QRect f = w->frameGeometry();
                const QSize c = w->clientArea()->size();
                const QRect s = w->调节器1->geometry();
                // Calculated in floating point and cut once at the end; integer halves would lose
                // a pixel when two halves add up.
                return QPoint(int(f.x() + (f.width() - c.width()) / 2.0 + s.x() + s.width() / 2.0),
                              int(f.y() + f.height() - c.height() - 3 + s.y() + s.height() / 2.0));
            };
            QTRY_COMPARE(QPoint(balloonAnchor.x, balloonAnchor.y), expected());
            // The anchor could also agree with a window that had not moved, so the new position is
            // checked too.
            QCOMPARE(w->frameGeometry().topLeft(), to);
        }
    }

    // Each bad picture is opened in a process of its own, so that a crash is
    // seen as a failure: it ends in its one message, the process lives, and
    // nothing is left in the install folder. bench_intake times them.
    void badInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // empty: the image error or any decode status message
        const QString imageError = shownMessage(QStringLiteral("图像错误！"), 64);
        const QString otherKind = shownMessage(QStringLiteral("不支持此格式！"), 64);
        const QString noSymbol = shownMessage(QStringLiteral("没有找到二维码"), 64);
        // Lists only the exceptions; other names get the image error. The empty text of
        // truncated.jpg is an entry of its own, so value() returns it and not the default, and
        // badInput() then accepts several messages.
        const QHash<QString, QString> messages{
            {"truncated.jpg", QString()},
            {"wide.bmp", noSymbol},
            {"tall.gif", noSymbol},
            {"white.bmp", noSymbol},
            {"photo.PNG", otherKind},
            {"scan.jpeg", otherKind},
            {"scan.tiff", otherKind},
            {"over.jpg", shownMessage(QStringLiteral("文件不能大于100M"), 0)},
        };
        for (const QString& name : testsupport::badPictureNames())
            QTest::newRow(qPrintable(name)) << name << messages.value(name, imageError);
    }
    void badInput()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        installComponents();
        const QString path = testsupport::makeBadPicture(name, pictures);
        const QString log = prefix->root() + QStringLiteral("/messages.log");
        // Starts from the environment of this process, so that settings made for the prefix reach
        // the child too.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The recorder of this process cannot see the child's messages, so they are passed through
        // a log file.
        env.insert(QStringLiteral("TESSARON_MSGBOX_LOG"), log);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess child;
        child.setProcessEnvironment(env);
        // Error output goes straight to the console, which leaves standard output to the content
        // of the data box alone.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-picture"), path});
        // Also returns false if the child could not be started or has not finished within a
        // minute.
        QVERIFY(child.waitForFinished(60000));

        // Checked before the exit code, which has no meaning after a crash.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QStringList shown = testsupport::shownMessages(testsupport::loggedMessages(log));
        QCOMPARE(shown.size(), 1);
        if (message.isEmpty()) {
            QStringList allowed{shownMessage(QStringLiteral("图像错误！"), 64)};
            // Counts through the status values, so the codes between these two have to stay
            // consecutive.
            for (int s = DecodeNoSymbol; s <= DecodeOtherFailure; ++s) {
                const StatusMessage m = decodeStatusMessage(s);
                allowed << shownMessage(platform::toUnicode(m.text), m.flags);
            }
            QVERIFY2(allowed.contains(shown.front()), qPrintable(shown.front()));
        } else {
            QCOMPARE(shown.front(), message);
        }
        QCOMPARE(child.readAllStandardOutput(), QByteArray("before"));  // the data box
        QCOMPARE(prefix->installFolderEntries(), components());
    }

    void transparentPicture()
    {
        installComponents();
        const QImage symbol = testsupport::symbolImage("on a transparent ground", 1);
        QImage clear(symbol.size(), QImage::Format_ARGB32);
        // Dark pixels become opaque black and light ones transparent black. All colour values are
        // then 0 and only the alpha tells them apart, so a loader that drops the alpha would see a
        // black area without a symbol.
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x)
                clear.setPixel(x, y, qGray(symbol.pixel(x, y)) < 128 ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0));

        OpenPicture(*w, gbk(picture(QStringLiteral("clear.tif"), clear, "tif")));

        QCOMPARE(shown(), QStringList());
        QCOMPARE(w->编辑框数据->gbkText(), QByteArray("on a transparent ground"));
        QCOMPARE(prefix->installFolderEntries(), components());
    }

    void phonePhoto()
    {
        installComponents();
        const QByteArray data = "https://tessaron.example/photo/road?id=42";
        // Level 1 and version 10 are given here and expected again in the option boxes.
        const testphoto::Photo photo =
            testphoto::phonePhoto(testsupport::symbolImage(data, 1, 10, 4), QSize(1600, 1200), 11);
        const QString path = picture(QStringLiteral("IMG_2041.JPG"), photo.image, "jpg", 70);

        OpenPicture(*w, gbk(path));

        QCOMPARE(shown(), QStringList());
        QCOMPARE(w->编辑框数据->gbkText(), data);
        QCOMPARE(w->组合框纠错等级->currentIndex(), 1);
        QCOMPARE(w->组合框版本->currentIndex(), 10);
        // Cropped between two opposite corners of the symbol: about its extent in the photo.
        const QRectF extent = photo.printedCorners.boundingRect();
        const QImage crop = QImage::fromData(w->图片框原->picture(), "JPG");
        // Opposite corners of a tilted symbol can span less than its bounding box, hence the wide
        // range: for an extent of 400 pixels a crop between 240 and 420 passes.
        QVERIFY2(crop.width() > extent.width() * 0.6 && crop.width() < extent.width() * 1.05
                     && crop.height() > extent.height() * 0.6 && crop.height() < extent.height() * 1.05,
                 qPrintable(QStringLiteral("%1x%2 of %3x%4").arg(crop.width()).arg(crop.height())
                                .arg(extent.width()).arg(extent.height())));
        QCOMPARE(decodeBytes(w->图片框后->picture(), QStringLiteral("preview.jpg")), data);
        QCOMPARE(w->气球提示框1->timesShown(), 1);
        QCOMPARE(prefix->installFolderEntries(), components());
    }

    void screenCaptureFails()
    {
        // No install folder: the capture cannot be written.
        bool visibleAtMessage = false;
        QStringList seen;
        // A hook of its own, because the visibility of the window has to be read while the message
        // is up; the recorder would show only the text afterwards.
        platform::setMessageBoxHook([&](const platform::MessageBoxCall& c) {
            visibleAtMessage = w->isVisible();
            seen << shownMessage(c.text, c.flags);
            return int(platform::IDOK);
        });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));

        w->从屏幕上导入->trigger();

        QCOMPARE(seen, QStringList{shownMessage(QStringLiteral("截取屏幕图片失败"), 0)});
        // The window must be back before the user is told of the failure, and not only when the
        // action has ended.
        QVERIFY(visibleAtMessage);
        QVERIFY(w->isVisible());
        QCOMPARE(currentPicturePath, QByteArray("unchanged"));
        QCOMPARE(prefix->installFolderEntries(), QStringList());
    }
};

// The child of badInput: opens one picture in a main window of the prefix it
// was given and writes what the data box holds afterwards.
int openPictureInChild(const QString& path)
{
    MainWindow w;
    // The same 41 entries as in init(), as the child does not run the test's setup.
    for (int i = 0; i <= 40; ++i)
        w.组合框版本->addItem(QString::number(i));
    w.编辑框数据->setGbkText("before");
    OpenPicture(w, platform::hostNameText(path));
    // Written by length and without a line end, so the parent can compare the exact bytes. The
    // value set above comes back if the picture was refused.
    std::fwrite(w.编辑框数据->gbkText().constData(), 1, size_t(w.编辑框数据->gbkText().size()), stdout);
    return 0;
}

// Written out because the executable has two roles, the test run and the child started by
// badInput(). The choice has to fall before qExec(), which does not know --open-picture and would
// reject it.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Fixes the logical resolution at 96 dpi, so sizes based on fonts do not depend on the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc == 3 && qstrcmp(argv[1], "--open-picture") == 0)
        return openPictureInChild(QString::fromLocal8Bit(argv[2]));
    IntakeTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_intake.moc"
