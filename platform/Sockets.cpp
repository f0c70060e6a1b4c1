/*
 * Does no work and reports success to the caller unconditionally.
 */
#include "platform/Sockets.h"

bool AfxSocketInit()
{
    return true;
}
