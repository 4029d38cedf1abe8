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
    switch (flags & MessageButtons) {
    case MessageYesNoCancel:
    case MessageYesNo: return IDYES;
    case MessageRetryCancel: return 4;  // IDRETRY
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
    switch (c.flags & MessageIcons) {
    case MessageIconError: box.setIcon(QMessageBox::Critical); break;
    case MessageIconQuestion: box.setIcon(QMessageBox::Question); break;
    case MessageIconWarning: box.setIcon(QMessageBox::Warning); break;
    case MessageIconInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton b; int id; };
    std::vector<B> buttons;
    switch (c.flags & MessageButtons) {
    case MessageOkCancel: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MessageYesNoCancel:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MessageYesNo: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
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

int showTip(const GbkText& text, int flags)
{
    return messageBox(text, flags, fromUnicode(QStringLiteral("提示")));
}

} // namespace platform
