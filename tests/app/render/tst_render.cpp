// The preview render: template, report set-up, re-decoding and cropping.
#include "appsupport.h"
#include "reportsupport.h"

#include "app/handlers.h"
#include "app/render/render.h"
#include "app/startup/globals.h"
#include "platform/components.h"

#include <QComboBox>
#include <QtTest>

#include <qrcodegen.hpp>

using namespace reporttest;

namespace {

QImage preview(tessaron::MainWindow& w)
{
    return QImage::fromData(w.图片框后->picture());
}

} // namespace

class RenderTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app_;

    tessaron::MainWindow& w() { return app_->window(); }

    QImage render(const GbkText& text, int levelIndex, int version, int maskIndex)
    {
        app_->setOptions(text, levelIndex, version, maskIndex);
        tessaron::GenerateSymbol(w());
        return preview(w());
    }

private slots:
    void initTestCase() { app_ = std::make_unique<AppFixture>(); }
    void init() { app_->messages.clear(); }
    // Every render, successful or not, leaves neither template nor picture behind.
    void cleanup() { QCOMPARE(app_->leftovers(), QStringList()); }

    void symbolTemplateIsCarriedByteForByte()
    {
        const QByteArray t = tessaron::SymbolTemplate();
        QCOMPARE(t.size(), 543);
        QCOMPARE(t.count("\r\n"), 38);
        QCOMPARE(t.count('\n'), 38);
        QVERIFY(t.endsWith("\tEnd\r\nEnd\r\n"));
        QVERIFY(t.contains("\t\tName='\xcb\xce\xcc\xe5'\r\n"));  // 宋体 in GBK
        QCOMPARE(t, symbolTemplateText());
    }

    void rendersWhatWasChosen_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("version");
        for (int level = 0; level < 4; ++level) {
            const char l = "LMQH"[level];
            for (int version : {1, 10, 25, 40})
                QTest::addRow("%c v%d", l, version) << QByteArray("VEMBRIX") << level << version;
            for (int bytes : {1, 100, 475})
                QTest::addRow("%c v0 %d bytes", l, bytes) << asciiText(bytes) << level << 0;
        }
    }
    void rendersWhatWasChosen()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, level);
        QFETCH(int, version);
        const QImage symbol = render(text, level, version, 0);
        QVERIFY(!symbol.isNull());
        const int expectedVersion = version ? version : testsupport::encodeSymbol(text, level, 0).getVersion();
        const PackageDecoded d = decodeThroughPackage(symbol, app_->prefix.root());
        QCOMPARE(d.status, 0);
        QCOMPARE(d.level, level);
        QCOMPARE(d.version, expectedVersion);
        QCOMPARE(d.text, text);
        QVERIFY(app_->messages.calls.empty());
    }

    void eachMaskDrawsItsPattern()
    {
        const QByteArray text = "MASKS 0123";
        const int level = 1, version = 2, n = 25;
        std::vector<ModuleGrid> grids;
        for (int maskIndex = 0; maskIndex <= 8; ++maskIndex) {
            const QImage symbol = render(text, level, version, maskIndex);
            QVERIFY(!symbol.isNull());
            const ModuleGrid grid = readModuleGrid(symbol, symbol.rect(), n);
            const std::optional<FormatInfo> format = readFormatInfo(grid);
            QVERIFY(format);
            QCOMPARE(format->level, level);
            const int expectedMask = maskIndex ? maskIndex - 1 : testsupport::encodeSymbol(text, level, version).getMask();
            QCOMPARE(format->mask, expectedMask);
            QCOMPARE(grid, expectedGrid(text, level, version, expectedMask));
            grids.push_back(grid);
        }
        for (size_t a = 1; a < grids.size(); ++a)
            for (size_t b = a + 1; b < grids.size(); ++b)
                QVERIFY2(!(grids[a] == grids[b]), qPrintable(QStringLiteral("masks %1 and %2").arg(a).arg(b)));
    }

    void aNonAsciiTextGoesInAsGbk()
    {
        const GbkText text = platform::fromUnicode(QStringLiteral("二维码转换 Tessaron"));
        const QImage symbol = render(text, 2, 0, 0);
        const Decoded d = decodeWithZXing(withQuietZone(symbol, 32));
        QVERIFY(d.ok);
        QCOMPARE(d.bytes, text);
    }

    void theCropHoldsTheSymbolAlone()
    {
        // Version 40 at 72 dpi: 3 pixels for each of 177 modules.
        const QImage symbol = render("V", 0, 40, 0);
        QCOMPARE(darkBounds(symbol), QRect(0, 0, 531, 531));
        QVERIFY(qAbs(symbol.width() - 531) <= 1 && qAbs(symbol.height() - 531) <= 1);
        QCOMPARE(tessaron::imageProcessor().width(), symbol.width());
    }

    void anEmptyTextIsReported()
    {
        w().图片框后->setPicture("a picture");
        app_->setOptions("", 3, 0, 0);
        tessaron::GenerateSymbol(w());
        QCOMPARE(app_->messages.calls.size(), size_t(1));
        QCOMPARE(app_->messages.calls[0].text, QStringLiteral("数据文本不能为空"));
        QCOMPARE(app_->messages.calls[0].flags, 0);
        QCOMPARE(app_->messages.calls[0].title, QStringLiteral("提示"));
        QVERIFY(!w().图片框后->hasPicture());
    }

    void blanksAreData()
    {
        QVERIFY(!render("   ", 3, 0, 0).isNull());
        QVERIFY(app_->messages.calls.empty());
    }

    void aVersionTooSmallEmptiesThePreview()
    {
        QVERIFY(!render("VEMBRIX", 3, 0, 0).isNull());
        QVERIFY(render(asciiText(475), 3, 5, 2).isNull());
        QVERIFY(!w().图片框后->hasPicture());
        QVERIFY(app_->messages.calls.empty());
        QCOMPARE(w().组合框版本->currentIndex(), 5);
        QCOMPARE(w().组合框纠错等级->currentIndex(), 3);
        QCOMPARE(w().组合框掩模->currentIndex(), 2);
    }

    void withoutTheEngineThePreviewStaysEmpty()
    {
        QVERIFY(platform::unregisterComponentClass(QString::fromLatin1(gridpp::ReportProgId)));
        const QImage symbol = render("VEMBRIX", 3, 0, 0);
        app_->prefix.installReportEngine();
        QVERIFY(symbol.isNull());
        QVERIFY(app_->messages.calls.empty());
    }
};

QTEST_MAIN(RenderTest)
#include "tst_render.moc"
