/*
 * Looks up message text by resource number with a plain switch.
 */
#include "resources/StringTable.h"

QString LoadStringResource(int id)
{
    switch (id) {
    case IDS_SOCKETS_INIT_FAILED:
        return QStringLiteral("Windows sockets initialization failed.");
    default:
        return {};
    }
}
