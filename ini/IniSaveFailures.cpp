// SPDX-License-Identifier: MIT
#include "ini/IniSaveFailures.h"

IniSaveFailures* IniSaveFailures::instance()
{
    // A function's static rather than Q_GLOBAL_STATIC, whose fences
    // ThreadSanitizer cannot follow.
    static IniSaveFailures failures;
    return &failures;
}

QString IniSaveFailures::message(const QString& name, const QString& reason)
{
    return tr("%1 could not be saved: %2").arg(name, reason);
}
