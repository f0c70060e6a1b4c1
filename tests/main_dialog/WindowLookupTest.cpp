// SPDX-License-Identifier: MIT
// The window's side of a lookup, driven as a user would: the button, the
// spin arrows and keys, the stop button and closing, against the scripted
// lookup helper.

#include "WindowLookup.h"

#include "Announcements.h"
#include "EventPump.h"
#include "ScriptedHelper.h"
#include "ShownText.h"
#include "TempHome.h"
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"
#include "widgets/DropDownComboBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

class WindowLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<MainWindow>();
        dialog->setLookupHelper(helper.program(), helper.arguments());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // The forward lookup waits until release() from now on.
    QString hold() const
    {
        return QStringLiteral("hold ") + helper.path(QStringLiteral("go")) + '\n';
    }
    void release() const { helper.release(QStringLiteral("go")); }
    // Whether the held lookup has reached the helper.
    bool holding() const { return helper.isHolding(QStringLiteral("go")); }

    // Types the query and presses Enter in the query box.
    void lookUp(const QString& query) { startLookup(*dialog, query); }

    QLineEdit* queryEdit() const { return ::queryEdit(*dialog); }
    bool idle() const { return lookupIdle(*dialog); }
    QString text(int id) const { return shownText(*dialog, id); }
    void spin(Qt::Key key) { QTest::keyClick(control(*dialog, IDC_IP_TEXT), key); }
    QProgressBar* progress() const { return control<QProgressBar>(*dialog, IDC_PROGRESS); }
    // Helper processes of the window's that have been started and not ended.
    long runningHelpers() const
    {
        const QList<QProcess*> processes = dialog->findChildren<QProcess*>();
        return std::count_if(processes.cbegin(), processes.cend(), [](const QProcess* process) {
            return process->state() != QProcess::NotRunning;
        });
    }

    TempHome home;
    ScriptedHelper helper;
    std::unique_ptr<MainWindow> dialog;
};

// Controls a lookup disables, and gives back when it ends.
const int kBusyControls[] = {IDC_INPUT,       IDC_LOOKUP,    IDC_PASTE_INPUT,
                             IDC_CLEAR_INPUT, IDC_TOOLS_IP,  IDC_TOOLS_HOST,
                             IDC_COPY_IP,     IDC_COPY_HOST, IDC_CLEAR_HISTORY};

TEST_F(WindowLookupTest, WhileRunningTheBoxesWaitAndTheControlsAreLocked)
{
    helper.write(hold() + kThreeAddresses);
    lookUp(QStringLiteral("three.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return holding(); }));

    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("Please Wait"));
    EXPECT_EQ(text(IDC_HOST_TEXT), QStringLiteral("Please Wait"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records:"));
    EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: 0"));
    for (int id : kBusyControls)
        EXPECT_FALSE(control(*dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(control(*dialog, IDC_STOP)->isEnabled());
    for (int id : {IDC_IPV4, IDC_IPV6, IDC_TOOLS_INPUT})
        EXPECT_TRUE(control(*dialog, id)->isEnabled()) << id;

    release();
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("192.0.2.1"));
}

TEST_F(WindowLookupTest, SuccessShowsTheFirstRecordAndTheSpinStepsWithinBounds)
{
    helper.write(kThreeAddresses);
    lookUp(QStringLiteral("three.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    // The bar ends exactly where the last reverse lookup left it.
    EXPECT_EQ(progress()->maximum(), 3);
    EXPECT_EQ(progress()->value(), 3);

    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 3"));
    EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: 0"));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(text(IDC_HOST_TEXT), QStringLiteral("one.nimbrel.test"));
    EXPECT_FALSE(control(*dialog, IDC_STOP)->isEnabled());
    for (int id : kBusyControls)
        EXPECT_TRUE(control(*dialog, id)->isEnabled()) << id;

    struct Step
    {
        Qt::Key key;
        const char* index;
        const char* ip;
        const char* host;
    };
    // Down proposes the next record, Up the previous; both stop at the ends.
    const Step steps[] = {
        {Qt::Key_Down, "Record: 1", "192.0.2.2", ""},
        {Qt::Key_Down, "Record: 2", "192.0.2.3", "three.nimbrel.test"},
        {Qt::Key_Down, "Record: 2", "192.0.2.3", "three.nimbrel.test"},
        {Qt::Key_Up, "Record: 1", "192.0.2.2", ""},
        {Qt::Key_Up, "Record: 0", "192.0.2.1", "one.nimbrel.test"},
        {Qt::Key_Up, "Record: 0", "192.0.2.1", "one.nimbrel.test"},
    };
    for (const Step& step : steps) {
        spin(step.key);
        EXPECT_EQ(text(IDC_RECORD_INDEX), QLatin1String(step.index));
        EXPECT_EQ(text(IDC_IP_TEXT), QLatin1String(step.ip));
        EXPECT_EQ(text(IDC_HOST_TEXT), QLatin1String(step.host));
    }
    // The arrows themselves step too: the lower one forward.
    QWidget* arrows = control(*dialog, IDC_RECORD_SPIN);
    QTest::mouseClick(arrows, Qt::LeftButton, {},
                      QPoint(arrows->width() / 2, arrows->height() - 2));
    EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: 1"));
}

TEST_F(WindowLookupTest, EnterAfterALookupStartsTheNextOne)
{
    helper.write(kThreeAddresses);
    lookUp(QStringLiteral("three.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    QWidget* focused = QApplication::focusWidget();
    QWidget* queryBox = control(*dialog, IDC_INPUT);
    EXPECT_TRUE(focused == queryBox || queryBox->isAncestorOf(focused));

    helper.write(QStringLiteral("a4 198.51.100.7\n"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter starts a lookup and never closes the window.
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(
        pumpUntil([&] { return idle() && text(IDC_IP_TEXT) == QStringLiteral("198.51.100.7"); }));
}

// The control that starts a lookup is disabled by it; the focus waits on
// Stop, never on no control, and comes back when the lookup ends, however
// it ends.
TEST_F(WindowLookupTest, TheFocusWaitsOnStopAndComesBack)
{
    // Alt+S, as every shortcut, reaches the active window only.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QAbstractButton* stop = control<QAbstractButton>(*dialog, IDC_STOP);
    QWidget* lookupButton = control(*dialog, IDC_LOOKUP);
    struct Row
    {
        const char* name;
        bool fromButton; // Space on "Nimbrel", else Enter in the query box
        bool stopped;    // ended by Alt+S, else by its result
    };
    const Row rows[] = {{"Enter, result", false, false},
                        {"Enter, Alt+S", false, true},
                        {"Space, result", true, false},
                        {"Space, Alt+S", true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each lookup holds on a file of its own, not yet released.
        const QString go = QStringLiteral("go-%1").arg(&row - rows);
        helper.write(QStringLiteral("hold ") + helper.path(go) + '\n' + kThreeAddresses);
        // The query box's edit hands its focus to the box.
        QWidget* start = row.fromButton ? lookupButton : control(*dialog, IDC_INPUT);
        QWidget* keys = row.fromButton ? lookupButton : queryEdit();
        keys->setFocus();
        QTest::keyClick(keys, row.fromButton ? Qt::Key_Space : Qt::Key_Return);
        ASSERT_FALSE(idle());
        EXPECT_EQ(dialog->focusWidget(), stop);
        if (row.stopped)
            QTest::keyClick(stop, Qt::Key_S, Qt::AltModifier);
        else
            helper.release(go);
        ASSERT_TRUE(pumpUntil([&] { return idle(); }));
        EXPECT_EQ(dialog->focusWidget(), start);
        EXPECT_EQ(text(IDC_IP_TEXT), row.stopped ? QString() : QStringLiteral("192.0.2.1"));
        helper.release(go);
    }
}

// Alt+S is Stop's key, told with the button, and it is heard; without a
// lookup it does nothing.
TEST_F(WindowLookupTest, AltSStopsALookupOnly)
{
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    Announcements heard;
    helper.write(kThreeAddresses);
    lookUp(QStringLiteral("three.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    heard.take();
    // A button's key clicks it a moment later, as the button is seen down:
    // a button that is not down at once was not pressed and will not click.
    auto* stop = control<QAbstractButton>(*dialog, IDC_STOP);
    QTest::keyClick(control(*dialog, IDC_IP_TEXT), Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(stop->isDown());
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(heard.take(), QStringList());

    helper.write(hold() + kThreeAddresses);
    lookUp(QStringLiteral("three.nimbrel.test"));
    heard.take();
    QTest::keyClick(dialog->focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(stop->isDown());
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
    EXPECT_EQ(heard.take(), QStringList(QStringLiteral("Lookup stopped")));
    EXPECT_TRUE(
        control(*dialog, IDC_STOP)->accessibleDescription().contains(QStringLiteral("Alt+S")));
    release();
}

TEST_F(WindowLookupTest, FailureShowsItsTextInBothBoxesAndStepsKeepIt)
{
    helper.write(QStringLiteral("error HostNotFound\n"));
    lookUp(QStringLiteral("missing.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("Host not found"));
    EXPECT_EQ(text(IDC_HOST_TEXT), QStringLiteral("Host not found"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        spin(key);
        EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("Host not found"));
        EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: 0"));
    }
}

TEST_F(WindowLookupTest, StopWhileTheResolverBlocksGivesEverythingBackAtOnce)
{
    helper.write(kThreeAddresses);
    lookUp(QStringLiteral("first.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));

    const QString described = helper.path(QStringLiteral("described"));
    helper.write(QStringLiteral("describe ") + described + '\n' + hold() + kThreeAddresses);
    lookUp(QStringLiteral("three.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return holding(); }));
    const qint64 heldHelper = ScriptedHelper::describedPid(described);
    ASSERT_GT(heldHelper, 0);
    QTest::mouseClick(control(*dialog, IDC_STOP), Qt::LeftButton);

    EXPECT_TRUE(idle());
    EXPECT_EQ(text(IDC_IP_TEXT), QString());
    EXPECT_EQ(text(IDC_HOST_TEXT), QString());
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
    EXPECT_EQ(progress()->value(), 0);
    EXPECT_FALSE(control(*dialog, IDC_STOP)->isEnabled());
    // The earlier lookup's records are gone: no step shows them.
    spin(Qt::Key_Down);
    EXPECT_EQ(text(IDC_IP_TEXT), QString());

    // The abandoned lookup's late result never reaches the window: the
    // helper that held it is gone.
    ASSERT_TRUE(pumpUntil([&] { return ::kill(static_cast<pid_t>(heldHelper), 0) != 0; }));
    release();
    QCoreApplication::processEvents();
    EXPECT_EQ(text(IDC_IP_TEXT), QString());
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
}

TEST_F(WindowLookupTest, ANewLookupStartsFromEmptySlots)
{
    helper.write(kThreeAddresses);
    lookUp(QStringLiteral("three.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    helper.write(QStringLiteral("a4 198.51.100.7\n"));
    lookUp(QStringLiteral("one.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 1"));
    // No step reaches a record of the earlier lookup.
    for (int i = 0; i < 3; ++i) {
        spin(Qt::Key_Down);
        EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: 0"));
        EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("198.51.100.7"));
    }
}

TEST_F(WindowLookupTest, IPv6ModeChosenDuringALookupAppliesToTheNextOne)
{
    helper.write(hold() + kThreeAddresses + QStringLiteral("a6 2001:db8::5\n"));
    lookUp(QStringLiteral("both.nimbrel.test"));
    QTest::mouseClick(control(*dialog, IDC_IPV6), Qt::LeftButton);
    release();
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("192.0.2.1"));

    lookUp(QStringLiteral("both.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("2001:db8::5"));
}

// Stopped lookups leave nothing behind that could refuse the next one.
TEST_F(WindowLookupTest, AfterTwelveStoppedLookupsTheThirteenthRuns)
{
    helper.write(hold() + kThreeAddresses);
    for (int i = 0; i < 12; ++i) {
        lookUp(QStringLiteral("never.nimbrel.test"));
        QTest::qWait(10);
        QTest::mouseClick(control(*dialog, IDC_STOP), Qt::LeftButton);
        ASSERT_TRUE(idle());
    }
    helper.write(kThreeAddresses);
    lookUp(QStringLiteral("three.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 3"));
}

// However the helper fails, the lookup ends as a failed one, the fields'
// tooltip says why, and the next lookup runs in a fresh helper.
TEST_F(WindowLookupTest, AHelperThatFailsEndsTheLookupWithTheFailureText)
{
    const std::pair<const char*, const char*> failures[] = {
        {"crash", "the lookup helper crashed"},                               // SIGSEGV mid-lookup
        {"exit 0", "the lookup helper ended with status 0"},                  // no answer
        {"reply-exit 000000050263", "the lookup helper ended with status 0"}, // truncated
        {"reply 7fffffff02", "the lookup helper sent a damaged answer"},      // oversized
        {"reply 00000009020000000100001001", "the lookup helper sent a damaged answer"},
        {"reply 0000000109", "the lookup helper sent a damaged answer"}, // unknown kind
    };
    for (const auto& [failure, reason] : failures) {
        SCOPED_TRACE(failure);
        helper.write(kThreeAddresses + QLatin1String(failure) + '\n');
        lookUp(QStringLiteral("three.nimbrel.test"));
        ASSERT_TRUE(pumpUntil([&] { return idle(); }));
        EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("The lookup failed"));
        EXPECT_EQ(text(IDC_HOST_TEXT), QStringLiteral("The lookup failed"));
        EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
        EXPECT_EQ(control(*dialog, IDC_IP_TEXT)->toolTip(),
                  QStringLiteral("The lookup failed: ") + QLatin1String(reason));

        helper.write(kThreeAddresses);
        lookUp(QStringLiteral("three.nimbrel.test"));
        ASSERT_TRUE(pumpUntil([&] { return idle(); }));
        EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("192.0.2.1"));
    }
}

TEST_F(WindowLookupTest, AHelperThatCannotStartEndsTheLookupWithTheFailureText)
{
    dialog->setLookupHelper(helper.path(QStringLiteral("no-such-helper")));
    lookUp(QStringLiteral("three.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("The lookup failed"));
    EXPECT_EQ(text(IDC_HOST_TEXT), QStringLiteral("The lookup failed"));
    EXPECT_TRUE(control(*dialog, IDC_HOST_TEXT)
                    ->toolTip()
                    .startsWith(QStringLiteral("The lookup failed: cannot start ")));
    EXPECT_FALSE(control(*dialog, IDC_STOP)->isEnabled());
}

TEST_F(WindowLookupTest, ClosingDuringABlockedLookupDoesNotWait)
{
    helper.write(hold());
    lookUp(QStringLiteral("never.nimbrel.test"));
    ASSERT_TRUE(pumpUntil([&] { return holding(); }));
    QTest::keyClick(queryEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    dialog.reset();
}

} // namespace

// A window opened and closed again starts no helper; whatever begins a query
// starts it: a key, Ctrl+V, the Paste button, Enter, the history list opened,
// or a query given on the command line (before the window shows).
TEST_F(WindowLookupTest, TheHelperStartsWhenTheUserBeginsAQuery)
{
    struct Beginning
    {
        const char* name;
        std::function<void(MainWindow&)> beforeShow;
        std::function<void(MainWindow&)> begin;
    };
    const auto edit = [](MainWindow& window) {
        return control<QComboBox>(window, IDC_INPUT)->lineEdit();
    };
    const auto nothing = [](MainWindow&) {};
    const Beginning beginnings[] = {
        {"a key", nothing, [&](MainWindow& w) { QTest::keyClick(edit(w), Qt::Key_A); }},
        {"Ctrl+V", nothing,
         [&](MainWindow& w) { QTest::keyClick(edit(w), Qt::Key_V, Qt::ControlModifier); }},
        {"the Paste button", nothing,
         [](MainWindow& w) { QTest::mouseClick(control(w, IDC_PASTE_INPUT), Qt::LeftButton); }},
        {"Enter", nothing, [&](MainWindow& w) { QTest::keyClick(edit(w), Qt::Key_Return); }},
        {"the history list", nothing,
         [](MainWindow& w) { control<QComboBox>(w, IDC_INPUT)->showPopup(); }},
        {"the command line", [](MainWindow& w) { w.setQuery(QStringLiteral("one.nimbrel.test")); },
         nothing},
    };
    helper.write(kThreeAddresses);
    QGuiApplication::clipboard()->setText(QStringLiteral("one.nimbrel.test"));
    for (const Beginning& beginning : beginnings) {
        SCOPED_TRACE(beginning.name);
        dialog = std::make_unique<MainWindow>();
        dialog->setLookupHelper(helper.program(), helper.arguments());
        beginning.beforeShow(*dialog);
        const bool fromCommandLine = !dialog->query().isEmpty();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        edit(*dialog)->setFocus();
        // Long enough for anything the show queued to run.
        QTest::qWait(50);
        if (!fromCommandLine) {
            EXPECT_EQ(runningHelpers(), 0);
        }
        beginning.begin(*dialog);
        EXPECT_TRUE(pumpUntil([&] { return runningHelpers() == 1; }));
    }
}
