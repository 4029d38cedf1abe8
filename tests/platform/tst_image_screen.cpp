// Platform services of picture intake: the image object, the capped file
// read and the whole-screen capture.
#include "platform/files.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "testsupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <sys/stat.h>

// Sends small generated pictures through the platform's image object, its free read function and
// its file read, and compares what comes back by size, by load result or by dark and light pixels.
// The slots ending in _data fill tables, and Qt Test runs the slot of the matching name once for
// each row. Tests that write files first create a TestPrefix on the stack, so paths such as
// C:\copy.jpg land in folders of that run. Format codes are passed through unchanged to load, save
// and encode, which is what the tables vary.
class ImageScreenTest : public QObject {
    Q_OBJECT
    static GbkText gbk(const QString& s) { return platform::fromUnicode(s); }
private slots:
    void loadByFormatCode_data()
    {
        // The codes stand here as plain numbers, not as the ImageJpg style constants used further
        // down, so these rows pin the values themselves.
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("code");
        QTest::newRow("bmp") << QByteArray("bmp") << 1;
        QTest::newRow("gif") << QByteArray("gif") << 2;
        QTest::newRow("jpg") << QByteArray("jpg") << 3;
        QTest::newRow("tif") << QByteArray("tif") << 6;
    }
    void loadByFormatCode()
    {
        QFETCH(QByteArray, format);
        QFETCH(int, code);
        testsupport::TestPrefix prefix;
        // The file's ending agrees with code and content in each row; content that disagrees with
        // the code is left to otherContentIsRefused.
        const QString path = prefix.root() + QStringLiteral("/p.") + format;
        QVERIFY(testsupport::saveImage(testsupport::symbolImage("x", 0), path, format.constData()));
        platform::ImageObject o;
        QVERIFY(o.load(gbk(path), code));
        // The width is enough to show that a picture was decoded. Pixel values are not compared,
        // because JPEG does not keep them exactly.
        QCOMPARE(o.width(), testsupport::symbolImage("x", 0).width());
    }

    // A format code names the one kind that is read; only code 0 goes by content.
    void otherContentIsRefused_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("loads");
        QTest::newRow("png as jpg") << QByteArray("png") << 3 << false;
        QTest::newRow("png as bmp") << QByteArray("png") << 1 << false;
        QTest::newRow("bmp as jpg") << QByteArray("bmp") << 3 << false;
        QTest::newRow("jpg as tif") << QByteArray("jpg") << 6 << false;
        QTest::newRow("tif as gif") << QByteArray("tif") << 2 << false;
        QTest::newRow("png by content") << QByteArray("png") << 0 << true;
        QTest::newRow("bmp by content") << QByteArray("bmp") << 0 << true;
    }
    void otherContentIsRefused()
    {
        QFETCH(QByteArray, format);
        QFETCH(int, code);
        QFETCH(bool, loads);
        const QImage symbol = testsupport::symbolImage("x", 0);
        const QByteArray bytes = testsupport::encodedImage(symbol, format.constData());
        platform::ImageObject o;
        // The object starts with a 3 by 3 picture so that a refused load can be seen: width() must
        // still be 3 afterwards, which a load that cleared the old picture first would not give.
        o.setImage(QImage(3, 3, QImage::Format_RGB32));
        QCOMPARE(o.loadFromBytes(bytes, code), loads);
        QCOMPARE(o.width(), loads ? symbol.width() : 3);  // a failed load keeps the picture
        // The free function has no earlier picture to keep, so a refusal shows as a null image for
        // the same rows.
        QCOMPARE(platform::readImage(bytes, code).isNull(), !loads);
    }

    // Strips that do not decode end in a failed load, whatever the code (a
    // second read of the failed reader crashed in the TIFF handler).
    void corruptStripsFailToLoad_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("tif") << int(platform::ImageTif);
        QTest::newRow("named jpg") << int(platform::ImageJpg);
        QTest::newRow("named bmp") << int(platform::ImageBmp);
        QTest::newRow("named gif") << int(platform::ImageGif);
        QTest::newRow("by content") << int(platform::ImageByContent);
    }
    void corruptStripsFailToLoad()
    {
        QFETCH(int, code);
        testsupport::TestPrefix prefix;
        const QByteArray bytes = testsupport::corruptTif();
        QVERIFY(testsupport::writeFileBytes(platform::hostPath("C:\\corrupt.tif"), bytes));
        platform::ImageObject o;
        // The object starts empty and has to stay null after both routes, by file name and by
        // bytes, so a half decoded picture does not count as a failed load.
        QVERIFY(!o.load("C:\\corrupt.tif", code));
        QVERIFY(!o.loadFromBytes(bytes, code));
        QVERIFY(o.isNull());
    }

    void saveHighestQualityJpeg()
    {
        testsupport::TestPrefix prefix;
        platform::ImageObject o;
        o.setImage(testsupport::symbolImage("quality", 0, 0, 1, 1));  // one pixel per module
        QVERIFY(o.save("C:\\copy.jpg", platform::ImageJpg));
        const QImage back = platform::readImage(platform::hostPath("C:\\copy.jpg"), platform::ImageJpg);
        QCOMPARE(back.size(), o.image().size());
        // Counts the pixels that change sides at gray 128. A black pixel read back as 90 still
        // counts as dark, one read back as 140 adds 1. Not one may flip, since a pixel here is a
        // whole module of the symbol.
        int wrong = 0;
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                wrong += (qGray(back.pixel(x, y)) < 128) != (qGray(o.pixel(x, y)) < 128);
        QCOMPARE(wrong, 0);
    }

    void transparencyBecomesWhite_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("jpg") << int(platform::ImageJpg);
        QTest::newRow("bmp") << int(platform::ImageBmp);
    }
    void transparencyBecomesWhite()
    {
        QFETCH(int, code);
        QImage img(8, 8, QImage::Format_ARGB32);
        // Qt::transparent is black with alpha 0, so merely dropping the alpha channel would give
        // black pixels and fail the check at (5, 5).
        img.fill(Qt::transparent);
        img.setPixel(0, 0, qRgba(0, 0, 0, 255));
        platform::ImageObject o;
        o.setImage(img);
        const QImage back = platform::readImage(o.encode(code), code);
        // The limits leave room for JPEG, where the black corner and the white rest share one 8 by
        // 8 block and disturb each other a little. The corner also shows that opaque pixels are
        // not whitened.
        QVERIFY(qGray(back.pixel(5, 5)) > 245);
        QVERIFY(qGray(back.pixel(0, 0)) < 10);
    }

    void readCapped()
    {
        testsupport::TestPrefix prefix;
        const QString path = prefix.root() + QStringLiteral("/bytes.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, 'a'));
        // Closing writes out QFile's buffer; without it the reads below could find fewer than 100
        // bytes.
        f.close();
        // The cap shortens the result and is no error: 10 gives the first 10 of the 100 bytes,
        // 1000 gives all 100.
        QCOMPARE(platform::readFile(gbk(path), 10), QByteArray(10, 'a'));
        QCOMPARE(platform::readFile(gbk(path), 1000), QByteArray(100, 'a'));
        // Neither a folder nor a pipe is read (a pipe would wait for a writer).
        QCOMPARE(platform::readFile(gbk(prefix.root()), 1000), QByteArray());
        const QString fifo = prefix.root() + QStringLiteral("/pipe.jpg");
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(platform::readFile(gbk(fifo), 1000), QByteArray());
    }

    void captureWholeScreen()
    {
        testsupport::TestPrefix prefix;
        // ImageByContent names no format to write, so the ending of the file name has to decide.
        QVERIFY(platform::captureScreen("C:\\shot.jpg", platform::ImageByContent));
        const QString host = platform::hostPath("C:\\shot.jpg");
        QFile f(host);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(3) == QByteArray("\xFF\xD8\xFF"));  // JPEG, as the name says
        f.close();
        platform::ImageObject o;
        // Reading with the JPEG code proves that the whole file decodes, beyond its first three
        // bytes.
        QVERIFY(o.load("C:\\shot.jpg", platform::ImageJpg));
        QCOMPARE(QSize(o.width(), o.height()), QGuiApplication::primaryScreen()->size());
    }

    void captureIntoMissingFolder()
    {
        testsupport::TestPrefix prefix;
        QVERIFY(!platform::captureScreen("C:\\no such folder\\shot.jpg", platform::ImageByContent));
        // The return value alone would not reveal a capture that made the folder on its way and
        // then reported failure.
        QVERIFY(!QFileInfo::exists(platform::hostPath("C:\\no such folder\\shot.jpg")));
    }
};

QTEST_MAIN(ImageScreenTest)
#include "tst_image_screen.moc"
