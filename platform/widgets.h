#pragma once
// Small controls the windows need beyond Qt's own: a picture box, a spin
// control, a data edit box with Windows key codes, a balloon tip, graphic and
// super buttons, an edit box with spin buttons, a drawing board, a shape box
// and a timer.
#include "text.h"

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

namespace platform {

// The windows' font "宋体" (SimSun) in the GB2312 character set, pixelHeight
// pixels high; where it is missing, a font that holds the Simplified Chinese
// characters stands in for it.
QFont songtiFont(int pixelHeight);

// Names a control as the program names it (its Qt object name) and places it
// in its parent's client area.
template <typename W>
W* place(W* w, const char* name, int left, int top, int width, int height)
{
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(left, top, width, height);
    return w;
}

// Shows a picture given as file bytes, scaled to the box; empty bytes clear it.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    void setPicture(const QByteArray& bytes);
    const QByteArray& picture() const { return bytes_; }
    bool hasPicture() const { return !bytes_.isEmpty(); }
signals:
    // Left button released, at (x, y) with the key state.
    void leftButtonReleased(int x, int y, int keyState);
protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
private:
    QByteArray bytes_;
};

// Two buttons side by side: the left one presses down (-1), the right one up
// (1); stacked, the upper one is up.
class SpinControl : public QWidget {
    Q_OBJECT
public:
    explicit SpinControl(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);
signals:
    void pressed(int direction);
};

// Windows virtual-key code of a Qt key (0 when none), the keys of the numeric
// keypad told apart by the keypad modifier; and the modifier state: 1 Ctrl,
// 2 Shift, 4 Alt, summed.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int modifierState(Qt::KeyboardModifiers m);

// An edit box's lost-focus event: raised when the focus leaves, or, when that
// happens in a held wait, once the wait has ended and only if the focus is
// still away; once however often it left meanwhile. A menu or list opening
// over the window raises none.
class HeldLostFocus {
public:
    void raise(QWidget* control, QFocusEvent* e, std::function<void()> lostFocus);
private:
    bool held_ = false;
};

// A several-line edit box with a limit on typed input (GBK bytes) and a key-down
// event carrying Windows key codes; a handler that returns false swallows the key.
class DataEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DataEdit(QWidget* parent = nullptr);
    void setTextLimit(int bytes) { limit_ = bytes; }
    int textLimit() const { return limit_; }
    std::function<bool(int keyCode, int modifiers)> onKeyDown;

    // The content as the program holds it: GBK, line breaks as CR LF; a text
    // the program set comes back byte for byte while the box still shows it.
    GbkText gbkText() const;
    void setGbkText(const GbkText& text);
signals:
    void lostFocus();
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
private:
    GbkText documentText() const;  // the content, line breaks as CR LF
    bool roomFor(const QString& insert) const;
    QString fitting(const QString& insert) const;
    int limit_ = 0;
    HeldLostFocus lostFocus_;
    GbkText setText_;   // the text the program set last
    QString setPlain_;  // and the box's content it became
};

// A balloon tip pointing at a screen point.
class BalloonTip : public QObject {
    Q_OBJECT
public:
    explicit BalloonTip(QWidget* parent);
    // Pops the hint up pointing at screen point (x, y).
    void popUp(int x, int y, const GbkText& text, int style, bool closeButton);
    struct Shown { QPoint at; QString text; int style = 0; bool closeButton = false; };
    int timesShown() const { return count_; }
    const Shown& lastShown() const { return last_; }
private:
    QWidget* parent_;
    Shown last_;
    int count_ = 0;
};

// A button drawn by four state pictures given as file bytes: normal, hot
// (under the mouse), pressed and disabled.
class GraphicButton : public QAbstractButton {
    Q_OBJECT
public:
    enum State { Normal, Hot, Pressed, Disabled };
    explicit GraphicButton(QWidget* parent = nullptr);
    void setPictures(const std::array<QByteArray, 4>& pictures);
    const QPixmap& picture(State s) const { return pictures_[s]; }
    State state() const;
protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
private:
    std::array<QPixmap, 4> pictures_;
};

// A push button that also tells when the right mouse button is released over
// it, at (x, y) with the key state.
class SuperButton : public QPushButton {
    Q_OBJECT
public:
    explicit SuperButton(const QString& caption, QWidget* parent = nullptr);
signals:
    void rightButtonReleased(int x, int y, int keyState);
protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A one-line edit box with spin buttons that the program handles: pressing one
// raises spun(1) or spun(-1) and changes nothing by itself. Its key-down event
// carries Windows key codes and never swallows the key.
class SpinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);
    std::function<void(int keyCode, int modifiers)> onKeyDown;
    SpinControl* spinButtons() const { return spin_; }
    GbkText gbkText() const { return fromUnicode(text()); }
    void setGbkText(const GbkText& t) { setText(toUnicode(t)); }
    // Takes integer text only ("-" and digits), at most maxChars characters.
    void setIntegerInput(int maxChars);
signals:
    void spun(int step);
    void lostFocus();
    void doubleClicked(int x, int y, int keyState);
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
private:
    SpinControl* spin_;
    HeldLostFocus lostFocus_;
};

// Colour values as the drawing board gives them: red in the lowest byte, then
// green, then blue (0x00BBGGRR).
quint32 colourValue(QRgb rgb);
QRgb rgbOf(quint32 colourValue);

// A drawing board: a picture at least as large as the board, on its
// background colour. Pictures, points and clearing go into that picture; it
// is read by pixel, and the part the board covers is taken as picture bytes
// without loss.
class DrawingBoard : public QWidget {
    Q_OBJECT
public:
    explicit DrawingBoard(QWidget* parent = nullptr);
    void setBackground(const QColor& c);
    // Fills the rectangle with the background colour.
    void clear(int x, int y, int width, int height);
    // Draws a picture given as file bytes from the top-left corner; the rest
    // is background. A picture larger than the board is kept whole.
    void setPicture(const QByteArray& bytes);
    // The colour value at (x, y); 0xFFFFFFFF outside the picture.
    quint32 pixel(int x, int y) const;
    void drawPoint(int x, int y, quint32 colourValue);
    QByteArray pictureBytes() const;  // BMP, the board's size
    const QImage& canvas() const;
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    QImage& sized() const;  // the picture, made to the board's size
    mutable QImage canvas_;
    QColor background_ = Qt::white;
};

// A shape box drawn as a line: its whole area in its line colour.
class ShapeBox : public QWidget {
    Q_OBJECT
public:
    explicit ShapeBox(QWidget* parent = nullptr);
    void setLineColour(const QColor& c);
    QColor lineColour() const { return colour_; }
    // A new run-time control like this one (parent, place, size, colour,
    // visibility), lying just above it.
    ShapeBox* copy() const;
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    QColor colour_ = Qt::black;
};

// A timer control: ticks every interval milliseconds; interval 0 stops it.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    void setInterval(int ms);
    int interval() const { return interval_; }
    bool isActive() const { return timer_.isActive(); }
signals:
    void tick();
private:
    QTimer timer_;
    int interval_ = 0;
    bool tickHeld_ = false;
};

} // namespace platform
