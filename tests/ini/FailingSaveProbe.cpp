// SPDX-License-Identifier: MIT
// Saves one of the program's files while every write that grows a file past
// a few bytes fails (RLIMIT_FSIZE: write() then fails with EFBIG, as it
// fails with ENOSPC on a full disk), and prints what the user is told.
//   ini_failing_save_probe history|menu|settings <file> [unlimited]
// (settings: the file is found through XDG_CONFIG_HOME.) With "unlimited"
// writes may grow the file: the failure comes from elsewhere (a fault
// injected by strace, a read-only file, a file that would grow too large).
// Exit status 0 when the failure was told, 1 when the save claimed success,
// 2 on a usage error.

#include "history/HistoryFile.h"
#include "ini/IniFile.h"
#include "ini/IniSaveFailures.h"
#include "settings/IpVersionSetting.h"
#include "tools_menu/MenuConfig.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>

namespace {

QString saveHistory(const QString& path)
{
    QString told;
    QObject::connect(
        IniSaveFailures::instance(), &IniSaveFailures::saveFailed, IniSaveFailures::instance(),
        [&told](const QString& failed, const QString& reason) {
            told = IniSaveFailures::message(QFileInfo(failed).fileName(), reason);
        },
        Qt::DirectConnection);
    IniFile ini;
    ini.setFileName(path);
    recordQueryInHistoryFile(ini, QStringLiteral("a-query-longer-than-the-limit.example"));
    ini.flush(std::chrono::seconds(30));
    return told;
}

QString saveMenu(const QString& path)
{
    IniFile ini;
    ini.setFileName(path);
    const QString reason =
        writeMenuConf(ini, readMenuConfForCustomize(ini),
                      {{QStringLiteral("Ping"), QStringLiteral("ping"), QStringLiteral("%val")}});
    return reason.isEmpty() ? QString()
                            : IniSaveFailures::message(QStringLiteral("MenuConf.ini"), reason);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool unlimited = args.size() == 4 && args[3] == QLatin1String("unlimited");
    if (args.size() != 3 && !unlimited)
        return 2;
    // The signal would end the process; the failed write is what counts.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {8, 8};
    if (!unlimited && ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;

    QString told;
    if (args[1] == QLatin1String("history"))
        told = saveHistory(args[2]);
    else if (args[1] == QLatin1String("menu"))
        told = saveMenu(args[2]);
    else if (args[1] == QLatin1String("settings"))
        told = writeIpVersionSetting(1);
    else
        return 2;
    std::printf("%s\n", qPrintable(told));
    return told.isEmpty() ? 1 : 0;
}
