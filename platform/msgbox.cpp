#include "msgbox.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>

namespace platform {
namespace {

MessageBoxHook& hookSlot()
{
    static MessageBoxHook hook;
    return hook;
}

int firstButton(int flags)
{
    switch (flags & 0xF) {
    case 1: return IDOK;        // OK, Cancel
    case 3: case 4: return IDYES;  // Yes, No (, Cancel)
    case 5: return 4;           // Retry, Cancel
    default: return IDOK;
    }
}

int answerFromEnvironment(int flags)
{
    const QByteArray a = qgetenv("TESSARON_MSGBOX_ANSWER").toLower();
    if (a == "ok") return IDOK;
    if (a == "yes") return IDYES;
    if (a == "no") return IDNO;
    if (a == "cancel") return IDCANCEL;
    return firstButton(flags);
}

int showReal(const MessageBoxCall& c)
{
    if (!qApp)
        return firstButton(c.flags);
    QMessageBox box;
    box.setText(c.text);
    box.setWindowTitle(c.title);
    switch (c.flags & 0xF0) {
    case 16: box.setIcon(QMessageBox::Critical); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case 48: box.setIcon(QMessageBox::Warning); break;
    case 64: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton b; int id; };
    std::vector<B> buttons;
    switch (c.flags & 0xF) {
    case 1: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case 3: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case 4: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    for (const B& b : buttons)
        box.addButton(b.b);
    box.setDefaultButton(buttons.front().b);
    const int r = box.exec();
    for (const B& b : buttons)
        if (r == b.b)
            return b.id;
    return buttons.size() > 1 ? IDCANCEL : IDOK;
}

} // namespace

void setMessageBoxHook(MessageBoxHook hook)
{
    hookSlot() = std::move(hook);
}

int messageBox(const GbkText& text, int flags, const GbkText& title)
{
    const MessageBoxCall call{toUnicode(text), flags, toUnicode(title)};
    if (hookSlot())
        return hookSlot()(call);
    const QString log = qEnvironmentVariable("TESSARON_MSGBOX_LOG");
    if (!log.isEmpty()) {
        QFile f(log);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            const QJsonObject o{{"text", call.text}, {"flags", call.flags}, {"title", call.title}};
            f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        }
        return answerFromEnvironment(flags);
    }
    return showReal(call);
}

} // namespace platform
