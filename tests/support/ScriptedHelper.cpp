// SPDX-License-Identifier: MIT
#include "ScriptedHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Steers the helper through files in one temporary folder: the script, whose path is its argument,
// and hold files, which signal by existing. The script starts out empty, so a test need not write
// one.
ScriptedHelper::ScriptedHelper()
{
    write(QString());
}

QString ScriptedHelper::program() const
{
    return QStringLiteral(NIMBREL_SCRIPTED_HELPER);
}

QStringList ScriptedHelper::arguments() const
{
    return {path(QStringLiteral("script"))};
}

void ScriptedHelper::write(const QString& script) const
{
    // Replaced whole, so a helper reading it meanwhile sees the old or the
    // new script, never a mix.
    QSaveFile file(path(QStringLiteral("script")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(script.toUtf8());
        file.commit();
    }
}

qint64 ScriptedHelper::describedPid(const QString& file)
{
    QFile described(file);
    if (!described.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray first = described.readLine().trimmed();
    // "pid 4711" gives 4711; a file that exists but is still empty gives -1, like a missing one.
    return first.startsWith("pid ") ? first.mid(4).toLongLong() : -1;
}

bool ScriptedHelper::isHolding(const QString& holdFile) const
{
    return QFileInfo::exists(path(holdFile) + QStringLiteral(".held"));
}

void ScriptedHelper::release(const QString& holdFile) const
{
    // Opening for writing creates the file, which is all the helper waits for.
    QFile file(path(holdFile));
    if (file.open(QIODevice::WriteOnly))
        file.close();
}
