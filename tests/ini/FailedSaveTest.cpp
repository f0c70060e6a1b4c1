// SPDX-License-Identifier: MIT
// A save whose writes fail (as on a full disk) leaves each of the program's
// files exactly as it was, and the user is told why.

#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Where each kind of file is saved from, relative to the temporary home,
// and what it holds before.
struct SavedFile
{
    const char* kind; // what ini_failing_save_probe saves
    const char* file;
    QByteArray before;

    friend void PrintTo(const SavedFile& saved, std::ostream* out) { *out << saved.kind; }
};

const SavedFile kHistory{"history", "History.ini", "[main]\r\nnrec=1\r\n[History]\r\nind-0=vm\r\n"};
const SavedFile kMenu{"menu", "MenuConf.ini", "[Main]\r\nnrows=0\r\n"};
const SavedFile kSettings{"settings", "config/Caldrimo/Nimbrel.conf", "[General]\nIPv=0\n"};

struct FailedSaveCase
{
    const char* name;
    SavedFile saved;
    // The fault strace injects (its -e inject= text), or none: then the
    // probe's writes fail as on a full disk.
    const char* inject;
    const char* told;

    friend void PrintTo(const FailedSaveCase& c, std::ostream* out) { *out << c.name; }
};

// A temporary home holding one file with its content before a save.
class SaveFixture
{
public:
    explicit SaveFixture(const SavedFile& saved)
        : m_saved(saved), m_path(m_home.path() + QLatin1Char('/') + QLatin1String(saved.file))
    {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(saved.before), saved.before.size());
    }

    struct Run
    {
        QProcess::ExitStatus status = QProcess::CrashExit;
        int exitCode = -1;
        QString told; // what the probe printed
    };

    // Saves the file with the probe: its writes failing as on a full disk
    // (no inject), or under strace with the fault inject (its -e inject=
    // text), or with no fault at all ("").
    Run save(const char* inject) const
    {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
        probe.setProcessEnvironment(env);
        const QString program = QStringLiteral(NIMBREL_FAILING_SAVE_PROBE);
        const QStringList arguments = {QLatin1String(m_saved.kind), m_path};
        if (!inject) {
            probe.start(program, arguments);
        } else if (*inject == '\0') {
            probe.start(program, arguments + QStringList(QStringLiteral("unlimited")));
        } else {
            // LeakSanitizer cannot run under ptrace: in a sanitized build it
            // would end the probe with a failure of its own.
            env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                           QStringLiteral(":detect_leaks=0"));
            probe.setProcessEnvironment(env);
            probe.start(QStringLiteral("strace"),
                        QStringList{QStringLiteral("-f"), QStringLiteral("-qq"),
                                    QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                    QStringLiteral("-e"),
                                    QStringLiteral("inject=") + QLatin1String(inject), program} +
                            arguments + QStringList(QStringLiteral("unlimited")));
        }
        EXPECT_TRUE(probe.waitForFinished(60000)) << probe.errorString().toStdString();
        return {probe.exitStatus(), probe.exitCode(),
                QString::fromUtf8(probe.readAllStandardOutput()).trimmed()};
    }

    QByteArray content() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The files beside it other than its lock: a temporary left behind.
    QStringList others() const
    {
        QStringList found =
            QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        found.removeAll(QFileInfo(m_path).fileName());
        found.removeAll(QFileInfo(m_path).fileName() + QStringLiteral(".lock"));
        return found;
    }

private:
    TempHome m_home;
    SavedFile m_saved;
    QString m_path;
};

class FailedSave : public testing::TestWithParam<FailedSaveCase>
{
};

TEST_P(FailedSave, KeepsTheOldFileAndTellsWhy)
{
    const FailedSaveCase& c = GetParam();
    const SaveFixture fixture(c.saved);
    const SaveFixture::Run run = fixture.save(c.inject);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.told.toStdString();
    EXPECT_TRUE(run.told.startsWith(QLatin1String(c.told))) << run.told.toStdString();
    EXPECT_EQ(fixture.content(), c.saved.before);
    EXPECT_TRUE(fixture.others().isEmpty()) << fixture.others().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedSave,
    testing::Values(FailedSaveCase{"history", kHistory, nullptr,
                                   "History.ini could not be saved: File too large"},
                    FailedSaveCase{"menu", kMenu, nullptr,
                                   "MenuConf.ini could not be saved: File too large"},
                    FailedSaveCase{"settings", kSettings, nullptr,
                                   "Nimbrel.conf could not be saved: File too large"},
                    // A sync that fails may leave the new data short of the disk: the
                    // file must not be renamed in.
                    FailedSaveCase{"history_sync", kHistory, "fdatasync:error=EIO",
                                   "History.ini could not be saved: Input/output error"},
                    FailedSaveCase{"menu_sync", kMenu, "fdatasync:error=EIO",
                                   "MenuConf.ini could not be saved: Input/output error"},
                    FailedSaveCase{"settings_sync", kSettings, "fdatasync:error=EIO",
                                   "Nimbrel.conf could not be saved: Input/output error"}),
    [](const testing::TestParamInfo<FailedSaveCase>& row) { return row.param.name; });

class KilledSave : public testing::TestWithParam<SavedFile>
{
};

// A save killed at its rename leaves the old file whole; its temporary file
// goes with the next save, which stores its change.
TEST_P(KilledSave, LeavesTheOldFileAndTheNextSaveClearsUp)
{
    const SaveFixture fixture(GetParam());
    const SaveFixture::Run killed = fixture.save("rename:signal=KILL");
    // strace ends as its tracee did.
    EXPECT_TRUE(killed.status == QProcess::CrashExit || killed.exitCode == 128 + SIGKILL)
        << "the save was not killed: " << killed.exitCode;
    EXPECT_EQ(fixture.content(), GetParam().before);

    // The probe's exit status 1: the save was stored, nothing told.
    const SaveFixture::Run next = fixture.save("");
    EXPECT_EQ(next.exitCode, 1) << next.told.toStdString();
    EXPECT_NE(fixture.content(), GetParam().before);
    EXPECT_TRUE(fixture.others().isEmpty()) << fixture.others().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, KilledSave, testing::Values(kHistory, kMenu, kSettings),
                         [](const testing::TestParamInfo<SavedFile>& row) {
                             return row.param.kind;
                         });

} // namespace
