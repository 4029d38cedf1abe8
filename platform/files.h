#pragma once
// Files and folders, by program path (see paths.h).
#include "text.h"

namespace platform {

bool pathExists(const GbkText& path);
bool createFolder(const GbkText& path);                       // one level
bool writeFile(const GbkText& path, const QByteArray& bytes);  // create or replace
QByteArray readFile(const GbkText& path);                      // empty on failure
// At most maxBytes of a regular file (empty for anything else, which could block).
QByteArray readFile(const GbkText& path, qint64 maxBytes);
bool deleteFile(const GbkText& path);
qint64 fileSize(const GbkText& path);                          // -1 when it cannot be read

} // namespace platform
