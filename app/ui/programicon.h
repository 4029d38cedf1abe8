#pragma once
// The program's icon, carried as a resource.
#include <QIcon>

namespace tessaron {

QIcon programIcon();

} // namespace tessaron
