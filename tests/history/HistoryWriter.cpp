// SPDX-License-Identifier: MIT
#include "history/HistoryFile.h"
#include "ini/IniFile.h"

#include <QCoreApplication>

// Records queries the way one Nimbrel window does, for the tests that run two
// of these at once against one History.ini or kill one.
//   history_writer <file> <prefix> <rounds>
// Each round records the query <prefix><round> and rewrites the file, and
// waits until the write is stored, as a user's next lookup would come later.
// Exit status 0 when done, 1 when a write was not stored, 2 on a usage
// error.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool isNumber = false;
    const int rounds = args.size() == 4 ? args[3].toInt(&isNumber) : 0;
    if (!isNumber)
        return 2;
    IniFile ini;
    ini.setFileName(args[1]);
    for (int round = 0; round < rounds; ++round) {
        recordQueryInHistoryFile(ini, args[2] + QString::number(round));
        if (!ini.flush(std::chrono::seconds(60)))
            return 1;
    }
    return 0;
}
