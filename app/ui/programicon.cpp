/*
 * Loads the program's icon from the resources built into it, registering them on first use.
 */
#include "programicon.h"

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initIconResource()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(icon);
        return true;
    }();
    Q_UNUSED(done);
}

namespace tessaron {

QIcon programIcon()
{
    initIconResource();
    return QIcon(QStringLiteral(":/icon/tessaron.png"));
}

} // namespace tessaron
