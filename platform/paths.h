#pragma once
// Paths of the program are Windows paths ("C:\Program Files\..."). Drive X: maps
// to <prefix>/drive_x, where the prefix is $TESSARON_PREFIX, else
// $XDG_DATA_HOME/tessaron (~/.local/share/tessaron). Paths that are not drive
// paths (those chosen in dialogs or dropped) are host paths and stay as they are.
#include "text.h"

namespace platform {

// The prefix folder; created on first use where it can be.
QString prefixDir();

// Host file name for a program path (GBK). On Windows the mapping is the identity.
// A text that is not code page 936, and "X:\" and "X:\nul" of a drive whose
// folder is missing, map to the empty name, which names no file.
QString hostPath(const GbkText& path);

// The program's text of a host file name, as the dialogs and drops give it. A
// character that code page 936 cannot hold becomes the byte 0xFF, which no code
// page 936 text holds: the name can still be shown, but it names no file.
GbkText hostNameText(const QString& hostFile);

// Program path (GBK) for a host path; drive folders of the prefix map back to "X:\...".
GbkText programPath(const QString& hostFile);

// The folder the running program keeps its short-lived files in: its own
// folder where a file can be made there and its name is a code page 936 text,
// else <prefix>/run, made on first use.
// runFolderFor is the same choice for a given program folder.
QString runFolder();
QString runFolderFor(const QString& programFolder);
// The path of a file of that name in the run folder.
GbkText inRunFolder(const GbkText& name);

} // namespace platform
