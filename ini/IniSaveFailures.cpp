// SPDX-License-Identifier: MIT
#include "ini/IniSaveFailures.h"

Q_GLOBAL_STATIC(IniSaveFailures, saveFailures)

IniSaveFailures* IniSaveFailures::instance()
{
    return saveFailures();
}

QString IniSaveFailures::message(const QString& name, const QString& reason)
{
    return tr("%1 could not be saved: %2").arg(name, reason);
}
