// SPDX-License-Identifier: MIT
// What the window's boxes show and say after the program or the user puts a
// text in them: long texts from their start, what a screen reader is told
// of a lookup, and the history list's Enter.

#include "Announcements.h"
#include "EventPump.h"
#include "ScriptedHelper.h"
#include "TempHome.h"
#include "WindowLookup.h"
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "tools_menu/MenuItemDialog.h"
#include "widgets/DialogBuilder.h"
#include "widgets/DropDownComboBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class WindowTextTest : public ::testing::Test
{
protected:
    std::unique_ptr<MainWindow> start(const QString& script)
    {
        helper.write(script);
        auto dialog = std::make_unique<MainWindow>();
        dialog->setLookupHelper(helper.program(), helper.arguments());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    // No field keeps a text of its own beside its contents, which a reader
    // would read again beside a later query.
    static QStringList descriptions(MainWindow& dialog)
    {
        QStringList result;
        for (int id : {IDC_INPUT, IDC_IP_TEXT, IDC_HOST_TEXT, IDC_RECORD_SPIN})
            result.append(control(dialog, id)->accessibleDescription());
        return result;
    }

    TempHome home;
    ScriptedHelper helper;
};

TEST_F(WindowTextTest, AFailureTextLongerThanItsBoxShowsItsStart)
{
    auto dialog = start(QStringLiteral("error TryAgain\n"));
    ASSERT_TRUE(lookUp(*dialog, QStringLiteral("slow.nimbrel.test")));
    for (int id : {IDC_IP_TEXT, IDC_HOST_TEXT}) {
        auto* box = control<QLineEdit>(*dialog, id);
        ASSERT_EQ(box->text(), QStringLiteral("A temporary failure in name resolution occurred."));
        ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width());
        EXPECT_EQ(box->cursorPosition(), 0) << id;
        // The box's left edge shows the first character.
        EXPECT_LE(box->cursorPositionAt(QPoint(4, box->height() / 2)), 1) << id;
    }
}

TEST_F(WindowTextTest, TheEditDialogShowsLongEntriesFromTheirStart)
{
    const QString longLine =
        QStringLiteral("-c 4 -i 0.2 -W 2 -s 1400 -t 64 -O -D -n -I eth0 -Q 0x10 -M want %val");
    MenuItemDialog entry;
    entry.setEntry({QStringLiteral("Ping"), QStringLiteral("/usr/bin/ping"), longLine});
    entry.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&entry));
    auto* parameters = control<QLineEdit>(entry, IDC_ENTRY_PARAMETERS);
    ASSERT_GT(parameters->fontMetrics().horizontalAdvance(longLine), parameters->width());
    EXPECT_EQ(parameters->text(), longLine);
    EXPECT_LE(parameters->cursorPositionAt(QPoint(4, parameters->height() / 2)), 1);
}

// A reader is told each text once, where the focus is: "Please Wait" while a
// lookup runs, then its first record or its failure, each step that moves
// and the end where one stops. A lookup quicker than the announcement's delay is told its result
// only; on a loaded machine the scripted lookup may outlast the delay, and
// "Please Wait" comes first, once.
TEST_F(WindowTextTest, EachStageOfALookupIsAnnouncedOnce)
{
    Announcements heard;
    auto dialog = start(kThreeAddresses);
    EXPECT_EQ(heard.take(), QStringList());

    ASSERT_TRUE(lookUp(*dialog, QStringLiteral("three.nimbrel.test")));
    QStringList told = heard.take();
    if (!told.isEmpty() && told.first() == QStringLiteral("Please Wait"))
        told.removeFirst();
    EXPECT_EQ(told, QStringList(QStringLiteral("Record 0 of 3: 192.0.2.1, one.nimbrel.test")));
    EXPECT_EQ(QApplication::focusWidget(), control(*dialog, IDC_INPUT));

    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Down, "Record 1 of 3: 192.0.2.2, "},
        {Qt::Key_Down, "Record 2 of 3: 192.0.2.3, three.nimbrel.test"},
        {Qt::Key_Down, "Last record"}, // nothing moves, and the reader is told why
        {Qt::Key_Up, "Record 1 of 3: 192.0.2.2, "},
        {Qt::Key_Up, "Record 0 of 3: 192.0.2.1, one.nimbrel.test"},
        {Qt::Key_Up, "First record"}};
    for (const auto& [key, expected] : steps) {
        QTest::keyClick(control(*dialog, IDC_IP_TEXT), key);
        EXPECT_EQ(heard.take(), QStringList(QString::fromLatin1(expected)));
    }

    helper.write(QStringLiteral("hold ") + helper.path(QStringLiteral("go")) +
                 QStringLiteral("\nerror HostNotFound\n"));
    QTest::keyClick(queryEdit(*dialog), Qt::Key_Return);
    EXPECT_EQ(heard.take(), QStringList(QStringLiteral("Please Wait")));
    helper.release(QStringLiteral("go"));
    ASSERT_TRUE(pumpUntil([&] { return control(*dialog, IDC_LOOKUP)->isEnabled(); }));
    const QString failure = control<QLineEdit>(*dialog, IDC_IP_TEXT)->text();
    ASSERT_FALSE(failure.isEmpty());
    EXPECT_EQ(heard.take(), QStringList(failure));
    EXPECT_EQ(descriptions(*dialog), QStringList(4, QString()));
}

// What the name servers said of a failure is told beside the failure's own
// text, which the boxes keep, and goes with the next lookup.
TEST_F(WindowTextTest, AFailureIsToldWithWhatTheNameServersSaid)
{
    Announcements heard;
    auto dialog = start(QStringLiteral("error TryAgain\ndetail ServerFailed\n"));
    ASSERT_TRUE(lookUp(*dialog, QStringLiteral("servfail.nimbrel.test")));
    const QString text = QStringLiteral("A temporary failure in name resolution occurred.");
    const QString told = text + QStringLiteral(" (SERVFAIL: the name server failed)");
    for (int id : {IDC_IP_TEXT, IDC_HOST_TEXT}) {
        EXPECT_EQ(control<QLineEdit>(*dialog, id)->text(), text) << id;
        EXPECT_EQ(control(*dialog, id)->toolTip(), told) << id;
        EXPECT_EQ(control(*dialog, id)->accessibleDescription(), told) << id;
    }
    EXPECT_EQ(heard.take(), QStringList(told));

    helper.write(kThreeAddresses);
    ASSERT_TRUE(lookUp(*dialog, QStringLiteral("three.nimbrel.test")));
    EXPECT_EQ(descriptions(*dialog), QStringList(4, QString()));
    EXPECT_TRUE(control(*dialog, IDC_IP_TEXT)->toolTip().isEmpty());
}

// What the clipboard and history buttons did, since nothing visible changes.
TEST_F(WindowTextTest, ClipboardAndHistoryButtonsAreAnnounced)
{
    Announcements heard;
    auto dialog = start(kThreeAddresses);
    ASSERT_TRUE(lookUp(*dialog, QStringLiteral("three.nimbrel.test")));
    heard.take();
    const std::pair<int, const char*> buttons[] = {{IDC_COPY_IP, "Copied"},
                                                   {IDC_COPY_HOST, "Copied"},
                                                   {IDC_PASTE_INPUT, "Pasted"},
                                                   {IDC_CLEAR_INPUT, "Cleared"},
                                                   {IDC_CLEAR_HISTORY, "History cleared"}};
    for (const auto& [id, expected] : buttons) {
        control<QAbstractButton>(*dialog, id)->click();
        EXPECT_EQ(heard.take(), QStringList(QString::fromLatin1(expected))) << id;
    }
}

// With the history list open, Enter takes only an entry the user moved to;
// with none, it closes the list and the typed text stays.
struct HistoryEnterCase
{
    std::string name;
    int downPresses;
    QString query;
};

void PrintTo(const HistoryEnterCase& row, std::ostream* out)
{
    *out << row.name;
}

class HistoryEnter : public WindowTextTest, public ::testing::WithParamInterface<HistoryEnterCase>
{
};

TEST_P(HistoryEnter, TakesOnlyAPickedEntry)
{
    auto dialog = start(QStringLiteral("error HostNotFound\n"));
    for (const char* query : {"first", "second"})
        ASSERT_TRUE(lookUp(*dialog, QString::fromLatin1(query)));
    QLineEdit* edit = queryEdit(*dialog);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("typed"));

    auto* box = control<DropDownComboBox>(*dialog, IDC_INPUT);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(pumpUntil([&] { return box->view()->isVisible(); }));
    QTest::qWait(50);
    for (int i = 0; i < GetParam().downPresses; ++i)
        QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);

    ASSERT_TRUE(pumpUntil([&] { return !box->view()->isVisible(); }));
    EXPECT_EQ(dialog->query(), GetParam().query);
    EXPECT_EQ(edit->text(), GetParam().query);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, HistoryEnter,
                         ::testing::Values(HistoryEnterCase{"NothingPicked", 0, "typed"},
                                           HistoryEnterCase{"FirstPicked", 1, "second"},
                                           HistoryEnterCase{"SecondPicked", 2, "first"}),
                         [](const auto& row) { return row.param.name; });

} // namespace
