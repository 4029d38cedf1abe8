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
QString hostPath(const GbkText& path);

// Program path (GBK) for a host path; drive folders of the prefix map back to "X:\...".
GbkText programPath(const QString& hostFile);

// The folder the running program keeps its short-lived files in: its own
// folder where a file can be made there, else <prefix>/run, made on first use.
// runFolderFor is the same choice for a given program folder.
QString runFolder();
QString runFolderFor(const QString& programFolder);
// The path of a file of that name in the run folder.
GbkText inRunFolder(const GbkText& name);

} // namespace platform
