#include "history/HistoryFile.h"
#include "ini/CIniFile.h"

#include <QCoreApplication>

// Records queries the way one Nimbrel window does, for the test that runs two
// of these at once against one History.ini.
//   history_writer <file> <prefix> <rounds>
// Each round records the query <prefix><round> and rewrites the file. Exit
// status 0 when done, 2 on a usage error.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool isNumber = false;
    const int rounds = args.size() == 4 ? args[3].toInt(&isNumber) : 0;
    if (!isNumber)
        return 2;
    CIniFile ini;
    ini.SetFileName(args[1]);
    QStringList history;
    for (int round = 0; round < rounds; ++round) {
        PromoteQuery(history, args[2] + QString::number(round));
        WriteHistoryFile(ini, history);
    }
    return 0;
}
