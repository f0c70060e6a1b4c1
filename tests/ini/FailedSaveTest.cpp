// SPDX-License-Identifier: MIT
// A save whose writes fail (as on a full disk) leaves each of the program's
// files exactly as it was, and the user is told why.

#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct FailedSaveCase
{
    const char* kind; // what ini_failing_save_probe saves
    const char* file; // relative to the temporary home
    QByteArray before;
    const char* told;
};

class FailedSave : public testing::TestWithParam<FailedSaveCase>
{
};

TEST_P(FailedSave, KeepsTheOldFileAndTellsWhy)
{
    const FailedSaveCase& c = GetParam();
    TempHome home;
    const QString path = home.path() + QLatin1Char('/') + QLatin1String(c.file);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.before), c.before.size());
    }

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(NIMBREL_FAILING_SAVE_PROBE), {QLatin1String(c.kind), path});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString told = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    EXPECT_EQ(probe.exitCode(), 0) << told.toStdString();
    EXPECT_TRUE(told.startsWith(QLatin1String(c.told))) << told.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), c.before);
    // No temporary file is left beside it.
    QStringList others = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    others.removeAll(QFileInfo(path).fileName());
    others.removeAll(QFileInfo(path).fileName() + QStringLiteral(".lock"));
    EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedSave,
    testing::Values(
        FailedSaveCase{"history", "History.ini", "[main]\r\nnrec=1\r\n[History]\r\nind-0=vm\r\n",
                       "History.ini could not be saved: File too large"},
        FailedSaveCase{"menu", "MenuConf.ini", "[Main]\r\nnrows=0\r\n",
                       "MenuConf.ini could not be saved: File too large"},
        FailedSaveCase{"settings", "config/Caldrimo/Nimbrel.conf", "[General]\nIPv=0\n",
                       "Nimbrel.conf could not be saved: File too large"}),
    [](const testing::TestParamInfo<FailedSaveCase>& row) { return row.param.kind; });

} // namespace
