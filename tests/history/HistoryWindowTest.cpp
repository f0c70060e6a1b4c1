// SPDX-License-Identifier: MIT
// The history in the real window: lookups started with the button, the
// drop-down list opened with the mouse, entries picked from it, Clear
// History.

#include "ScriptedHelper.h"
#include "SyncProbe.h"
#include "TempHome.h"
#include "WindowLookup.h"
#include "history/HistoryFile.h"
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"
#include "widgets/DropDownComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

const QString kDataDir = QStringLiteral(HISTORY_TEST_DATA);

class HistoryWindowTest : public ::testing::Test
{
protected:
    std::unique_ptr<MainWindow> start()
    {
        // Every lookup ends at once with "Host not found": the history does
        // not care what a lookup finds.
        lookupHelper.write(QStringLiteral("error HostNotFound\n"));
        auto dialog = std::make_unique<MainWindow>();
        dialog->setLookupHelper(lookupHelper.program(), lookupHelper.arguments());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    QString historyPath() const
    {
        return home.appDataPath() + QStringLiteral("/Caldrimo/Nimbrel/History.ini");
    }

    void putHistoryFile(const QString& fixture)
    {
        QDir().mkpath(QFileInfo(historyPath()).path());
        ASSERT_TRUE(QFile::copy(kDataDir + u'/' + fixture, historyPath()));
        QFile::setPermissions(historyPath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QStringList storedHistory() const
    {
        IniFile ini;
        ini.setFileName(historyPath());
        return readHistoryFile(ini);
    }

    static DropDownComboBox* queryBox(MainWindow& dialog)
    {
        return control<DropDownComboBox>(dialog, IDC_INPUT);
    }
    static QLineEdit* edit(MainWindow& dialog) { return queryBox(dialog)->lineEdit(); }

    // Types the query over whatever the box holds and clicks "Nimbrel".
    static void lookUp(MainWindow& dialog, const QString& query)
    {
        typeQuery(dialog, query);
        QTest::mouseClick(control(dialog, IDC_LOOKUP), Qt::LeftButton);
        EXPECT_TRUE(pumpUntil([&] { return lookupIdle(dialog); }));
    }

    // Opens the list with a click on the box's arrow, as a user does.
    static QStringList dropDown(MainWindow& dialog)
    {
        DropDownComboBox* combo = queryBox(dialog);
        QTest::mouseClick(combo, Qt::LeftButton, {},
                          QPoint(combo->width() - 4, combo->height() / 2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    static void pick(MainWindow& dialog, int row)
    {
        QAbstractItemView* view = queryBox(dialog)->view();
        // The list ignores a release this soon after the click that opened it.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QModelIndex index = view->model()->index(row, 0);
        const QRect rect = view->visualRect(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }));
    }

    TempHome home;
    ScriptedHelper lookupHelper;
};

TEST_F(HistoryWindowTest, LookupsFillTheHistoryAndANewWindowOffersIt)
{
    {
        auto dialog = start();
        for (const char* query : {"a", "b", "a", "Host", "host"})
            lookUp(*dialog, QString::fromLatin1(query));
        EXPECT_EQ(storedHistory(), QStringList({"host", "Host", "a", "b"}));
    }
    auto dialog = start();
    // The list stays empty until it is first dropped down.
    EXPECT_EQ(queryBox(*dialog)->count(), 0);
    EXPECT_EQ(dropDown(*dialog), QStringList({"host", "Host", "a", "b"}));
}

TEST_F(HistoryWindowTest, DropDownKeepsTheTypedTextAndPickingFillsTheQuery)
{
    putHistoryFile(QStringLiteral("nrec_25.ini"));
    auto dialog = start();
    edit(*dialog)->setFocus();
    QTest::keyClicks(edit(*dialog), QStringLiteral("half-typ"));
    const QStringList items = dropDown(*dialog);
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items.front(), QStringLiteral("query0"));
    EXPECT_EQ(items.back(), QStringLiteral("query9"));
    EXPECT_EQ(edit(*dialog)->text(), QStringLiteral("half-typ"));
    EXPECT_EQ(dialog->query(), QStringLiteral("half-typ"));

    pick(*dialog, 3);
    EXPECT_EQ(edit(*dialog)->text(), QStringLiteral("query3"));
    EXPECT_EQ(dialog->query(), QStringLiteral("query3"));
}

// Characters that would reorder or hide what the list shows are written out
// there; picking the entry still gives the query as it was stored.
TEST_F(HistoryWindowTest, ListShowsHiddenCharactersAndPickingKeepsTheStoredText)
{
    const QString stored = QStringLiteral("\u202Egnp.exe\u202C\t\x1B[2Jx");
    {
        IniFile ini;
        QDir().mkpath(QFileInfo(historyPath()).path());
        ini.setFileName(historyPath());
        recordQueryInHistoryFile(ini, stored);
        ASSERT_TRUE(ini.flush(std::chrono::seconds(10)));
    }
    auto dialog = start();
    EXPECT_EQ(dropDown(*dialog),
              QStringList(QStringLiteral("\\u202Egnp.exe\\u202C\\u0009\\u001B[2Jx")));
    pick(*dialog, 0);
    EXPECT_EQ(dialog->query(), stored);
    EXPECT_EQ(storedHistory(), QStringList(stored));
}

TEST_F(HistoryWindowTest, ListShowsTheFileAsItIsNowNotTheWindowsMemory)
{
    auto dialog = start();
    EXPECT_EQ(dropDown(*dialog), QStringList{QString()});
    QTest::keyClick(queryBox(*dialog)->view(), Qt::Key_Escape);

    // Another window of the same user records a query meanwhile.
    IniFile other;
    other.setFileName(historyPath());
    recordQueryInHistoryFile(other, QStringLiteral("from-elsewhere"));
    EXPECT_EQ(dropDown(*dialog), QStringList{QStringLiteral("from-elsewhere")});
}

TEST_F(HistoryWindowTest, ClearHistoryEmptiesTheFileButNotTheQuery)
{
    putHistoryFile(QStringLiteral("user_keys_beyond_ten.ini"));
    auto dialog = start();
    dropDown(*dialog);
    pick(*dialog, 1);
    ASSERT_EQ(edit(*dialog)->text(), QStringLiteral("query1"));

    QTest::mouseClick(control(*dialog, IDC_CLEAR_HISTORY), Qt::LeftButton);
    EXPECT_TRUE(storedHistory().isEmpty());
    EXPECT_EQ(edit(*dialog)->text(), QStringLiteral("query1"));
    EXPECT_EQ(dropDown(*dialog), QStringList{QString()});
    EXPECT_EQ(edit(*dialog)->text(), QStringLiteral("query1"));
    QTest::keyClick(queryBox(*dialog)->view(), Qt::Key_Escape);

    // The next lookup stores its query alone.
    lookUp(*dialog, QStringLiteral("next"));
    EXPECT_EQ(storedHistory(), QStringList{QStringLiteral("next")});
}

TEST_F(HistoryWindowTest, LookupWithAnEmptyQueryRewritesTheFile)
{
    putHistoryFile(QStringLiteral("stale_entry.ini"));
    auto dialog = start();
    lookUp(*dialog, QString());
    EXPECT_EQ(storedHistory(), QStringList({"x", "y"}));
    IniFile ini;
    ini.setFileName(historyPath());
    EXPECT_EQ(ini.value(QStringLiteral("History"), QStringLiteral("ind-7"), QStringLiteral("gone")),
              QStringLiteral("gone"));
}

// The window's thread never waits for the disk: each action is one update
// of History.ini, synced once, by the INI writer's thread.
TEST_F(HistoryWindowTest, RecordingAndClearingSyncOnceEachOffTheWindowsThread)
{
    auto dialog = start();
    IniFile ini;
    ini.setFileName(historyPath());
    ASSERT_TRUE(ini.flush(std::chrono::seconds(10)));
    resetSyncCalls();

    lookUp(*dialog, QStringLiteral("a"));
    QTest::mouseClick(control(*dialog, IDC_CLEAR_HISTORY), Qt::LeftButton);
    ASSERT_TRUE(ini.flush(std::chrono::seconds(10)));

    const std::string dataFolder = QFileInfo(historyPath()).path().toStdString();
    int historySyncs = 0;
    for (const SyncCall& call : syncCalls()) {
        if (call.path.starts_with(dataFolder)) {
            ++historySyncs;
            EXPECT_NE(call.thread, std::this_thread::get_id()) << call.path;
        }
    }
    EXPECT_EQ(historySyncs, 2);
    EXPECT_TRUE(storedHistory().isEmpty());
}

// Closing the window right after a lookup started still stores its query:
// the program waits for queued writes before it ends.
TEST_F(HistoryWindowTest, QueryRecordedJustBeforeClosingIsInTheFile)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    lookupHelper.write(QStringLiteral("error HostNotFound\n"));
    program.start(QStringLiteral(HISTORY_RECORD_AND_CLOSE),
                  QStringList{QStringLiteral("last.example"), lookupHelper.program()} +
                      lookupHelper.arguments());
    ASSERT_TRUE(program.waitForFinished(30000));
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(program.exitCode(), 0);

    QFile file(historyPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("[main]\r\nnrec=1\r\n[History]\r\nind-0=last.example\r\n"));
}

} // namespace
