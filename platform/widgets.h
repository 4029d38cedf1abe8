#pragma once
// Small controls the windows need beyond Qt's own: a picture box, a spin
// control, a data edit box with Windows key codes, and a balloon tip.
#include "text.h"

#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPoint>
#include <QWidget>
#include <functional>

namespace platform {

// The windows' font "宋体" (SimSun) in the GB2312 character set, pixelHeight
// pixels high; where it is missing, a font that holds the Simplified Chinese
// characters stands in for it.
QFont songtiFont(int pixelHeight);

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

// Two buttons side by side: the left one presses down (-1), the right one up (1).
class SpinControl : public QWidget {
    Q_OBJECT
public:
    explicit SpinControl(QWidget* parent = nullptr);
signals:
    void pressed(int direction);
};

// Windows virtual-key code of a Qt key (0 when none), and the modifier state:
// 1 Ctrl, 2 Shift, 4 Alt, summed.
int virtualKeyCode(int qtKey);
int modifierState(Qt::KeyboardModifiers m);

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
    bool lostFocusHeld_ = false;  // a lost-focus event waits for a held wait's end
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

} // namespace platform
