// SPDX-License-Identifier: MIT
// Copy All Records and the count of addresses left out, in the real window
// against the scripted lookup helper.

#include "Announcements.h"
#include "EventPump.h"
#include "ModalAnswer.h"
#include "ScriptedHelper.h"
#include "TempHome.h"
#include "WindowLookup.h"
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The lines nimbrel-lookup prints for the same answer.
const QString kThreeLines = QStringLiteral("192.0.2.1\tone.nimbrel.test\n"
                                           "192.0.2.2\t\n"
                                           "192.0.2.3\tthree.nimbrel.test\n");
// The marker for "nothing was copied": SetUp puts it on the clipboard, and a test that still finds
// it there knows that no copy took place.
const QString kBefore = QStringLiteral("before");

// Drives lookups whose answers come from a script. A test writes the script with helper.write(),
// starts the lookup with lookUp() or lookUpToTheEnd(), then copies by key or by menu and reads the
// clipboard. The script has to be written before the lookup starts.
class CopyAllRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<MainWindow>();
        dialog->setLookupHelper(helper.program(), helper.arguments());
        dialog->show();
        // Waits for an active window, not just a visible one, because focusWidget() in
        // pressCopyAll() needs the window to have the keyboard's focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        QGuiApplication::clipboard()->setText(kBefore);
    }

    // Looks up what the query box holds.
    void lookUp()
    {
        queryEdit(*dialog)->setFocus();
        QTest::keyClick(queryEdit(*dialog), Qt::Key_Return);
    }
    // Use this where the records must be there; lookUp() alone returns while the lookup may still
    // run. The ASSERT leaves only this helper, so after a timeout the calling test goes on with
    // its failure recorded.
    void lookUpToTheEnd()
    {
        lookUp();
        ASSERT_TRUE(pumpUntil([&] { return lookupIdle(*dialog); }));
    }

    // Ctrl+Shift+C where the keyboard's focus is.
    void pressCopyAll()
    {
        // Lets pending events, which may still move the focus, take effect before the focus is
        // read.
        QCoreApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        // With no focused widget the key goes to the window itself.
        QTest::keyClick(focused ? focused : dialog.get(), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
    }

    // The field's context menu, opened from the keyboard; answer gets the
    // menu's last item, which should be Copy All Records.
    template <class Answer> void useContextMenu(int field, Answer answer)
    {
        QWidget* box = control(*dialog, field);
        box->setFocus();
        const auto pending = whenPopup([&](QMenu& menu) {
            const QList<QAction*> items = menu.actions();
            // Three items at least: one of the field's own, the separator and Copy All Records.
            // This also keeps the index size() - 2 in range; with ten items the separator is item
            // 8 and the last is item 9.
            ASSERT_GE(items.size(), 3);
            EXPECT_TRUE(items[items.size() - 2]->isSeparator());
            // Runs while the menu is still open, so the action is valid for as long as answer uses
            // it.
            answer(*items.last());
            menu.close();
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &event);
        EXPECT_TRUE(pending->answered());
    }

    QString clipboardText() const { return QGuiApplication::clipboard()->text(); }

    // The window is declared last and so destroyed first, while its home and helper still exist.
    TempHome home;
    ScriptedHelper helper;
    std::unique_ptr<MainWindow> dialog;
};

TEST_F(CopyAllRecordsTest, KeyAndBothFieldMenusCopyEveryRecordAsTheCommandPrintsIt)
{
    helper.write(kThreeAddresses);
    lookUpToTheEnd();
    // Another record shown changes nothing: every record is copied.
    QTest::keyClick(control(*dialog, IDC_IP_TEXT), Qt::Key_Down);
    // Starts listening only now, so the announcement of the lookup itself is not in the list
    // compared below.
    Announcements heard;

    pressCopyAll();
    // The second address has no name, yet it keeps its line and its tab, so each line has two
    // columns.
    EXPECT_EQ(clipboardText(), kThreeLines);
    // Nothing visible changes, so a screen reader is told.
    EXPECT_EQ(heard.take(), QStringList(QStringLiteral("Copied 3 records")));

    for (const int field : {IDC_IP_TEXT, IDC_HOST_TEXT}) {
        // Puts the marker back, or the text copied by the previous way would pass for this one's.
        QGuiApplication::clipboard()->setText(kBefore);
        useContextMenu(field, [](QAction& item) {
            EXPECT_EQ(item.text(), QStringLiteral("Copy All Records"));
            EXPECT_EQ(item.shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
            EXPECT_TRUE(item.isEnabled());
            item.trigger();
        });
        EXPECT_EQ(clipboardText(), kThreeLines) << field;
    }
}

TEST_F(CopyAllRecordsTest, NothingIsCopiedWithoutRecordsOrWhileALookupRuns)
{
    // Tries the key and then the menu, where the item must be present but disabled. The clipboard
    // is not reset between calls, so a copy at one stage also fails the later ones.
    const auto expectNothingCopied = [&](const char* when) {
        pressCopyAll();
        EXPECT_EQ(clipboardText(), kBefore) << when;
        useContextMenu(IDC_HOST_TEXT, [&](QAction& item) {
            EXPECT_EQ(item.text(), QStringLiteral("Copy All Records")) << when;
            EXPECT_FALSE(item.isEnabled()) << when;
        });
    };
    expectNothingCopied("before any lookup");

    helper.write(QStringLiteral("error HostNotFound\n"));
    lookUpToTheEnd();
    expectNothingCopied("after a failed lookup");

    // A finished lookup comes first, so that the window has had three records when the next one
    // starts. The check then shows that records of an earlier lookup cannot be copied during a new
    // one.
    helper.write(kThreeAddresses);
    lookUpToTheEnd();
    // The hold line keeps the helper from answering until release("go"), which keeps the lookup
    // running for as long as the checks take.
    helper.write(QStringLiteral("hold ") + helper.path(QStringLiteral("go")) + '\n' +
                 kThreeAddresses);
    // Not lookUpToTheEnd(), which would wait in vain for a held lookup.
    lookUp();
    expectNothingCopied("while a lookup runs");

    // Stopping does not bring the earlier three records back for copying.
    QTest::mouseClick(control(*dialog, IDC_STOP), Qt::LeftButton);
    expectNothingCopied("after Stop");
    // Released only after the last check, so the held addresses cannot arrive in the middle of it.
    helper.release(QStringLiteral("go"));
}

// The count's description tells the lookup's time, and addresses left out
// only when there are any; the result fields, where a reader's where-am-I
// reads a description, tell those left out.
TEST_F(CopyAllRecordsTest, CountTellsTheTimeAndOfAddressesLeftOut)
{
    QAccessible::setActive(true);
    Announcements heard;
    auto* count = control<QLabel>(*dialog, IDC_RECORD_COUNT);
    // One answer size and all that is told about it. At most 15 records are kept: 20 addresses
    // give "15 of 20", while 15 give plain "15 records".
    struct Row
    {
        int addresses;
        const char* text;
        // The time differs from run to run, so only its digits are left open; the anchors pin down
        // the rest of the text.
        const char* description; // a pattern
        // Records are numbered from 0, and the text ends after the comma because the script gives
        // no host names.
        const char* announced;   // the first record, and the count left out
        const char* copied;
        const char* fields; // the result fields' description
    };
    // The sizes 15 and 16 lie on both sides of the limit, and 1 checks the singular. The order
    // matters too: 15 follows 20, so a description left over from the longer answer would be
    // caught in the result fields.
    for (const Row& row : {Row{20, "Nu. of Records: 15", "^15 of 20 addresses shown in \\d+ ms$",
                               "Record 0 of 15 (20 found): 192.0.2.1, ", "Copied 15 records",
                               "15 of 20 addresses shown"},
                           Row{15, "Nu. of Records: 15", "^15 records in \\d+ ms$",
                               "Record 0 of 15: 192.0.2.1, ", "Copied 15 records", ""},
                           Row{1, "Nu. of Records: 1", "^1 record in \\d+ ms$",
                               "Record 0 of 1: 192.0.2.1, ", "Copied 1 record", ""},
                           Row{16, "Nu. of Records: 15", "^15 of 16 addresses shown in \\d+ ms$",
                               "Record 0 of 15 (16 found): 192.0.2.1, ", "Copied 15 records",
                               "15 of 16 addresses shown"}}) {
        QString script;
        for (int i = 1; i <= row.addresses; ++i)
            script += QStringLiteral("a4 192.0.2.%1\n").arg(i);
        helper.write(script);
        lookUpToTheEnd();
        EXPECT_EQ(count->text(), QLatin1String(row.text)) << row.addresses;
        const QRegularExpression description(QString::fromLatin1(row.description));
        EXPECT_TRUE(description.match(count->toolTip()).hasMatch())
            << count->toolTip().toStdString();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(count);
        ASSERT_NE(accessible, nullptr);
        // A screen reader must get the same words as the tooltip.
        EXPECT_EQ(accessible->text(QAccessible::Description), count->toolTip());
        // The whole list is compared, so a second announcement for the same lookup would fail.
        // Taking it also empties the list for the copy below.
        EXPECT_EQ(heard.take(), QStringList(QLatin1String(row.announced))) << row.addresses;
        for (int id : {IDC_IP_TEXT, IDC_HOST_TEXT})
            EXPECT_EQ(control(*dialog, id)->accessibleDescription(), QLatin1String(row.fields))
                << row.addresses << " " << id;
        // The announced number is that of the records copied, 15 and not 20 in the first row.
        pressCopyAll();
        EXPECT_EQ(heard.take(), QStringList(QLatin1String(row.copied))) << row.addresses;
    }
}

} // namespace
