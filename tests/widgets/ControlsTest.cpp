// SPDX-License-Identifier: MIT
#include "EventPump.h"
#include "widgets/AccessibleControls.h"
#include "widgets/IconButton.h"
#include "widgets/LimitedLineEdit.h"
#include "widgets/LinkControl.h"
#include "widgets/ProgressBar.h"
#include "widgets/UpDownControl.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LimitedLineEdit, TypingStopsAtTheLimitButProgramTextIsKeptWhole)
{
    LimitedLineEdit edit;
    edit.setTextLimit(5);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("abcdefgh"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcde"));

    const QString longText(150, QLatin1Char('x'));
    edit.setText(longText);
    EXPECT_EQ(edit.text(), longText);

    // Deleting from an over-long text must still work.
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text().size(), 149);
}

TEST(LimitedLineEdit, PasteIsCutToTheRoomLeftAndReplacesTheSelection)
{
    LimitedLineEdit edit;
    edit.setTextLimit(6);
    edit.show();
    edit.setText(QStringLiteral("abcd"));
    QGuiApplication::clipboard()->setText(QStringLiteral("WXYZ"));
    edit.end(false);
    QTest::keySequence(&edit, QKeySequence::Paste);
    EXPECT_EQ(edit.text(), QStringLiteral("abcdWX"));

    edit.selectAll();
    QTest::keySequence(&edit, QKeySequence::Paste);
    EXPECT_EQ(edit.text(), QStringLiteral("WXYZ"));
}

TEST(UpDownControl, ArrowsAndBuddyKeysReportSteps)
{
    QWidget parent;
    LimitedLineEdit buddy(&parent);
    buddy.setGeometry(10, 10, 100, 20);
    UpDownControl upDown(&parent);
    upDown.resize(12, 20);
    upDown.setBuddy(&buddy, true, true);
    parent.show();

    // Aligned right: it sits at the buddy's old right edge, the buddy shrinks.
    EXPECT_EQ(upDown.geometry(), QRect(98, 10, 12, 20));
    EXPECT_EQ(buddy.width(), 88);

    QSignalSpy steps(&upDown, &UpDownControl::stepped);
    QTest::keyClick(&buddy, Qt::Key_Up);
    QTest::keyClick(&buddy, Qt::Key_Down);
    QTest::mouseClick(&upDown, Qt::LeftButton, {}, QPoint(6, 3));
    QTest::mouseClick(&upDown, Qt::LeftButton, {}, QPoint(6, 17));
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps[0][0].toInt(), -1);
    EXPECT_EQ(steps[1][0].toInt(), +1);
    EXPECT_EQ(steps[2][0].toInt(), -1);
    EXPECT_EQ(steps[3][0].toInt(), +1);
}

TEST(LinkControl, ReportsTheClickedLinksHrefEvenWhenItHasNone)
{
    LinkControl link;
    link.setMarkup(QStringLiteral("<a href=\"https://a.example/x\">home</a> and <a>Help</a>"));
    QSignalSpy clicks(&link, &LinkControl::linkClicked);
    emit link.linkActivated(QStringLiteral("nimbrel-link:0"));
    emit link.linkActivated(QStringLiteral("nimbrel-link:1"));
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0][1].toString(), QStringLiteral("https://a.example/x"));
    EXPECT_EQ(clicks[1][0].toInt(), 1);
    EXPECT_EQ(clicks[1][1].toString(), QString());
    EXPECT_EQ(link.markup(),
              QStringLiteral("<a href=\"https://a.example/x\">home</a> and <a>Help</a>"));
}

struct RepeatCase
{
    const char* name;
    bool lowerArrow;  // else the upper one
    bool moveToOther; // the pointer moves onto the other arrow while held
    bool hold;        // held past the repeat threshold, else released at once
    int minSteps;
    int maxSteps;
};

class UpDownRepeat : public ::testing::TestWithParam<RepeatCase>
{
};

// An arrow steps when pressed, not when released, and keeps stepping while
// held on it; a release ends the repeat.
TEST_P(UpDownRepeat, StepsOnPressAndRepeatsWhileHeld)
{
    const RepeatCase& row = GetParam();
    UpDownControl upDown;
    upDown.resize(12, 20);
    upDown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&upDown));
    const int threshold = upDown.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold);
    const int rate = upDown.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate);
    const QPoint upper(6, 3);
    const QPoint lower(6, 17);

    QSignalSpy steps(&upDown, &UpDownControl::stepped);
    QTest::mousePress(&upDown, Qt::LeftButton, {}, row.lowerArrow ? lower : upper);
    EXPECT_EQ(steps.size(), 1);
    if (row.moveToOther)
        QTest::mouseMove(&upDown, row.lowerArrow ? upper : lower);
    if (row.hold)
        QTest::qWait(threshold + 4 * rate);
    QTest::mouseRelease(&upDown, Qt::LeftButton, {}, row.lowerArrow ? lower : upper);
    const qsizetype afterRelease = steps.size();
    QTest::qWait(threshold + 2 * rate);

    EXPECT_EQ(steps.size(), afterRelease);
    EXPECT_GE(steps.size(), row.minSteps);
    EXPECT_LE(steps.size(), row.maxSteps);
    for (const QList<QVariant>& step : steps)
        EXPECT_EQ(step[0].toInt(), row.lowerArrow ? +1 : -1);
}

INSTANTIATE_TEST_SUITE_P(
    UpDownControl, UpDownRepeat,
    ::testing::Values(RepeatCase{"click_steps_once", true, false, false, 1, 1},
                      RepeatCase{"held_down_arrow_repeats", true, false, true, 3, 1000},
                      RepeatCase{"held_up_arrow_repeats", false, false, true, 3, 1000},
                      RepeatCase{"held_off_the_arrow_pauses", true, true, true, 1, 1}),
    [](const auto& row) { return std::string(row.param.name); });

// Each link control is one Tab stop however many links it holds, and Enter
// or Space on it clicks its (first) link.
TEST(LinkControl, IsOneTabStopAndTheKeysClickIt)
{
    QWidget window;
    LimitedLineEdit before(&window);
    LinkControl link(&window);
    link.setMarkup(QStringLiteral("<a href=\"https://a.example/\">a</a> <a>b</a>"));
    LimitedLineEdit after(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    before.setFocus();
    QTest::keyClick(&before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &link);
    QTest::keyClick(&link, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &after);

    QSignalSpy clicks(&link, &LinkControl::linkClicked);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A})
        QTest::keyClick(&link, key);
    ASSERT_EQ(clicks.size(), 3);
    for (const QList<QVariant>& click : clicks) {
        EXPECT_EQ(click[0].toInt(), 0);
        EXPECT_EQ(click[1].toString(), QStringLiteral("https://a.example/"));
    }
}

// Qt itself would show the tooltip of a disabled button.
TEST(IconButton, ShowsItsTooltipOnlyWhileEnabled)
{
    for (const bool enabled : {true, false}) {
        QToolTip::hideText();
        IconButton button;
        button.setToolTip(QStringLiteral("Cancel"));
        button.resize(20, 20);
        button.setEnabled(enabled);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&button, &help);
        EXPECT_EQ(QToolTip::isVisible(), enabled) << enabled;
        EXPECT_EQ(QToolTip::text(), enabled ? QStringLiteral("Cancel") : QString()) << enabled;
    }
    QToolTip::hideText();
}

// A button that opens a menu is clicked once, as Space goes down; any other
// as Space comes up, as Qt's buttons are.
TEST(IconButton, OpensItsMenuAsSpaceGoesDown)
{
    for (const bool opensMenu : {true, false}) {
        IconButton button;
        button.setOpensMenu(opensMenu);
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
        QTest::keyPress(&button, Qt::Key_Space);
        EXPECT_EQ(clicks, opensMenu ? 1 : 0) << opensMenu;
        QTest::keyRelease(&button, Qt::Key_Space);
        EXPECT_EQ(clicks, 1) << opensMenu;
    }
}

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// QProgressBar::setValue paints at once; a step here waits for the window's
// next paint, and a step to the value shown paints nothing.
TEST(ProgressBar, AStepIsPaintedWithTheNextPaint)
{
    QWidget window;
    ProgressBar bar(&window);
    bar.setRange(0, 15);
    bar.setGeometry(0, 0, 100, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const PaintCounter counter(&bar);
    const QSignalSpy changes(&bar, &QProgressBar::valueChanged);

    bar.setProgress(5);
    EXPECT_EQ(bar.value(), 5);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_TRUE(pumpUntil([&] { return counter.paints > 0; }));

    const int painted = counter.paints;
    bar.setProgress(5);
    QTest::qWait(50);
    EXPECT_EQ(counter.paints, painted);
    EXPECT_EQ(changes.count(), 1);
}

} // namespace

// An assistive tool's press returns at once; the click, which may open a
// modal dialog, follows from the event loop.
TEST(LinkControl, AnAssistivePressClicksAfterItReturns)
{
    installAccessibleControls();
    QWidget window;
    LinkControl link(&window);
    link.setMarkup(QStringLiteral("<a>Help</a>"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QSignalSpy clicks(&link, &LinkControl::linkClicked);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&link);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.size(), 0);
    EXPECT_TRUE(clicks.wait(1000));
    EXPECT_EQ(clicks.size(), 1);
}

// A screen reader joins the attribute runs it is given into the text it
// reads: a run of no length at each offset made it read the address less
// its last character.
TEST(LimitedLineEdit, ItsWholeTextIsOneAttributeRunFromAnyOffset)
{
    installAccessibleControls();
    LimitedLineEdit edit;
    edit.setReadOnly(true);
    const QString address = QStringLiteral("198.51.100.19");
    edit.setText(address);
    edit.show();

    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), address);
    for (const int offset : {0, 5, 12}) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0) << "at " << offset;
        EXPECT_EQ(end, address.size()) << "at " << offset;
    }
}

// An assistive tool edits as the user types: within the limit, and never a
// read-only edit.
TEST(LimitedLineEdit, AnAssistiveEditKeepsTheLimitAndTheReadOnlyText)
{
    installAccessibleControls();
    LimitedLineEdit edit;
    edit.setTextLimit(6);
    edit.setText(QStringLiteral("abcd"));
    QAccessibleEditableTextInterface* editable =
        QAccessible::queryAccessibleInterface(&edit)->editableTextInterface();
    ASSERT_NE(editable, nullptr);

    editable->insertText(2, QStringLiteral("xyz"));
    EXPECT_EQ(edit.text(), QStringLiteral("abxycd"));
    editable->replaceText(0, 2, QStringLiteral("Q"));
    EXPECT_EQ(edit.text(), QStringLiteral("Qxycd"));
    editable->deleteText(1, 3);
    EXPECT_EQ(edit.text(), QStringLiteral("Qcd"));

    edit.setReadOnly(true);
    editable->insertText(0, QStringLiteral("z"));
    editable->deleteText(0, 1);
    EXPECT_EQ(edit.text(), QStringLiteral("Qcd"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&edit)->state().readOnly);
}
