/*
 * Builds the converter's frameless window and ties its controls to the handler functions, which do
 * the actual work. Small helpers create each control with its object name, place and look; the
 * constructor then sets up the dialogs and connects the events. The controls themselves hold the
 * working state, such as the module count and the size of the frame, and the handlers read and
 * change it there. Closing the window emits a signal that ends the event loop in RunPixelProgram,
 * and the destructor cuts the connections before the controls go.
 */
#include "pixelwindow.h"

#include "pixel/handlers.h"
#include "pixel/pictures.h"
#include "platform/image.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QWindow>

namespace tessaron::pixel {
namespace {

using platform::place;

// Labels paint with WindowText and Window, edit boxes with Text and Base; setting both pairs lets
// one helper serve either kind.
void setColours(QWidget* w, const QColor& text, const QColor& back)
{
    QPalette p = w->palette();
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text})
        p.setColor(r, text);
    for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base})
        p.setColor(r, back);
    w->setPalette(p);
    // Without this a plain child widget such as a label would not paint its background colour.
    w->setAutoFillBackground(true);
}

QLabel* label(QWidget* parent, const char* name, const char* text, int l, int t, int w, int h)
{
    return place(new QLabel(QString::fromUtf8(text), parent), name, l, t, w, h);
}

// A null picture name leaves the box without a picture, as the result panel needs.
PictureBox* pictureBox(QWidget* parent, const char* name, const char* picture, int l, int t, int w, int h)
{
    auto* p = place(new PictureBox(parent), name, l, t, w, h);
    if (picture)
        p->setPicture(carriedPicture(QString::fromLatin1(picture)));
    return p;
}

SuperButton* superButton(QWidget* parent, const char* name, const char* caption, int l, int t, int w, int h)
{
    return place(new SuperButton(QString::fromUtf8(caption), parent), name, l, t, w, h);
}

// The name is a stem for four pictures, one for each state: "close" loads close0.jpg to
// close3.jpg.
GraphicButton* graphicButton(QWidget* parent, const char* name, const char* pictures, int l, int t, int w, int h)
{
    auto* b = place(new GraphicButton(parent), name, l, t, w, h);
    std::array<QByteArray, 4> states;
    for (int i = 0; i < 4; ++i)
        states[size_t(i)] = carriedPicture(QStringLiteral("%1%2.jpg").arg(QLatin1String(pictures)).arg(i));
    b->setPictures(states);
    return b;
}

// The template itself stays hidden. BuildModuleGrid copies it for each grid line and counts the
// offsets from its position, so both templates must start at the frame's top left corner.
ShapeBox* lineTemplate(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* s = place(new ShapeBox(parent), name, l, t, w, h);
    s->setLineColour(QColor(0, 255, 255));
    s->hide();
    return s;
}

DrawingBoard* drawingBoard(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* b = place(new DrawingBoard(parent), name, l, t, w, h);
    b->setBackground(Qt::white);
    b->clear(0, 0, w, h);
    b->hide();
    return b;
}

platform::CommonDialog dialog(platform::DialogKind kind, const char* title, const char* filter,
                              const char* fileName = "", const char* extension = "")
{
    platform::CommonDialog d;
    d.kind = kind;
    d.title = platform::fromUnicode(QString::fromUtf8(title));
    d.filter = platform::fromUnicode(QString::fromUtf8(filter));
    d.fileName = platform::fromUnicode(QString::fromUtf8(fileName));
    d.defaultExtension = platform::fromUnicode(QString::fromUtf8(extension));
    return d;
}

} // namespace

// The order of creation is also the stacking order, as later siblings lie above earlier ones: the
// board 画板1 covers the frame, and the panel 图片框4 covers both.
PixelWindow::PixelWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Tessaron2.0"));
    setWindowIcon(pixelIcon());
    setFixedSize(750, 725);
    move(50, 50);
    setFont(platform::songtiFont(12));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    skin_ = QPixmap::fromImage(platform::readImage(carriedPicture(QStringLiteral("skin.jpg"))));

    图形按钮2 = graphicButton(this, "图形按钮2", "minimise", 667, 0, 28, 21);
    图形按钮1 = graphicButton(this, "图形按钮1", "close", 695, 0, 49, 21);
    超级按钮1 = superButton(this, "超级按钮1", "导入", 17, 37, 40, 24);
    编辑框1 = place(new SpinEdit(this), "编辑框1", 81, 38, 33, 22);
    编辑框1->setIntegerInput(2);
    // OnPixelWindowCreated applies this first count before the window is shown.
    编辑框1->setText(QStringLiteral("25"));
    setColours(编辑框1, Qt::white, QColor(192, 192, 192));
    超级按钮3 = superButton(this, "超级按钮3", "SVG", 153, 37, 37, 24);
    // The place (20, 65) is repeated in captureRect, which adds it to the window's position, so
    // the two must change together. The size of 125 is only a start: applying the count 25 makes
    // the frame 250 x 250.
    图片框1 = pictureBox(this, "图片框1", "sample.jpg", 20, 65, 125, 125);
    画板1 = drawingBoard(this, "画板1", 20, 65, 272, 272);
    外形框2 = lineTemplate(this, "外形框2", 20, 65, 125, 1);
    外形框1 = lineTemplate(this, "外形框1", 20, 65, 1, 125);
    画板2 = drawingBoard(this, "画板2", 685, 486, 25, 25);

    // The result panel covers the whole working area, the top row included.
    图片框4 = pictureBox(this, "图片框4", nullptr, 6, 36, 737, 682);
    setColours(图片框4, Qt::black, QColor(192, 192, 192));
    // The panel's visibility is also a state: OnPixelPictureDropped ignores drops while it is
    // open. The controls below are its children and so appear and vanish with it.
    图片框4->hide();
    标签2 = label(图片框4, "标签2", " 二维码数据信息：", 66, 106, 100, 16);
    setColours(标签2, QColor(128, 128, 128), QColor(236, 236, 236));
    编辑框2 = place(new DataEdit(图片框4), "编辑框2", 66, 122, 613, 56);
    // Read-only for the user; DecodeAndCropSource fills it from the program.
    编辑框2->setReadOnly(true);
    编辑框2->setFrameShape(QFrame::NoFrame);
    setColours(编辑框2, QColor(128, 128, 255), QColor(236, 236, 236));
    标签1 = label(图片框4, "标签1", "SVG 格式用 CDR 或 AI直接打开即可，是矢量图。", 141, 200, 464, 19);
    QFont bold = platform::songtiFont(16);
    bold.setBold(true);
    标签1->setFont(bold);
    setColours(标签1, Qt::white, QColor(192, 192, 192));
    单选框直 = place(new QRadioButton(QStringLiteral("直角"), 图片框4), "单选框直", 251, 237, 56, 24);
    单选框圆 = place(new QRadioButton(QStringLiteral("圆角"), 图片框4), "单选框圆", 427, 237, 56, 24);
    单选框直->setChecked(true);  // the two share their parent, so they form one group
    图片框5 = pictureBox(图片框4, "图片框5", "square.jpg", 219, 269, 120, 120);
    图片框6 = pictureBox(图片框4, "图片框6", "round.jpg", 395, 269, 120, 120);
    超级按钮12 = superButton(图片框4, "超级按钮12", "取消", 219, 408, 120, 32);
    超级按钮11 = superButton(图片框4, "超级按钮11", "确定导出", 395, 408, 120, 32);

    // A drop or a screen capture sets the interval to 200, and OnLocateTimer sets it to 0 before
    // it searches, so each intake leads to one search.
    时钟1 = new platform::Timer(图片框4);
    时钟1->setObjectName(QStringLiteral("时钟1"));
    拖放对象1 = new platform::DropTarget(图片框4);
    拖放对象1->setObjectName(QStringLiteral("拖放对象1"));

    using platform::DialogKind;
    通用对话框1 = dialog(DialogKind::Open, "选择要打开的 JPG 文件", "*.jpg *.bmp|*.jpg;*.bmp");
    // The file name given here is replaced before each run, when ExportSvg derives one from the
    // current picture's path.
    通用对话框3 = dialog(DialogKind::Save, "保存文件", "*.svg|*.svg", "Vembrix二维码图片转换", "*.svg");
    通用对话框2 = dialog(DialogKind::Save, "保存文件", "*.bmp|*.bmp", "Vembrix二维码图片转换", "*.bmp");

    // Events and their handlers.
    connect(图形按钮2, &QAbstractButton::clicked, this, [this] { OnMinimizeClick(*this); });
    connect(图形按钮1, &QAbstractButton::clicked, this, [this] { OnPixelExitClick(*this); });
    // Leaving the box applies what was typed. AutoLocate blocks the box's signals while it
    // disables the box, so that its own loss of focus does not come through here.
    connect(编辑框1, &SpinEdit::lostFocus, this, [this] { OnModuleCountLostFocus(*this); });
    编辑框1->onKeyDown = [this](int key, int modifiers) { OnModuleCountKeyDown(*this, key, modifiers); };
    connect(编辑框1, &SpinEdit::spun, this, [this](int step) { OnModuleCountSpin(*this, step); });
    connect(编辑框1, &SpinEdit::doubleClicked, this, [this] { AutoLocate(*this); });
    编辑框2->onKeyDown = [this](int key, int modifiers) {
        OnDecodedTextKeyDown(*this, key, modifiers);
        return true;  // the key goes on to the box
    };
    connect(超级按钮1, &QAbstractButton::clicked, this, [this] { OnImportClick(*this); });
    // The import button has two uses: a click opens the file dialog, while releasing the right
    // button over it captures the whole screen.
    connect(超级按钮1, &SuperButton::rightButtonReleased, this,
            [this](int x, int y, int keys) { ImportSourceFromScreen(*this, x, y, keys); });
    connect(超级按钮3, &QAbstractButton::clicked, this, [this] { ConvertAndCheck(*this); });
    connect(超级按钮12, &QAbstractButton::clicked, this, [this] { OnCancelResultClick(*this); });
    connect(超级按钮11, &QAbstractButton::clicked, this, [this] { ExportSvg(*this); });
    connect(拖放对象1, &platform::DropTarget::filesDropped, this,
            [this](const GbkText& names) { OnPixelPictureDropped(*this, names); });
    connect(时钟1, &platform::Timer::tick, this, [this] { OnLocateTimer(*this); });
}

// The child controls are destroyed by the QWidget base after this body, when the members of this
// class are already gone, so a late signal must not reach a handler. Disconnecting works because
// every connection above names this window as its receiver.
PixelWindow::~PixelWindow()
{
    // Closing moves the focus out of 编辑框1: no handler runs on a window that is going.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // The key callbacks are plain function members that disconnect() does not touch, so they are
    // cleared by hand.
    编辑框1->onKeyDown = nullptr;
    编辑框2->onKeyDown = nullptr;
}

void PixelWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, skin_);
}

// windowHandle() is null until the window has a native window, hence the test before the move.
void PixelWindow::mousePressEvent(QMouseEvent* e)
{
    // Without a title bar, the window is moved by its own surface.
    if (e->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(e);
}

// RunPixelProgram waits for closed() to leave its loop and release the globals. The close button
// does not come this way: OnPixelExitClick ends the process directly.
void PixelWindow::closeEvent(QCloseEvent* e)
{
    e->accept();
    emit closed();
}

} // namespace tessaron::pixel
