// SPDX-License-Identifier: MIT
#include "ProcessProbe.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

// Looks at processes from outside: runs getent to its end for its answer, and scans /proc for the
// helpers whose parent is this process.
GetentOutput runGetent(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("getent"), args);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)};
}

LookupHelpers findLookupHelpers()
{
    LookupHelpers found;
    const QByteArray self = QByteArray::number(getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may end between the listing and this open; it is then skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the name may hold blanks, so read after
        // its closing parenthesis. The kernel cuts comm to 15 characters.
        const QByteArray line = stat.readAll();
        // In "42 (nimbrel-resolve) S 7 ...", the 2 skips the parenthesis and the blank, which
        // leaves S as field 0 and the parent 7 as field 1.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (!line.contains("(nimbrel-resolve") || fields.value(1) != self)
            continue;
        found.unreaped.insert(pid.toInt());
        // Z marks a zombie, which still counts as unreaped.
        if (fields.value(0) != "Z")
            ++found.alive;
    }
    return found;
}
