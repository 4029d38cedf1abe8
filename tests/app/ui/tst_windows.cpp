// The main window's and the About window's controls as laid out.
#include "app/ui/aboutwindow.h"
#include "app/ui/mainwindow.h"
#include "platform/window.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

using namespace tessaron;

namespace {

QColor pixelOf(QWidget* w, QPoint p)
{
    return w->grab().toImage().pixelColor(p);
}

// True when some pixel of the widget is close to the colour.
bool shows(QWidget* w, const QColor& c, int tolerance = 60)
{
    const QImage img = w->grab().toImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (qAbs(p.red() - c.red()) + qAbs(p.green() - c.green()) + qAbs(p.blue() - c.blue()) <= tolerance)
                return true;
        }
    return false;
}

QStringList itemsOf(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

QStringList entriesOf(const QMenu* m)
{
    QStringList l;
    for (const QAction* a : m->actions())
        l << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return l;
}

const QColor LightGrey(236, 236, 236);

} // namespace

class TestWindows : public QObject {
    Q_OBJECT
private slots:
    void mainWindow();
    void controlPlaces_data();
    void controlPlaces();
    void controlContents();
    void controlColours();
    void dataBoxLimit();
    void dataBoxLimitOnPaste_data();
    void dataBoxLimitOnPaste();
    void dataBoxLimitOnInputMethod();
    void radioGroup();
    void menuBar();
    void aboutWindow();
};

void TestWindows::mainWindow()
{
    MainWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Tessaron3.1"));
    QVERIFY(!w.windowIcon().isNull());
    QVERIFY(!w.windowIcon().pixmap(32, 32).isNull());
    QCOMPARE(w.minimumSize(), w.maximumSize());  // fixed border
    QCOMPARE(w.size(), QSize(530, 390));        // as laid out, before the frame is known
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(pixelOf(w.clientArea(), QPoint(2, w.clientArea()->height() - 2)), QColor(Qt::white));
}

void TestWindows::controlPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("place");
    auto row = [](const char* name, const char* kind, int l, int t, int w, int h) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromLatin1(kind) << QRect(l, t, w, h);
    };
    row("标签1", "QLabel", 4, 6, 58, 16);
    row("组合框纠错等级", "QComboBox", 60, 4, 57, 20);
    row("标签2", "QLabel", 124, 6, 24, 16);
    row("组合框版本", "QComboBox", 151, 4, 45, 20);
    row("标签3", "QLabel", 209, 6, 24, 16);
    row("组合框掩模", "QComboBox", 238, 4, 45, 20);
    row("调节器1", "platform::SpinControl", 288, 3, 44, 22);
    row("单选框PDF", "QRadioButton", 357, 8, 39, 16);
    row("单选框JPG", "QRadioButton", 412, 8, 39, 16);
    row("单选框TIF", "QRadioButton", 467, 8, 39, 16);
    row("编辑框数据", "platform::DataEdit", 6, 30, 403, 41);
    row("按钮生成", "QPushButton", 414, 30, 48, 41);
    row("按钮导出", "QPushButton", 467, 30, 48, 41);
    row("图片框原", "platform::PictureBox", 6, 76, 254, 254);
    row("图片框后", "platform::PictureBox", 263, 76, 254, 254);
    row("图片框1", "platform::PictureBox", 6, 333, 511, 50);
}

void TestWindows::controlPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, place);
    MainWindow w;
    auto* c = w.findChild<QWidget*>(name);
    QVERIFY(c);
    QVERIFY2(c->inherits(kind.toLatin1().constData()), c->metaObject()->className());
    QCOMPARE(c->parentWidget(), w.clientArea());
    QCOMPARE(c->geometry(), place);
    QVERIFY(c->isEnabled());
    QCOMPARE(c->isHidden(), name == QStringLiteral("图片框1"));
}

void TestWindows::controlContents()
{
    MainWindow w;
    QCOMPARE(w.标签1->text(), QStringLiteral("纠错等级 "));
    QCOMPARE(w.标签2->text(), QStringLiteral("版本"));
    QCOMPARE(w.标签3->text(), QStringLiteral("掩模"));
    QCOMPARE(itemsOf(w.组合框纠错等级), (QStringList{"L 7%", "M 15%", "Q 25%", "H 30%"}));
    QCOMPARE(w.组合框纠错等级->currentIndex(), 3);
    QCOMPARE(w.组合框版本->count(), 0);  // filled by the creation event
    QCOMPARE(itemsOf(w.组合框掩模), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    QCOMPARE(w.组合框掩模->currentIndex(), 0);
    for (QComboBox* c : {w.组合框纠错等级, w.组合框版本, w.组合框掩模})
        QVERIFY(!c->isEditable());
    QCOMPARE(w.单选框PDF->text(), QStringLiteral("PDF"));
    QCOMPARE(w.单选框JPG->text(), QStringLiteral("JPG"));
    QCOMPARE(w.单选框TIF->text(), QStringLiteral("TIF"));
    QCOMPARE(w.按钮生成->text(), QStringLiteral("生成"));
    QCOMPARE(w.按钮导出->text(), QStringLiteral("导出"));
    QVERIFY(w.编辑框数据->toPlainText().isEmpty());
    QCOMPARE(w.编辑框数据->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(w.编辑框数据->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    for (PictureBox* p : {w.图片框原, w.图片框后, w.图片框1}) {
        QVERIFY(!p->hasPicture());
        QVERIFY(p->hasScaledContents());
    }
    QCOMPARE(w.图片框1->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(w.气球提示框1->parent(), w.图片框原);
    QCOMPARE(w.气球提示框1->timesShown(), 0);
    QCOMPARE(w.通用对话框导入.kind, platform::DialogKind::Open);
    QCOMPARE(platform::toUnicode(w.通用对话框导入.filter),
             QStringLiteral("*.JPG *.BMP *.TIF *.GIF|*.JPG;*.BMP;*.TIF;*.GIF"));
    QCOMPARE(w.通用对话框导出.kind, platform::DialogKind::Save);
    QCOMPARE(w.通用对话框导出.filter, GbkText("*.PDF|*.PDF"));
    QVERIFY(w.拖放对象1);
    QVERIFY(!w.acceptDrops());  // registered by the creation event
}

void TestWindows::controlColours()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (QLabel* l : {w.标签1, w.标签2, w.标签3}) {
        QCOMPARE(pixelOf(l, QPoint(l->width() - 1, l->height() - 1)), QColor(Qt::white));
        QVERIFY2(shows(l, Qt::black), qPrintable(l->text()));
    }
    QCOMPARE(pixelOf(w.图片框原, QPoint(127, 127)), LightGrey);
    QCOMPARE(pixelOf(w.图片框后, QPoint(127, 127)), LightGrey);
    QWidget* dataArea = w.编辑框数据->viewport();
    QCOMPARE(pixelOf(dataArea, QPoint(dataArea->width() - 3, dataArea->height() - 3)), LightGrey);
    QVERIFY(!shows(dataArea, Qt::blue));
    w.编辑框数据->setPlainText(QStringLiteral("WWWW"));
    QVERIFY(shows(dataArea, Qt::blue, 120));
}

void TestWindows::dataBoxLimit()
{
    MainWindow w;
    QCOMPARE(w.编辑框数据->textLimit(), 475);
    QTest::keyClicks(w.编辑框数据, QString(480, u'a'));
    QCOMPARE(w.编辑框数据->gbkText().size(), 475);
}

void TestWindows::dataBoxLimitOnPaste_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("short") << QStringLiteral("abc") << QStringLiteral("xyzabc");
    QTest::newRow("long Latin") << QString(480, u'a') << QStringLiteral("xyz") + QString(472, u'a');
    // Two bytes a character: 472 bytes of room hold 236 whole characters.
    QTest::newRow("long Chinese") << QString(300, QChar(0x7801)) << QStringLiteral("xyz") + QString(236, QChar(0x7801));
    // A paste far beyond the limit is cut at once, not character by character.
    QTest::newRow("huge") << QString(2000000, u'b') << QStringLiteral("xyz") + QString(472, u'b');
}

void TestWindows::dataBoxLimitOnPaste()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    MainWindow w;
    w.编辑框数据->setPlainText(QStringLiteral("xyz"));
    w.编辑框数据->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(text);
    QCOMPARE(QApplication::clipboard()->text().size(), text.size());
    w.编辑框数据->paste();
    QCOMPARE(w.编辑框数据->toPlainText(), kept);
    QVERIFY(w.编辑框数据->gbkText().size() <= 475);
}

void TestWindows::dataBoxLimitOnInputMethod()
{
    MainWindow w;
    w.编辑框数据->setPlainText(QString(470, u'a'));
    w.编辑框数据->moveCursor(QTextCursor::End);
    // Chinese text is typed through an input method: its commits are typed input too.
    QInputMethodEvent commit;
    commit.setCommitString(QString(4, QChar(0x7801)));
    QCoreApplication::sendEvent(w.编辑框数据, &commit);
    QCOMPARE(w.编辑框数据->toPlainText(), QString(470, u'a') + QString(2, QChar(0x7801)));
    QCOMPARE(w.编辑框数据->gbkText().size(), 474);
}

void TestWindows::radioGroup()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.单选框PDF->isChecked());
    QTest::mouseClick(w.单选框TIF, Qt::LeftButton);
    QVERIFY(w.单选框TIF->isChecked());
    QVERIFY(!w.单选框PDF->isChecked());
    QVERIFY(!w.单选框JPG->isChecked());
    QTest::mouseClick(w.单选框TIF, Qt::LeftButton);  // a checked one stays checked
    QVERIFY(w.单选框TIF->isChecked());
}

void TestWindows::menuBar()
{
    MainWindow w;
    QStringList titles;
    for (const QAction* a : w.menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{"文件", "设置", "帮助"}));
    QCOMPARE(entriesOf(w.文件), (QStringList{"打开", "从屏幕上导入", "-", "退出"}));
    QCOMPARE(entriesOf(w.设置), (QStringList{"注册组件", "-", "像素版二维码转换"}));
    QCOMPARE(entriesOf(w.帮助), (QStringList{"检测更新", "-", "关于", "作者主页"}));
    for (QAction* a : {w.打开, w.从屏幕上导入, w.退出, w.注册组件, w.像素版二维码转换, w.检测更新, w.关于, w.作者主页}) {
        QCOMPARE(a->objectName(), a->text());
        QVERIFY(a->shortcut().isEmpty());
        QVERIFY(a->isEnabled());
        QVERIFY(!a->isCheckable());
        QVERIFY(!a->isChecked());
    }
}

void TestWindows::aboutWindow()
{
    AboutWindow a;
    QCOMPARE(a.windowTitle(), QStringLiteral("窗口关于"));
    QVERIFY(a.isWindow());
    QCOMPARE(a.minimumSize(), a.maximumSize());
    QCOMPARE(a.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(a.编辑框1->objectName(), QStringLiteral("编辑框1"));
    QCOMPARE(a.编辑框1->geometry(), QRect(15, 8, 572, 316));
    QVERIFY(a.编辑框1->isReadOnly());
    QCOMPARE(a.编辑框1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(a.编辑框1->font().pixelSize(), 16);
    QCOMPARE(a.编辑框1->font().weight(), QFont::Normal);
    QCOMPARE(a.编辑框1->gbkText(), AboutWindow::statement());
    QCOMPARE(AboutWindow::statement().size(), 533);
    QCOMPARE(platform::fromUnicode(platform::toUnicode(AboutWindow::statement())), AboutWindow::statement());

    a.show();
    QVERIFY(QTest::qWaitForWindowExposed(&a));
    QTRY_COMPARE(a.frameGeometry().size(), QSize(600, 360));
    const QColor background(20, 110, 90);
    QCOMPARE(pixelOf(&a, QPoint(5, 3)), background);
    QWidget* text = a.编辑框1->viewport();
    QCOMPARE(pixelOf(text, QPoint(text->width() - 2, text->height() - 2)), background);
    QVERIFY(shows(text, QColor(255, 255, 0), 120));
    QVERIFY(a.编辑框1->verticalScrollBar()->isVisible());
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
