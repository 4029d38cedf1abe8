#include "widgets.h"
#include "heldwait.h"
#include "image.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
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

SpinControl::SpinControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* down = new QToolButton(this);
    auto* up = new QToolButton(this);
    down->setObjectName(QStringLiteral("down"));
    up->setObjectName(QStringLiteral("up"));
    down->setArrowType(Qt::LeftArrow);
    up->setArrowType(Qt::RightArrow);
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

int virtualKeyCode(int k)
{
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
    if (onKeyDown && !onKeyDown(virtualKeyCode(e->key()), modifierState(e->modifiers()))) {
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

void DataEdit::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    // A menu or list opening over the window does not take the caret away.
    if (e->reason() == Qt::PopupFocusReason || lostFocusHeld_)
        return;
    // Held by a wait, the event is raised afterwards if the focus is still away.
    lostFocusHeld_ = true;
    raiseOutsideHeldWaits(this, [this] {
        lostFocusHeld_ = false;
        if (!hasFocus())
            emit lostFocus();
    });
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

} // namespace platform
