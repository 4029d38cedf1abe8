#include "dialogs.h"
#include "paths.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace platform {
namespace {
FileDialogHook& hookSlot()
{
    static FileDialogHook hook;
    return hook;
}
} // namespace

void setFileDialogHook(FileDialogHook hook)
{
    hookSlot() = std::move(hook);
}

QString qtFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

bool runFileDialog(DialogKind kind, const GbkText& filter, GbkText& fileName)
{
    const FileDialogCall call{kind, toUnicode(filter), toUnicode(fileName)};
    std::optional<QString> chosen;
    if (hookSlot()) {
        chosen = hookSlot()(call);
    } else if (qEnvironmentVariableIsSet("TESSARON_DIALOG_ANSWER")) {
        const QString a = qEnvironmentVariable("TESSARON_DIALOG_ANSWER");
        if (!a.isEmpty())
            chosen = a;
    } else {
        const QString f = qtFilter(call.filter);
        // A proposed program path ("C:\...") opens where that drive lies.
        const QString host = hostPath(fileName);
        const QString proposed = host.isEmpty() ? call.fileName : host;
        const QString name = kind == DialogKind::Open
            ? QFileDialog::getOpenFileName(nullptr, QString(), proposed, f)
            : QFileDialog::getSaveFileName(nullptr, QString(), proposed, f);
        if (!name.isEmpty())
            chosen = name;
    }
    if (!chosen || chosen->isEmpty())
        return false;
    fileName = hostNameText(*chosen);
    return true;
}

} // namespace platform
