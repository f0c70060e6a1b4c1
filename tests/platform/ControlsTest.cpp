/*
 * Drives three widgets with simulated keys, clicks and emitted signals, then checks their text,
 * geometry and reported signals. The edit limits what the user enters but not what the program
 * sets, the up-down control turns arrow clicks and its buddy's keys into steps, and the link
 * control maps numbered links back to their hrefs.
 */
#include "platform/LimitedLineEdit.h"
#include "platform/LinkControl.h"
#include "platform/UpDownControl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(LimitedLineEdit, TypingStopsAtTheLimitButProgramTextIsKeptWhole)
{
    LimitedLineEdit edit;
    edit.LimitText(5);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("abcdefgh"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcde"));

    const QString longText(150, QLatin1Char('x'));
    edit.setText(longText);
    EXPECT_EQ(edit.text(), longText);

    // Deleting from an over-long text must still work.
    edit.end(false);
    // The cursor is at the end, so one character goes: 150 - 1 = 149, still above the limit of 5.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text().size(), 149);
}

TEST(LimitedLineEdit, PasteIsCutToTheRoomLeftAndReplacesTheSelection)
{
    LimitedLineEdit edit;
    edit.LimitText(6);
    edit.show();
    edit.setText(QStringLiteral("abcd"));
    QGuiApplication::clipboard()->setText(QStringLiteral("WXYZ"));
    edit.end(false);
    // Room left is 6 - 4 = 2, so WX goes in and YZ is dropped.
    QTest::keySequence(&edit, QKeySequence::Paste);
    EXPECT_EQ(edit.text(), QStringLiteral("abcdWX"));

    edit.selectAll();
    QTest::keySequence(&edit, QKeySequence::Paste);
    EXPECT_EQ(edit.text(), QStringLiteral("WXYZ"));
}

TEST(UpDownControl, ArrowsAndBuddyKeysReportSteps)
{
    // Declared before its children, so destroyed after them; a Qt parent deletes children it still
    // has, and these are on the stack.
    QWidget parent;
    LimitedLineEdit buddy(&parent);
    buddy.setGeometry(10, 10, 100, 20);
    UpDownControl upDown(&parent);
    upDown.resize(12, 20);
    // The buddy's right edge is 10 + 100 = 110, so the control lands at 110 - 12 = 98.
    upDown.SetBuddy(&buddy, true, true);
    parent.show();

    // Aligned right: it sits at the buddy's old right edge, the buddy shrinks.
    EXPECT_EQ(upDown.geometry(), QRect(98, 10, 12, 20));
    EXPECT_EQ(buddy.width(), 88);

    QSignalSpy steps(&upDown, &UpDownControl::deltaPos);
    QTest::keyClick(&buddy, Qt::Key_Up);
    QTest::keyClick(&buddy, Qt::Key_Down);
    // With a height of 20, y = 3 hits the upper arrow and y = 17 the lower.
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
    link.SetMarkup(QStringLiteral("<a href=\"https://a.example/x\">home</a> and <a>Help</a>"));
    QSignalSpy clicks(&link, &LinkControl::linkClicked);
    // The number after the colon is the link's place in the markup, counted from 0.
    emit link.linkActivated(QStringLiteral("nimbrel-link:0"));
    emit link.linkActivated(QStringLiteral("nimbrel-link:1"));
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0][1].toString(), QStringLiteral("https://a.example/x"));
    EXPECT_EQ(clicks[1][0].toInt(), 1);
    EXPECT_EQ(clicks[1][1].toString(), QString());
    EXPECT_EQ(link.Markup(),
              QStringLiteral("<a href=\"https://a.example/x\">home</a> and <a>Help</a>"));
}

} // namespace
