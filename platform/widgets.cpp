#include "widgets.h"
#include "heldwait.h"
#include "image.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace platform {

QFont songtiFont(int pixelHeight)
{
    auto font = [pixelHeight](const QStringList& families) {
        QFont f;
        f.setFamilies(families);
        f.setPixelSize(pixelHeight);
        f.setWeight(QFont::Normal);
        return f;
    };
    // Like 宋体, a stand-in should have Latin letters half as wide as its
    // Chinese characters, which is what the control sizes allow for.
    auto halfWidthLatin = [&font](const QString& family) {
        const QFontMetrics m(font({family}));
        return 2 * m.horizontalAdvance(u'0') == m.horizontalAdvance(QChar(0x6C49));
    };
    QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    std::stable_partition(chinese.begin(), chinese.end(), halfWidthLatin);
    return font(QStringList{QStringLiteral("宋体"), QStringLiteral("SimSun")} + chinese);
}

PictureBox::PictureBox(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);
}

void PictureBox::setPicture(const QByteArray& bytes)
{
    bytes_ = bytes;
    const QImage picture = bytes.isEmpty() ? QImage() : readImage(bytes);
    if (!picture.isNull())
        setPixmap(QPixmap::fromImage(picture));
    else
        clear();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        const int x = int(e->position().x()), y = int(e->position().y()), keys = modifierState(e->modifiers());
        raiseOutsideHeldWaits(this, [this, x, y, keys] { emit leftButtonReleased(x, y, keys); });
    }
    QLabel::mouseReleaseEvent(e);
}

SpinControl::SpinControl(QWidget* parent, Qt::Orientation orientation) : QWidget(parent)
{
    const bool stacked = orientation == Qt::Vertical;
    auto* layout = new QBoxLayout(stacked ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* down = new QToolButton(this);
    auto* up = new QToolButton(this);
    down->setObjectName(QStringLiteral("down"));
    up->setObjectName(QStringLiteral("up"));
    down->setArrowType(stacked ? Qt::DownArrow : Qt::LeftArrow);
    up->setArrowType(stacked ? Qt::UpArrow : Qt::RightArrow);
    for (QToolButton* b : {down, up}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    auto raisePressed = [this](int direction) {
        raiseOutsideHeldWaits(this, [this, direction] { emit pressed(direction); });
    };
    connect(down, &QToolButton::clicked, this, [raisePressed] { raisePressed(-1); });
    connect(up, &QToolButton::clicked, this, [raisePressed] { raisePressed(1); });
}

int virtualKeyCode(int k, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return 0x60 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return 0x6A;
        case Qt::Key_Plus: return 0x6B;
        case Qt::Key_Minus: return 0x6D;
        case Qt::Key_Period: return 0x6E;
        case Qt::Key_Slash: return 0x6F;
        default: break;
        }
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 0x70 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Plus: case Qt::Key_Equal: return 0xBB;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 0xBD;
    default: return 0;
    }
}

int modifierState(Qt::KeyboardModifiers m)
{
    return (m.testFlag(Qt::ControlModifier) ? 1 : 0) + (m.testFlag(Qt::ShiftModifier) ? 2 : 0)
           + (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

DataEdit::DataEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

GbkText DataEdit::gbkText() const
{
    // The document cannot tell CR LF from a lone LF or CR: while the content is
    // what the program set, its own bytes are the text.
    if (toPlainText() == setPlain_)
        return setText_;
    return documentText();
}

GbkText DataEdit::documentText() const
{
    QString t = toPlainText();
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return fromUnicode(t);
}

void DataEdit::setGbkText(const GbkText& text)
{
    QString t = toUnicode(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(t);
    setText_ = text;
    setPlain_ = toPlainText();
}

bool DataEdit::roomFor(const QString& insert) const
{
    if (limit_ <= 0)
        return true;
    // The selection gives its line breaks as separator characters.
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, u'\n');
    selected.replace(QChar::LineSeparator, u'\n');
    selected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QString ins = insert;
    ins.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // Measured as the text becomes once the user has changed it.
    const qsizetype now = documentText().size() - fromUnicode(selected).size();
    return now + fromUnicode(ins).size() <= limit_;
}

void DataEdit::keyPressEvent(QKeyEvent* e)
{
    if (onKeyDown && !onKeyDown(virtualKeyCode(e->key(), e->modifiers()), modifierState(e->modifiers()))) {
        e->accept();
        return;
    }
    QString insert = e->text();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        insert = QStringLiteral("\n");
    // What the box inserts for a key: printable text, a tab or a line break.
    const bool typing =
        !insert.isEmpty() && (insert[0].isPrint() || insert[0] == u'\t' || insert == QStringLiteral("\n"));
    if (typing && !roomFor(insert)) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void HeldLostFocus::raise(QWidget* control, QFocusEvent* e, std::function<void()> lostFocus)
{
    // A menu or list opening over the window does not take the caret away.
    if (e->reason() == Qt::PopupFocusReason || held_)
        return;
    // Held by a wait, the event is raised afterwards if the focus is still away.
    held_ = true;
    raiseOutsideHeldWaits(control, [this, control, lostFocus = std::move(lostFocus)] {
        held_ = false;
        if (!control->hasFocus())
            lostFocus();
    });
}

void DataEdit::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    lostFocus_.raise(this, e, [this] { emit lostFocus(); });
}

void DataEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText() || limit_ <= 0)
        return QPlainTextEdit::insertFromMimeData(source);
    // Paste as much as the limit leaves room for.
    const QString t = fitting(source->text());
    if (!t.isEmpty())
        insertPlainText(t);
}

QString DataEdit::fitting(const QString& insert) const
{
    if (roomFor(insert))
        return insert;
    // The room a start of the text takes grows with its length, so the longest
    // start that fits is found by halving, also for a huge paste.
    qsizetype fits = 0, tooLong = insert.size();
    while (tooLong - fits > 1) {
        const qsizetype mid = fits + (tooLong - fits) / 2;
        if (roomFor(insert.left(mid)))
            fits = mid;
        else
            tooLong = mid;
    }
    if (fits > 0 && insert[fits - 1].isHighSurrogate())
        --fits;
    return insert.left(fits);
}

void DataEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // What an input method commits is typed input: it keeps to the limit too.
    if (limit_ > 0 && !e->commitString().isEmpty()) {
        const QString fit = fitting(e->commitString());
        if (fit.size() != e->commitString().size()) {
            QInputMethodEvent cut(e->preeditString(), e->attributes());
            cut.setCommitString(fit, e->replacementStart(), e->replacementLength());
            QPlainTextEdit::inputMethodEvent(&cut);
            e->accept();
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(e);
}

BalloonTip::BalloonTip(QWidget* parent) : QObject(parent), parent_(parent) {}

void BalloonTip::popUp(int x, int y, const GbkText& text, int style, bool closeButton)
{
    last_ = Shown{QPoint(x, y), toUnicode(text), style, closeButton};
    ++count_;
    QToolTip::showText(last_.at, last_.text, parent_);
}

GraphicButton::GraphicButton(QWidget* parent) : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

void GraphicButton::setPictures(const std::array<QByteArray, 4>& pictures)
{
    for (size_t i = 0; i < pictures.size(); ++i)
        pictures_[i] = QPixmap::fromImage(readImage(pictures[i]));
    update();
}

GraphicButton::State GraphicButton::state() const
{
    if (!isEnabled())
        return Disabled;
    if (isDown())
        return Pressed;
    return underMouse() ? Hot : Normal;
}

void GraphicButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(rect(), pictures_[state()]);
}

void GraphicButton::enterEvent(QEnterEvent* e)
{
    QAbstractButton::enterEvent(e);
    update();
}

void GraphicButton::leaveEvent(QEvent* e)
{
    QAbstractButton::leaveEvent(e);
    update();
}

SuperButton::SuperButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void SuperButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton && rect().contains(e->position().toPoint()))
        emit rightButtonReleased(int(e->position().x()), int(e->position().y()), modifierState(e->modifiers()));
    QPushButton::mouseReleaseEvent(e);
}

SpinEdit::SpinEdit(QWidget* parent) : QLineEdit(parent), spin_(new SpinControl(this, Qt::Vertical))
{
    spin_->setObjectName(QStringLiteral("spinButtons"));
    spin_->setCursor(Qt::ArrowCursor);
    connect(spin_, &SpinControl::pressed, this, &SpinEdit::spun);
}

void SpinEdit::setIntegerInput(int maxChars)
{
    setMaxLength(maxChars);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this));
}

void SpinEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    const int w = qMax(9, height() * 3 / 5);
    spin_->setGeometry(width() - w, 0, w, height());
    setTextMargins(0, 0, w, 0);
}

void SpinEdit::keyPressEvent(QKeyEvent* e)
{
    if (onKeyDown)
        onKeyDown(virtualKeyCode(e->key(), e->modifiers()), modifierState(e->modifiers()));
    QLineEdit::keyPressEvent(e);
}

void SpinEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    lostFocus_.raise(this, e, [this] { emit lostFocus(); });
}

void SpinEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit doubleClicked(int(e->position().x()), int(e->position().y()), modifierState(e->modifiers()));
}

quint32 colourValue(QRgb rgb)
{
    return quint32(qRed(rgb)) | quint32(qGreen(rgb)) << 8 | quint32(qBlue(rgb)) << 16;
}

QRgb rgbOf(quint32 v)
{
    return qRgb(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF));
}

DrawingBoard::DrawingBoard(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingBoard::setBackground(const QColor& c)
{
    background_ = c;
}

QImage& DrawingBoard::sized() const
{
    // The picture is never smaller than the board: a larger board shows more
    // of what the picture holds, and any new area is background.
    if (canvas_.width() < width() || canvas_.height() < height()) {
        QImage grown(qMax(canvas_.width(), width()), qMax(canvas_.height(), height()), QImage::Format_RGB32);
        grown.fill(background_);
        if (!canvas_.isNull() && !grown.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, canvas_);
        }
        canvas_ = std::move(grown);
    }
    return canvas_;
}

const QImage& DrawingBoard::canvas() const
{
    return sized();
}

void DrawingBoard::clear(int x, int y, int width, int height)
{
    QImage& c = sized();
    if (!c.isNull()) {
        QPainter p(&c);
        p.fillRect(x, y, width, height, background_);
    }
    update();
}

void DrawingBoard::setPicture(const QByteArray& bytes)
{
    // The whole picture is kept, also where it reaches beyond the board for now.
    const QImage picture = readImage(bytes);
    canvas_ = QImage(qMax(width(), picture.width()), qMax(height(), picture.height()), QImage::Format_RGB32);
    canvas_.fill(background_);
    if (!picture.isNull() && !canvas_.isNull()) {
        QPainter p(&canvas_);
        p.drawImage(0, 0, picture);
    }
    update();
}

quint32 DrawingBoard::pixel(int x, int y) const
{
    const QImage& c = sized();
    return c.valid(x, y) ? colourValue(c.pixel(x, y)) : 0xFFFFFFFFu;
}

void DrawingBoard::drawPoint(int x, int y, quint32 value)
{
    QImage& c = sized();
    if (c.valid(x, y)) {
        c.setPixel(x, y, rgbOf(value));
        update(x, y, 1, 1);
    }
}

QByteArray DrawingBoard::pictureBytes() const
{
    ImageObject picture;
    picture.setImage(sized().copy(rect()));
    return picture.encode(ImageBmp);
}

void DrawingBoard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, sized());
}

ShapeBox::ShapeBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeBox::setLineColour(const QColor& c)
{
    colour_ = c;
    update();
}

ShapeBox* ShapeBox::copy() const
{
    auto* c = new ShapeBox(parentWidget());
    c->setGeometry(geometry());
    c->setLineColour(colour_);
    c->setVisible(isVisibleTo(parentWidget()));
    // Placed under this one, then this one under it: the copy lies just above.
    c->stackUnder(const_cast<ShapeBox*>(this));
    const_cast<ShapeBox*>(this)->stackUnder(c);
    return c;
}

void ShapeBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), colour_);
}

Timer::Timer(QObject* parent) : QObject(parent)
{
    // Ticks that fall inside a held wait come after it, as one tick.
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (tickHeld_)
            return;
        tickHeld_ = true;
        raiseOutsideHeldWaits(this, [this] {
            tickHeld_ = false;
            if (interval_ > 0)  // not stopped meanwhile
                emit tick();
        });
    });
}

void Timer::setInterval(int ms)
{
    interval_ = qMax(0, ms);
    if (interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

} // namespace platform
