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

bool runFileDialog(DialogKind kind, const GbkText& filter, GbkText& fileName, const GbkText& title,
                   const GbkText& defaultExtension)
{
    const FileDialogCall call{kind, toUnicode(filter), toUnicode(fileName), toUnicode(title),
                              toUnicode(defaultExtension)};
    std::optional<QString> chosen;
    if (hookSlot()) {
        chosen = hookSlot()(call);
    } else if (qEnvironmentVariableIsSet("TESSARON_DIALOG_ANSWER")) {
        const QString a = qEnvironmentVariable("TESSARON_DIALOG_ANSWER");
        if (!a.isEmpty())
            chosen = a;
    } else {
        // A proposed program path ("C:\...") opens where that drive lies.
        const QString host = hostPath(fileName);
        QFileDialog dialog(nullptr, call.title, host.isEmpty() ? call.fileName : host, qtFilter(call.filter));
        dialog.setAcceptMode(kind == DialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(kind == DialogKind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        QString suffix = call.defaultExtension;
        if (suffix.startsWith(QStringLiteral("*.")))
            suffix.remove(0, 2);
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    if (!chosen || chosen->isEmpty())
        return false;
    fileName = hostNameText(*chosen);
    return true;
}

} // namespace platform
