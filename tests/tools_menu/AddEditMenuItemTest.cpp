// SPDX-License-Identifier: MIT
#include "ModalAnswer.h"
#include "ScopedVariable.h"
#include "TableTest.h"
#include "TempHome.h"
#include "resources/ResourceIds.h"
#include "tools_menu/MenuItemDialog.h"
#include "widgets/DialogBuilder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// Drives MenuItemDialog with simulated keys and clicks, then checks its fields, focus and result.
// Tests that need the window get it from open(), already filled and shown, and reach its widgets
// by resource id. A window that blocks, such as the warning or the file dialog, is answered by a
// whenModal armed before the key or click that opens it, while Browse can also be given a picker
// that opens nothing.
class AddEditMenuItemTest : public ::testing::Test
{
protected:
    // Opens the dialog as Edit does, with the texts of a row.
    static std::unique_ptr<MenuItemDialog> open(const QString& caption = {},
                                                const QString& application = {},
                                                const QString& parameters = {})
    {
        auto dialog = std::make_unique<MenuItemDialog>();
        // Set before the dialog shows, so these texts are the given row and not something the user
        // typed; the warning on OK depends on that difference.
        dialog->setEntry({caption, application, parameters});
        dialog->show();
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns the dialog.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    static QLineEdit* edit(MenuItemDialog& dialog, int id)
    {
        return control<QLineEdit>(dialog, id);
    }
    static QPushButton* button(MenuItemDialog& dialog, int id)
    {
        return control<QPushButton>(dialog, id);
    }

    // Google Test builds a new fixture for each test, so the temporary home is in place before the
    // body runs and outlives the dialogs, which are locals of the body.
    TempHome home;
};

TEST_F(AddEditMenuItemTest, OpensWithTheRowsTextsAndTheFocusInTheCaption)
{
    auto dialog = open(QStringLiteral("Ping"), QStringLiteral("ping"), QStringLiteral("-c 4 %val"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add/Edit Menu Item"));
    EXPECT_EQ(edit(*dialog, IDC_ENTRY_CAPTION)->text(), QStringLiteral("Ping"));
    EXPECT_EQ(edit(*dialog, IDC_ENTRY_APPLICATION)->text(), QStringLiteral("ping"));
    EXPECT_EQ(edit(*dialog, IDC_ENTRY_PARAMETERS)->text(), QStringLiteral("-c 4 %val"));
    // The Tab walk below starts here, and its sixth step must arrive here again.
    EXPECT_EQ(QApplication::focusWidget(), edit(*dialog, IDC_ENTRY_CAPTION));

    // Tab goes through the fields and the buttons in reading order.
    for (int id : {IDC_ENTRY_APPLICATION, IDC_ENTRY_BROWSE, IDC_ENTRY_PARAMETERS, IDOK, IDCANCEL,
                   IDC_ENTRY_CAPTION}) {
        // The key goes to whichever widget has the focus now, so each step builds on the one
        // before; the last wraps from Cancel to the caption.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), control(*dialog, id)) << id;
    }

    EXPECT_EQ(button(*dialog, IDOK)->text(), QStringLiteral("OK"));
    EXPECT_FALSE(button(*dialog, IDOK)->icon().isNull());
    EXPECT_TRUE(button(*dialog, IDOK)->isDefault());
    EXPECT_EQ(button(*dialog, IDCANCEL)->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(button(*dialog, IDCANCEL)->icon().isNull());
}

TEST_F(AddEditMenuItemTest, EnterInAnyFieldActsAsOkAndReturnsWhatWasTyped)
{
    auto dialog = open(QStringLiteral("Ping"));
    // The field that gets the focus on opening has its text selected, so
    // typing at once replaces it; End keeps it.
    EXPECT_EQ(edit(*dialog, IDC_ENTRY_CAPTION)->selectedText(), QStringLiteral("Ping"));
    QTest::keyClick(edit(*dialog, IDC_ENTRY_CAPTION), Qt::Key_End);
    // The keys are sent straight to the widget named, so the fields that follow can be filled
    // without moving the focus.
    QTest::keyClicks(edit(*dialog, IDC_ENTRY_CAPTION), QStringLiteral(" 4"));
    QTest::keyClicks(edit(*dialog, IDC_ENTRY_APPLICATION), QStringLiteral("ping"));
    // The value stands after "--", where it raises no warning. A message box would hold up the
    // Return below, as nothing here is armed to answer it.
    QTest::keyClicks(edit(*dialog, IDC_ENTRY_PARAMETERS), QStringLiteral("-c 4 -- \"%val\""));
    QTest::keyClick(edit(*dialog, IDC_ENTRY_PARAMETERS), Qt::Key_Return);
    // The dialog was opened with show(), not exec(), so the outcome is read from result() after
    // the key press has returned.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->entry(), (ToolMenuEntry{QStringLiteral("Ping 4"), QStringLiteral("ping"),
                                              QStringLiteral("-c 4 -- \"%val\"")}));
}

// One press of OK: the row the dialog opens with, the texts typed over it and the answer to the
// warning. The expected outcome is not stored, because the test derives it from the answer.
struct UnsafeLineCase
{
    std::string name;
    ToolMenuEntry given; // as Edit (or, empty, Add) puts it in
    // Typed over the field's text; a null text leaves the field alone.
    QString typedApplication;
    QString typedParameters;
    // The warning's answer; NoButton when no warning may come.
    QMessageBox::StandardButton answer;
    const char* warned; // a part of the warning
};

// Adds the case as a parameter to the fixture above, so each case runs as a test of its own, with
// its own home and dialog.
class UnsafeLine : public AddEditMenuItemTest, public ::testing::WithParamInterface<UnsafeLineCase>
{
};

// OK with a new or changed line that puts the value where it is unsafe
// warns; Yes keeps the line, No (the default) goes back to it.
TEST_P(UnsafeLine, OkWarnsAndTheUserDecides)
{
    const UnsafeLineCase& c = GetParam();
    auto dialog = open(c.given.caption, c.given.application, c.given.parameters);
    QLineEdit* parameters = edit(*dialog, IDC_ENTRY_PARAMETERS);
    for (const auto& [id, typed] : {std::pair{IDC_ENTRY_APPLICATION, c.typedApplication},
                                    std::pair{IDC_ENTRY_PARAMETERS, c.typedParameters}}) {
        if (typed.isNull())
            continue;
        // With everything selected the first key replaces the old text: typing "bash" over "ping"
        // leaves "bash", not "pingbash".
        edit(*dialog, id)->selectAll();
        QTest::keyClicks(edit(*dialog, id), typed);
    }
    QString warning;
    // Armed before Return is pressed, because the warning runs its own event loop inside that key
    // press and the timer polling there is what answers it.
    auto box = whenModal<QMessageBox>([&](QMessageBox& shown) {
        warning = shown.text();
        // No is the default, so a hasty Enter on the warning does not accept the line.
        EXPECT_EQ(shown.defaultButton(), shown.button(QMessageBox::No));
        shown.button(c.answer)->click();
    });
    QTest::keyClick(parameters, Qt::Key_Return);
    // With NoButton the dialog closes at once, no box is found and answered() stays false.
    EXPECT_EQ(box->answered(), c.answer != QMessageBox::NoButton);
    EXPECT_TRUE(warning.contains(QLatin1String(c.warned))) << warning.toStdString();
    // Yes and NoButton both end with the line accepted; just No sends the user back.
    const bool kept = c.answer != QMessageBox::No;
    // Rejected is also what result() gives while the dialog is still open, so the visibility check
    // below is what tells going back from a cancel.
    EXPECT_EQ(dialog->result(), kept ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(dialog->isVisible(), !kept);
    if (!kept) {
        // The keys sent above did not move the focus from the caption, so finding it here shows
        // that the dialog put it there, also in the case where just the application was changed.
        EXPECT_EQ(dialog->focusWidget(), parameters);
    }
}

// The cases cover a line without a warning, one kept on Yes, two sent back on No and one left
// unchanged. In "ssh %val" a value beginning with a dash would be read as an option. In
// ChangedApplicationIsWarned the parameters stay as given: for ping, -c takes a count, but once
// "bash" is typed the same -c 'host %val' is a script with the value inside.
INSTANTIATE_TEST_SUITE_P(
    AddEditMenuItemTest, UnsafeLine,
    ::testing::Values(UnsafeLineCase{"SafeLineIsNotWarned",
                                     {"Ping", "ping", {}},
                                     QString(),
                                     "-c 4 -- %val",
                                     QMessageBox::NoButton,
                                     ""},
                      UnsafeLineCase{"ValueWhereOptionsGoKeptOnYes",
                                     {"SSH", "ssh", {}},
                                     QString(),
                                     "%val",
                                     QMessageBox::Yes,
                                     "may be taken as an option"},
                      UnsafeLineCase{"ValueInAScriptBackOnNo",
                                     {"Host", "sh", {}},
                                     QString(),
                                     "-c 'host %val'",
                                     QMessageBox::No,
                                     "inside the script that sh runs"},
                      UnsafeLineCase{"ChangedApplicationIsWarned",
                                     {"Host", "ping", "-c 'host %val'"},
                                     "bash",
                                     QString(),
                                     QMessageBox::No,
                                     "inside the script that bash runs"},
                      // The user kept it before; a changed caption asks nothing again.
                      UnsafeLineCase{"UnchangedLineIsNotWarnedAgain",
                                     {"SSH", "ssh", "%val"},
                                     QString(),
                                     QString(),
                                     QMessageBox::NoButton,
                                     ""}),
    CaseName());

TEST_F(AddEditMenuItemTest, CancelAfterTypingReturnsNothing)
{
    auto dialog = open(QStringLiteral("Ping"), QStringLiteral("ping"));
    QTest::keyClicks(edit(*dialog, IDC_ENTRY_CAPTION), QStringLiteral("xyz"));
    QTest::keyClicks(edit(*dialog, IDC_ENTRY_PARAMETERS), QStringLiteral("%val"));
    // No whenModal is armed, so the test also relies on Cancel closing the dialog without a
    // question.
    QTest::mouseClick(button(*dialog, IDCANCEL), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(AddEditMenuItemTest, TypingInTheCaptionStopsAtTheVisibleWidth)
{
    auto dialog = open();
    QLineEdit* caption = edit(*dialog, IDC_ENTRY_CAPTION);
    // Wide letters, and far more of them than the field can show, so that the limit has to cut in.
    const QString typed(200, u'W');
    QTest::keyClicks(caption, typed);
    const QString kept = caption->text();
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_LT(kept.size(), typed.size());
    // The limit is on drawn width and not on a number of letters, so it is measured with the
    // field's own font against the room inside its frame.
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(kept), caption->contentsRect().width());
    // Narrow letters still fit where the wide ones stopped.
    caption->clear();
    // If 20 W were kept, 20 i must be taken in full, as they need no more room.
    QTest::keyClicks(caption, QString(kept.size(), u'i'));
    EXPECT_EQ(caption->text().size(), kept.size());

    // The application and the parameter line scroll, so they take it all.
    QTest::keyClicks(edit(*dialog, IDC_ENTRY_PARAMETERS), typed);
    EXPECT_EQ(edit(*dialog, IDC_ENTRY_PARAMETERS)->text(), typed);
}

// The width limit applies to typing. A caption that comes from a row passes it by, so opening a
// long entry and pressing OK does not shorten it.
TEST_F(AddEditMenuItemTest, ALongerCaptionGivenByEditIsKeptWhole)
{
    const QString longCaption(120, u'W');
    auto dialog = open(longCaption);
    EXPECT_EQ(edit(*dialog, IDC_ENTRY_CAPTION)->text(), longCaption);
    QTest::mouseClick(button(*dialog, IDOK), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // entry() is what the caller gets back, so it is checked as well as the field.
    EXPECT_EQ(dialog->entry().caption, longCaption);
}

TEST_F(AddEditMenuItemTest, BrowseKeepsWhatWasTypedAndTakesTheChosenPath)
{
    auto dialog = open(QString(), QStringLiteral("/usr/bin/ping"));
    QStringList asked;
    // The picker below captures this by reference, so changing it later changes what the next
    // Browse returns.
    QString answer = QStringLiteral("/opt/tools/bin/probe");
    // Stands in for the real file dialog: Browse returns at once, and the folder and filter it
    // would have opened with are noted in asked.
    dialog->setFilePicker([&](QWidget* parent, const QString& folder, const QString& filter) {
        EXPECT_EQ(parent, dialog.get());
        asked.append(folder);
        asked.append(filter);
        return answer;
    });
    QTest::keyClicks(edit(*dialog, IDC_ENTRY_CAPTION), QStringLiteral("Probe"));
    QTest::keyClicks(edit(*dialog, IDC_ENTRY_PARAMETERS), QStringLiteral("%val"));
    QTest::mouseClick(button(*dialog, IDC_ENTRY_BROWSE), Qt::LeftButton);
    // The folder comes from the application "/usr/bin/ping". Exactly two strings also means that
    // one click asked the picker once.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("/usr/bin"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(edit(*dialog, IDC_ENTRY_CAPTION)->text(), QStringLiteral("Probe"));
    EXPECT_EQ(edit(*dialog, IDC_ENTRY_APPLICATION)->text(), answer);
    EXPECT_EQ(edit(*dialog, IDC_ENTRY_PARAMETERS)->text(), QStringLiteral("%val"));

    // A cancelled picker leaves the fields as they are, typed text included.
    answer.clear();
    // Typed at the cursor, which still stands behind the earlier "%val", so the field reads "%val
    // -v" before the second Browse.
    QTest::keyClicks(edit(*dialog, IDC_ENTRY_PARAMETERS), QStringLiteral(" -v"));
    QTest::mouseClick(button(*dialog, IDC_ENTRY_BROWSE), Qt::LeftButton);
    EXPECT_EQ(edit(*dialog, IDC_ENTRY_APPLICATION)->text(), QStringLiteral("/opt/tools/bin/probe"));
    EXPECT_EQ(edit(*dialog, IDC_ENTRY_PARAMETERS)->text(), QStringLiteral("%val -v"));
}

TEST_F(AddEditMenuItemTest, BrowseStartsInTheFolderOfTheEnteredApplicationOrElseUsrBin)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString tool = folder.filePath(QStringLiteral("mytool"));
    QFile file(tool);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // A search on PATH passes over files that may not be executed, so the bare name "mytool" is
    // found only with this permission.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    // PATH holds this folder alone, so programs installed on the machine cannot affect the
    // bare-name cases. Being declared after folder, it is restored before the folder is removed.
    const ScopedVariable path("PATH", folder.path().toLocal8Bit());

    // Each pair is the text in the application field and the folder that Browse should start in.
    const std::pair<QString, QString> cases[] = {
        {{}, QStringLiteral("/usr/bin")},
        {QStringLiteral("   "), QStringLiteral("/usr/bin")},
        {tool, folder.path()},
        // A document or a program not yet created: its folder still serves.
        {folder.filePath(QStringLiteral("notes.txt")), folder.path()},
        {QStringLiteral("/no/such/folder/tool"), QStringLiteral("/usr/bin")},
        // A bare name is looked up on PATH, as it would be launched.
        {QStringLiteral("mytool"), folder.path()},
        {QStringLiteral("no-such-tool-here"), QStringLiteral("/usr/bin")},
    };
    for (const auto& [application, expected] : cases) {
        // Canonical paths resolve symbolic links, so a temporary folder or /usr/bin reached
        // through a link still compares equal.
        EXPECT_EQ(QDir(MenuItemDialog::browseStartFolder(application)).canonicalPath(),
                  QDir(expected).canonicalPath())
            << application.toStdString();
    }
}

TEST_F(AddEditMenuItemTest, TheFileDialogOffersEveryFileAndReturnsTheFullPath)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chosen = folder.filePath(QStringLiteral("probe"));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // "old-tool" is never created; its folder is enough to decide where the file dialog starts.
    auto dialog = open(QString(), folder.filePath(QStringLiteral("old-tool")));
    auto answer = whenModal<QFileDialog>([&](QFileDialog& files) {
        EXPECT_EQ(QDir(files.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
        EXPECT_EQ(files.nameFilters(), QStringList{QStringLiteral("All Files (*)")});
        EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFile);
        files.selectFile(QStringLiteral("probe"));
        // QFileDialog declares accept() protected while QDialog has it public, so the cast makes
        // the call possible. As accept() is virtual, the file dialog's own version still runs and
        // takes over the selected file.
        static_cast<QDialog&>(files).accept();
    });
    // Returns only after the file dialog has closed, so its answer has run by the next line.
    QTest::mouseClick(button(*dialog, IDC_ENTRY_BROWSE), Qt::LeftButton);
    // ASSERT, because without an answer the checks of the path below would say nothing.
    ASSERT_TRUE(answer->answered());
    EXPECT_EQ(QDir(edit(*dialog, IDC_ENTRY_APPLICATION)->text()).canonicalPath(),
              QDir(chosen).canonicalPath());
    // Checked separately, since canonicalPath above would turn a relative path into an absolute
    // one and hide the difference.
    EXPECT_TRUE(QDir::isAbsolutePath(edit(*dialog, IDC_ENTRY_APPLICATION)->text()));
}

} // namespace
