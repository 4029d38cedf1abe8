#pragma once
// Common open and save dialogs. Filters use the Windows form
// "description|pattern|description|pattern" with patterns separated by ';'.
// A test hook answers without showing anything.
#include "text.h"

#include <functional>
#include <optional>

namespace platform {

enum class DialogKind { Open, Save };

struct FileDialogCall {
    DialogKind kind = DialogKind::Open;
    QString filter;
    QString fileName;  // the proposed name
    QString title;     // empty: the system's own caption
    QString defaultExtension;  // "*.svg": added to a name chosen without one
};

// Returns the chosen host file name, or nullopt for a cancelled dialog.
using FileDialogHook = std::function<std::optional<QString>(const FileDialogCall&)>;
void setFileDialogHook(FileDialogHook hook);

// Runs the dialog; true when the user chose a file, whose name then replaces fileName.
// With TESSARON_DIALOG_ANSWER set (a host file name, or empty for cancel) no
// dialog is shown either, so that child processes can be driven by tests.
bool runFileDialog(DialogKind kind, const GbkText& filter, GbkText& fileName, const GbkText& title = {},
                   const GbkText& defaultExtension = {});

// The Qt form of a Windows filter: "desc (pattern pattern);;..."
QString qtFilter(const QString& windowsFilter);

} // namespace platform

namespace platform {

// A common dialog control: its kind, title, filter, file name and default
// extension properties.
struct CommonDialog {
    DialogKind kind = DialogKind::Open;
    GbkText filter;
    GbkText fileName;
    GbkText title;
    GbkText defaultExtension;
    bool run() { return runFileDialog(kind, filter, fileName, title, defaultExtension); }
};

} // namespace platform
