// The window's side of a lookup, driven as a user would: the button, the
// spin arrows and keys, the stop button and closing, against a scripted
// resolver.

#include "EventPump.h"
#include "ScriptedResolver.h"
#include "ShownText.h"
#include "TempHome.h"
#include "lookup/LookupRunner.h"
#include "main_dialog/MainWindow.h"
#include "platform/DialogBuilder.h"
#include "platform/DropDownComboBox.h"
#include "resources/ResourceIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ip = ScriptedResolver;

// Members are destroyed in reverse order: the window goes first, then the test's hold on the
// resolver, then the home directory, so the home outlives the window that was opened in it.
class LookupRequestTest : public ::testing::Test
{
protected:
    // Each test gets a new resolver and window, with the resolver set before anything can be
    // looked up. The tests send keys and move the focus, so they wait for the window to be
    // exposed; if it never is, the assertion keeps the test body from running.
    void SetUp() override
    {
        resolver = std::make_shared<ScriptedResolver>();
        dialog = std::make_unique<MainWindow>();
        dialog->setResolver(resolver);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // The second address gets no reverse name on purpose, so its record shows an empty host box.
    // The nullopt stands where a failing lookup would carry its ResolverError.
    void setThreeAddresses()
    {
        resolver->setHostEntry(
            {{Ip::ipv4("192.0.2.1"), Ip::ipv4("192.0.2.2"), Ip::ipv4("192.0.2.3")}, std::nullopt});
        resolver->setReverseName(Ip::ipv4("192.0.2.1"), "one.nimbrel.test");
        resolver->setReverseName(Ip::ipv4("192.0.2.3"), "three.nimbrel.test");
    }

    // Types the query and presses Enter in the query box.
    void lookUp(const QString& query)
    {
        QLineEdit* edit = queryEdit();
        edit->setFocus();
        // Typing replaces the selection, so a second lookup in the same test does not append to
        // the first query.
        edit->selectAll();
        QTest::keyClicks(edit, query);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QLineEdit* queryEdit() const { return Control<QComboBox>(*dialog, IDC_INPUT)->lineEdit(); }
    // The lookup button stands for the whole state: disabled while a lookup runs, enabled once it
    // ends or is stopped. Tests wait on this right after lookUp(), so they depend on Enter having
    // disabled the button before lookUp() returns.
    bool idle() const { return Control(*dialog, IDC_LOOKUP)->isEnabled(); }
    QString text(int id) const { return ShownText(*dialog, id); }
    // The keys go to the IP box rather than to the spin control, whose own arrows are clicked
    // separately.
    void spin(Qt::Key key) { QTest::keyClick(Control(*dialog, IDC_IP_TEXT), key); }
    int progress() const { return Control<QProgressBar>(*dialog, IDC_PROGRESS)->value(); }

    TempHome home;
    std::shared_ptr<ScriptedResolver> resolver;
    std::unique_ptr<MainWindow> dialog;
};

// Controls a lookup disables, and gives back when it ends.
const int kBusyControls[] = {IDC_INPUT,       IDC_LOOKUP,    IDC_PASTE_INPUT,
                             IDC_CLEAR_INPUT, IDC_TOOLS_IP,  IDC_TOOLS_HOST,
                             IDC_COPY_IP,     IDC_COPY_HOST, IDC_CLEAR_HISTORY};

TEST_F(LookupRequestTest, WhileRunningTheBoxesWaitAndTheControlsAreLocked)
{
    setThreeAddresses();
    // Holds the lookup inside the resolver, so the running state stays put while it is checked.
    resolver->blockIn(ScriptedResolver::Call::HostByName);
    lookUp(QStringLiteral("three.nimbrel.test"));
    // Waits until the call has really reached the resolver; the number is how many calls must be
    // held there.
    ASSERT_TRUE(resolver->waitUntilBlocked(1));

    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("Please Wait"));
    EXPECT_EQ(text(IDC_HOST_TEXT), QStringLiteral("Please Wait"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records:"));
    EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: 0"));
    for (int id : kBusyControls)
        EXPECT_FALSE(Control(*dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(Control(*dialog, IDC_STOP)->isEnabled());
    // These stay usable during a lookup; choosing IPv6 then affects only the next one.
    for (int id : {IDC_IPV4, IDC_IPV6, IDC_TOOLS_INPUT})
        EXPECT_TRUE(Control(*dialog, id)->isEnabled()) << id;

    resolver->release();
    ASSERT_TRUE(PumpUntil([&] { return idle(); }));
}

TEST_F(LookupRequestTest, SuccessShowsTheFirstRecordAndTheSpinStepsWithinBounds)
{
    setThreeAddresses();
    lookUp(QStringLiteral("three.nimbrel.test"));
    ASSERT_TRUE(PumpUntil([&] { return idle(); }));

    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 3"));
    // The index counts from 0, so three records are numbered 0 to 2 while the count shows 3.
    EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: 0"));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(text(IDC_HOST_TEXT), QStringLiteral("one.nimbrel.test"));
    EXPECT_FALSE(Control(*dialog, IDC_STOP)->isEnabled());
    for (int id : kBusyControls)
        EXPECT_TRUE(Control(*dialog, id)->isEnabled()) << id;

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
    QWidget* arrows = Control(*dialog, IDC_RECORD_SPIN);
    // Two pixels above the bottom edge lies in the lower arrow. The key steps ended at record 0,
    // so one click forward must give record 1.
    QTest::mouseClick(arrows, Qt::LeftButton, {},
                      QPoint(arrows->width() / 2, arrows->height() - 2));
    EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: 1"));
}

TEST_F(LookupRequestTest, EnterAfterALookupStartsTheNextOne)
{
    setThreeAddresses();
    lookUp(QStringLiteral("three.nimbrel.test"));
    // While it runs the focus is on no button, so Enter presses nothing.
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    ASSERT_TRUE(PumpUntil([&] { return idle(); }));
    QWidget* focused = QApplication::focusWidget();
    QWidget* queryBox = Control(*dialog, IDC_INPUT);
    // The focus may be on the combo box or on the line edit inside it; Enter works from either.
    EXPECT_TRUE(focused == queryBox || queryBox->isAncestorOf(focused));

    // A new address makes the second lookup's result distinguishable from the first one's.
    resolver->setHostEntry({{Ip::ipv4("198.51.100.7")}, std::nullopt});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter starts a lookup and never closes the window.
    EXPECT_TRUE(dialog->isVisible());
    // Being idle is not enough here: the window was idle before Enter as well, still showing
    // 192.0.2.1. Only the new address proves that a second lookup ran.
    ASSERT_TRUE(
        PumpUntil([&] { return idle() && text(IDC_IP_TEXT) == QStringLiteral("198.51.100.7"); }));
}

// With no records there is nothing to step to, so the index stays at 0 and the failure text must
// survive a step in either direction.
TEST_F(LookupRequestTest, FailureShowsItsTextInBothBoxesAndStepsKeepIt)
{
    resolver->setHostEntry({{}, ResolverError{ResolverCondition::HostNotFound, 1}});
    lookUp(QStringLiteral("missing.nimbrel.test"));
    ASSERT_TRUE(PumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("Host not found"));
    EXPECT_EQ(text(IDC_HOST_TEXT), QStringLiteral("Host not found"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        spin(key);
        EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("Host not found"));
        EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: 0"));
    }
}

TEST_F(LookupRequestTest, StopWhileTheResolverBlocksGivesEverythingBackAtOnce)
{
    // A finished lookup comes first so that there are records which the stop has to clear; without
    // it the step at the end would prove nothing.
    setThreeAddresses();
    lookUp(QStringLiteral("first.nimbrel.test"));
    ASSERT_TRUE(PumpUntil([&] { return idle(); }));

    resolver->blockIn(ScriptedResolver::Call::HostByName);
    lookUp(QStringLiteral("three.nimbrel.test"));
    ASSERT_TRUE(resolver->waitUntilBlocked(1));
    QTest::mouseClick(Control(*dialog, IDC_STOP), Qt::LeftButton);

    // Checked without running the event loop and with the resolver still blocked, so the stop
    // button's own handler must have restored everything.
    EXPECT_TRUE(idle());
    EXPECT_EQ(text(IDC_IP_TEXT), QString());
    EXPECT_EQ(text(IDC_HOST_TEXT), QString());
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
    EXPECT_EQ(progress(), 0);
    EXPECT_FALSE(Control(*dialog, IDC_STOP)->isEnabled());
    // The earlier lookup's records are gone: no step shows them.
    spin(Qt::Key_Down);
    EXPECT_EQ(text(IDC_IP_TEXT), QString());

    // The abandoned lookup's late result never reaches the window.
    resolver->release();
    // Nothing is expected to change, so there is no condition to wait for; the events are run for
    // a fixed time to give a late result its chance to arrive.
    QTest::qWait(100);
    EXPECT_EQ(text(IDC_IP_TEXT), QString());
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
}

TEST_F(LookupRequestTest, ANewLookupStartsFromEmptySlots)
{
    setThreeAddresses();
    lookUp(QStringLiteral("three.nimbrel.test"));
    ASSERT_TRUE(PumpUntil([&] { return idle(); }));
    resolver->setHostEntry({{Ip::ipv4("198.51.100.7")}, std::nullopt});
    lookUp(QStringLiteral("one.nimbrel.test"));
    ASSERT_TRUE(PumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 1"));
    // No step reaches a record of the earlier lookup.
    for (int i = 0; i < 3; ++i) {
        // Had the first lookup's three records been kept, the first two steps would show records 1
        // and 2.
        spin(Qt::Key_Down);
        EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: 0"));
        EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("198.51.100.7"));
    }
}

TEST_F(LookupRequestTest, IPv6ModeChosenDuringALookupAppliesToTheNextOne)
{
    setThreeAddresses();
    // The two modes ask the resolver through different calls, host entry for IPv4 and address info
    // for IPv6, so the address shown tells which mode a lookup used.
    resolver->setAddressInfo({{Ip::ipv6Entry("2001:db8::5")}, std::nullopt});
    resolver->blockIn(ScriptedResolver::Call::HostByName);
    lookUp(QStringLiteral("both.nimbrel.test"));
    ASSERT_TRUE(resolver->waitUntilBlocked(1));
    // Clicked while the first lookup is held, which must still end with the IPv4 address: the mode
    // is fixed when a lookup starts.
    QTest::mouseClick(Control(*dialog, IDC_IPV6), Qt::LeftButton);
    resolver->release();
    ASSERT_TRUE(PumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("192.0.2.1"));

    lookUp(QStringLiteral("both.nimbrel.test"));
    ASSERT_TRUE(PumpUntil([&] { return idle(); }));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("2001:db8::5"));
}

TEST_F(LookupRequestTest, WhenNoThreadCanStartTheControlsComeBackAndTheBoxesSaySo)
{
    // Abandoned lookups stuck in a silent resolver use up the thread cap.
    resolver->blockIn(ScriptedResolver::Call::HostByName);
    for (int i = 0; i < LookupRunner::kDefaultMaxLiveThreads; ++i) {
        lookUp(QStringLiteral("never.nimbrel.test"));
        // The count grows with each round because the stopped lookups stay blocked. Waiting for it
        // makes sure that each thread is really stuck before its lookup is abandoned.
        ASSERT_TRUE(resolver->waitUntilBlocked(i + 1));
        // Stopping frees the window but not the thread, which still counts towards the cap.
        QTest::mouseClick(Control(*dialog, IDC_STOP), Qt::LeftButton);
    }
    lookUp(QStringLiteral("never.nimbrel.test"));
    // One lookup more than the cap allows is refused within lookUp() itself, so the controls are
    // back without waiting.
    EXPECT_TRUE(idle());
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("The lookup could not be started"));
    EXPECT_EQ(text(IDC_HOST_TEXT), QStringLiteral("The lookup could not be started"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));

    // Once the resolver answers, the threads end and lookups start again.
    resolver->release();
    resolver->setHostEntry({{Ip::ipv4("198.51.100.7")}, std::nullopt});
    // The released threads end in their own time, so the first tries may still be refused. Each
    // round starts a new lookup, lets it end and checks for the new address, since a refused try
    // leaves the window idle too.
    ASSERT_TRUE(PumpUntil([&] {
        lookUp(QStringLiteral("one.nimbrel.test"));
        PumpUntil([&] { return idle(); });
        return text(IDC_IP_TEXT) == QStringLiteral("198.51.100.7");
    }));
}

TEST_F(LookupRequestTest, ClosingDuringABlockedLookupDoesNotWait)
{
    resolver->blockIn(ScriptedResolver::Call::HostByName);
    lookUp(QStringLiteral("never.nimbrel.test"));
    ASSERT_TRUE(resolver->waitUntilBlocked(1));
    QTest::keyClick(queryEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // The window is destroyed while the resolver is still blocked. If its destructor waited for
    // the lookup thread, the test would hang here, because the release comes only afterwards.
    dialog.reset();
    resolver->release();
}

} // namespace
