/*
 * Creates the converter's controls at fixed pixel places and ties their signals to free handler
 * functions. The window does no conversion itself: each handler gets the window and reaches the
 * controls through its public members. The constructor therefore builds controls, dialogs and
 * menus first and makes the connections last, when the pointers they use are set. Moving and
 * closing the window are passed on to handlers in the same way.
 */
#include "mainwindow.h"

#include "app/handlers.h"
#include "app/ui/programicon.h"
#include "pixel/handlers.h"
#include "platform/heldwait.h"
#include "platform/window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>

namespace tessaron {
namespace {

using platform::place;

// Builds one style rule limited to the given widget class. Black on white for QLabel gives "QLabel
// { color: #000000; background-color: #ffffff; }"; QColor::name() writes no alpha, so a
// translucent colour would come out opaque.
QString colourSheet(const char* selector, const QColor& text, const QColor& back)
{
    return QStringLiteral("%1 { color: %2; background-color: %3; }")
        .arg(QLatin1String(selector), text.name(), back.name());
}

QLabel* label(QWidget* parent, const char* name, const char* text, int l, int t, int w, int h)
{
    auto* lb = place(new QLabel(QString::fromUtf8(text), parent), name, l, t, w, h);
    lb->setStyleSheet(colourSheet("QLabel", Qt::black, Qt::white));
    return lb;
}

// The index is set after the items are added, since Qt selects entry 0 by itself when the first
// item goes into an empty list. A selected value of -1 leaves the list with no choice.
QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items, int selected, int l, int t,
                    int w, int h)
{
    auto* c = place(new QComboBox(parent), name, l, t, w, h);
    c->setEditable(false);
    c->addItems(items);
    c->setCurrentIndex(selected);
    return c;
}

PictureBox* pictureBox(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* p = place(new PictureBox(parent), name, l, t, w, h);
    p->setAutoFillBackground(true);
    p->setStyleSheet(QStringLiteral("QLabel { background-color: rgb(236, 236, 236); }"));
    return p;
}

// The name doubles as the visible menu text and the Qt object name, so rewording a menu entry also
// changes the name it can be looked up by.
QAction* item(QMenu* menu, const char* name)
{
    QAction* a = menu->addAction(QString::fromUtf8(name));
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Tessaron3.1"));
    setWindowIcon(programIcon());
    // Outer size as laid out, with a fixed border; the creation event corrects
    // it to the client area once the frame is known.
    setFixedSize(530, 390);
    setWindowFlags(platform::FixedBorderFrame);
    // The controls are laid out for the system's 9-point 宋体, 12 pixels high.
    setFont(platform::songtiFont(12));
    // Control coordinates count from this widget's corner, so the menu bar's height does not shift
    // them.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, Qt::white);
    client->setPalette(pal);
    setCentralWidget(client);

    标签1 = label(client, "标签1", "纠错等级 ", 4, 6, 58, 16);
    // Index 3 preselects "H 30%".
    组合框纠错等级 = dropDown(client, "组合框纠错等级",
                              {QStringLiteral("L 7%"), QStringLiteral("M 15%"), QStringLiteral("Q 25%"),
                               QStringLiteral("H 30%")},
                              3, 60, 4, 57, 20);
    标签2 = label(client, "标签2", "版本", 124, 6, 24, 16);
    // Starts without entries and without a choice, so currentIndex() is -1 until the list is
    // filled.
    组合框版本 = dropDown(client, "组合框版本", {}, -1, 151, 4, 45, 20);
    标签3 = label(client, "标签3", "掩模", 209, 6, 24, 16);
    // Nine entries, "0" to "8", whose text equals their index. OnMaskSpin steps by index and stops
    // at both ends, 0 and 8.
    QStringList masks;
    for (int i = 0; i <= 8; ++i)
        masks << QString::number(i);
    组合框掩模 = dropDown(client, "组合框掩模", masks, 0, 238, 4, 45, 20);
    调节器1 = place(new SpinControl(client), "调节器1", 288, 3, 44, 22);
    单选框PDF = place(new QRadioButton(QStringLiteral("PDF"), client), "单选框PDF", 357, 8, 39, 16);
    单选框JPG = place(new QRadioButton(QStringLiteral("JPG"), client), "单选框JPG", 412, 8, 39, 16);
    单选框TIF = place(new QRadioButton(QStringLiteral("TIF"), client), "单选框TIF", 467, 8, 39, 16);
    单选框PDF->setChecked(true);  // the three share their parent, so they form one group

    编辑框数据 = place(new DataEdit(client), "编辑框数据", 6, 30, 403, 41);
    // The limit is set before any text can reach the box.
    编辑框数据->setTextLimit(475);
    编辑框数据->setStyleSheet(colourSheet("QPlainTextEdit", QColor(0, 0, 255), QColor(236, 236, 236)));
    按钮生成 = place(new QPushButton(QStringLiteral("生成"), client), "按钮生成", 414, 30, 48, 41);
    按钮导出 = place(new QPushButton(QStringLiteral("导出"), client), "按钮导出", 467, 30, 48, 41);
    // The two picture boxes are 254 pixels square with a gap of 3: the first ends at 6 + 254 = 260
    // and the second starts at 263. It ends at 517, level with the right edge of the banner strip
    // (6 + 511).
    图片框原 = pictureBox(client, "图片框原", 6, 76, 254, 254);
    图片框后 = pictureBox(client, "图片框后", 263, 76, 254, 254);
    // The banner strip lies below the client area; it shows when the window grows.
    图片框1 = pictureBox(client, "图片框1", 6, 333, 511, 50);
    图片框1->setCursor(Qt::PointingHandCursor);
    图片框1->hide();
    气球提示框1 = new BalloonTip(图片框原);
    气球提示框1->setObjectName(QStringLiteral("气球提示框1"));

    拖放对象1 = new platform::DropTarget(this);
    拖放对象1->setObjectName(QStringLiteral("拖放对象1"));

    // Both dialogs are plain members set up once here. A filter is a label and its patterns,
    // parted by "|", with ";" between the patterns.
    通用对话框导入.kind = platform::DialogKind::Open;
    通用对话框导入.filter = platform::fromUnicode(QStringLiteral("*.JPG *.BMP *.TIF *.GIF|*.JPG;*.BMP;*.TIF;*.GIF"));
    通用对话框导出.kind = platform::DialogKind::Save;
    // Agrees with 单选框PDF, the format checked at start.
    通用对话框导出.filter = "*.PDF|*.PDF";

    文件 = menuBar()->addMenu(QStringLiteral("文件"));
    文件->setObjectName(QStringLiteral("文件"));
    打开 = item(文件, "打开");
    从屏幕上导入 = item(文件, "从屏幕上导入");
    文件->addSeparator();
    退出 = item(文件, "退出");
    设置 = menuBar()->addMenu(QStringLiteral("设置"));
    设置->setObjectName(QStringLiteral("设置"));
    注册组件 = item(设置, "注册组件");
    设置->addSeparator();
    像素版二维码转换 = item(设置, "像素版二维码转换");
    帮助 = menuBar()->addMenu(QStringLiteral("帮助"));
    帮助->setObjectName(QStringLiteral("帮助"));
    检测更新 = item(帮助, "检测更新");
    帮助->addSeparator();
    关于 = item(帮助, "关于");
    作者主页 = item(帮助, "作者主页");

    // Events and their handlers. Lists raise their event only on a user's choice.
    connect(组合框纠错等级, &QComboBox::activated, this, [this] { RegenerateIfDataPresent(*this); });
    connect(组合框版本, &QComboBox::activated, this, [this] { RegenerateIfDataPresent(*this); });
    connect(组合框掩模, &QComboBox::activated, this, [this] { RegenerateIfDataPresent(*this); });
    // OnMaskSpin changes the mask list from code, which does not emit activated, so that handler
    // renders the symbol itself. Listening to currentIndexChanged on the list instead would render
    // twice for one step.
    connect(调节器1, &SpinControl::pressed, this, [this](int direction) { OnMaskSpin(*this, direction); });
    // The result tells the box whether to process the key. Ctrl+Return generates the symbol and
    // returns false; Return alone returns true and stays an ordinary line break.
    编辑框数据->onKeyDown = [this](int key, int modifiers) { return OnDataKeyDown(*this, key, modifiers); };
    connect(编辑框数据, &DataEdit::lostFocus, this, [this] { RegenerateIfDataPresent(*this); });
    // Unlike the option lists, the button calls GenerateSymbol even when the data box is empty.
    connect(按钮生成, &QPushButton::clicked, this, [this] { GenerateSymbol(*this); });
    connect(按钮导出, &QPushButton::clicked, this, [this] { OnExportClick(*this); });
    connect(拖放对象1, &platform::DropTarget::filesDropped, this,
            [this](const GbkText& names) { OnPictureDropped(*this, names); });
    // Passing the window as context object ends each connection when the window is destroyed, so
    // no lambda runs with a dangling pointer.
    connect(打开, &QAction::triggered, this, [this] { OnOpenMenu(*this); });
    connect(从屏幕上导入, &QAction::triggered, this, [this] { ImportFromScreen(*this); });
    connect(退出, &QAction::triggered, this, [this] { OnExitMenu(*this); });
    connect(注册组件, &QAction::triggered, this, [this] { RegisterReportEngine(*this); });
    connect(检测更新, &QAction::triggered, this, [this] { OnCheckUpdateMenu(*this); });
    connect(关于, &QAction::triggered, this, [this] { OnAboutMenu(*this); });
    connect(作者主页, &QAction::triggered, this, [this] { OnHomePageMenu(*this); });
    connect(图片框1, &PictureBox::leftButtonReleased, this, [this] { OnBannerClick(*this); });
    connect(像素版二维码转换, &QAction::triggered, this, [this] { pixel::LaunchPixelConverter(this); });
}

MainWindow::~MainWindow() = default;

void MainWindow::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    platform::raiseOutsideHeldWaits(this, [this] { UpdateBalloonAnchor(*this); });
}

// A close event arrives accepted, and Qt would then hide the window whatever the handler decides.
// Ignoring it first leaves the decision to OnMainWindowQueryClose; the base class is not called,
// as it could accept the event again.
void MainWindow::closeEvent(QCloseEvent* e)
{
    e->ignore();
    OnMainWindowQueryClose(*this);
}

} // namespace tessaron
