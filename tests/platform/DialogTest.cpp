/*
 * Checks how a dialog built from a template places its controls, exchanges data with its members
 * and routes events to handlers. The template supplies the controls, and the test dialog's message
 * map ties their ids and codes to handlers that append a line to a shared list of calls. The
 * fixture creates and shows a new dialog before each test, which then acts on the controls and
 * compares that list, the members or the geometry. Since the list keeps arrival order, the order
 * of the simulated events matters.
 */
#include "platform/CDialog.h"
#include "platform/DataExchange.h"
#include "platform/DropDownComboBox.h"
#include "platform/UpDownControl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Id 21 lies inside the tool range but has no control, so the range entry in the map covers more
// ids than the template uses.
enum : int {
    kEdit = 10,
    kRadioA = 11,
    kRadioB = 12,
    kGo = 13,
    kToolFirst = 20,
    kToolLast = 22,
    kSpin = 30,
    kCombo = 31
};
constexpr unsigned kPrivate = WM_USER + 1;

const DialogTemplate& TestTemplate()
{
    // Built once and kept for the whole run, so the returned reference stays valid. The spin
    // control comes right after the edit, and a Down key in that edit is expected to step it.
    static const DialogTemplate dialog{
        1,
        QStringLiteral("Test"),
        {200, 100},
        8,
        DialogFrame::Plain,
        {
            {kEdit,
             ControlKind::Edit,
             QStringLiteral("template"),
             {5, 5, 80, 14},
             TabStop | Border},
            {kSpin, ControlKind::UpDown, {}, {75, 5, 10, 14}, AlignRight | ArrowKeys},
            {kRadioA, ControlKind::RadioButton, QStringLiteral("A"), {5, 25, 30, 10}, GroupStart},
            {kRadioB, ControlKind::RadioButton, QStringLiteral("B"), {40, 25, 30, 10}},
            {kGo, ControlKind::DefaultPushButton, QStringLiteral("Go"), {5, 40, 40, 14}, TabStop},
            {kToolFirst, ControlKind::PushButton, QStringLiteral("T0"), {50, 40, 20, 14}},
            {kToolLast, ControlKind::PushButton, QStringLiteral("T2"), {75, 40, 20, 14}},
            {kCombo, ControlKind::DropDownCombo, {}, {5, 60, 80, 40}, TabStop},
        }};
    return dialog;
}

// Records what reaches its handlers.
class TestDialog : public CDialog
{
public:
    TestDialog() : CDialog(TestTemplate()) {}

    std::vector<QString> calls;
    QString text = QStringLiteral("start");
    // Zero-based place in the radio group: 0 is kRadioA, 1 is kRadioB, and -1 leaves both
    // unchecked.
    int choice = 1;

protected:
    const MessageMap& GetMessageMap() const override
    {
        static const MessageMap map = {
            OnCommandEntry(kGo, &TestDialog::OnGo),
            OnCommandRangeEntry(kToolFirst, kToolLast, &TestDialog::OnTool),
            OnNotifyEntry(UDN_DELTAPOS, kSpin, &TestDialog::OnSpin),
            OnMessageEntry(kPrivate, &TestDialog::OnPrivate),
            OnControlEntry(CBN_DROPDOWN, kCombo, &TestDialog::OnDropDown),
        };
        return map;
    }
    // One function serves both directions: UpdateData(true) reads the controls into the members,
    // UpdateData(false) writes the members to the controls.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kEdit, text);
        DDX_Radio(pDX, kRadioA, choice);
    }
    void OnCancel() override
    {
        // Recorded before the base class closes the dialog, so Esc and the close box both leave a
        // trace.
        calls.push_back(QStringLiteral("cancel"));
        CDialog::OnCancel();
    }

private:
    void OnGo() { calls.push_back(QStringLiteral("go")); }
    void OnTool(int id) { calls.push_back(QStringLiteral("tool %1").arg(id)); }
    // The header is the first part of the larger NMUPDOWN, which is why the cast can reach iDelta.
    void OnSpin(NMHDR* header, LRESULT* result)
    {
        calls.push_back(QStringLiteral("spin %1").arg(reinterpret_cast<NMUPDOWN*>(header)->iDelta));
        *result = 0;
    }
    LRESULT OnPrivate(WPARAM w, LPARAM l)
    {
        calls.push_back(QStringLiteral("private %1 %2").arg(w).arg(l));
        return 0;
    }
    void OnDropDown() { calls.push_back(QStringLiteral("dropdown")); }
};

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.Create();
        dialog.show();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a dialog
        // that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    TestDialog dialog;
};

TEST_F(DialogTest, DataExchangeMovesTextAndRadioBothWays)
{
    // The template gives this edit the text "template"; finding "start" shows that creating the
    // dialog already copied the members to the controls.
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.GetDlgItem(kEdit))->text(), QStringLiteral("start"));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(kRadioB))->isChecked());

    QTest::mouseClick(dialog.GetDlgItem(kRadioA), Qt::LeftButton);
    dialog.SetDlgItemText(kEdit, QStringLiteral("typed"));
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.text, QStringLiteral("typed"));
    EXPECT_EQ(dialog.choice, 0);

    // No button has place -1, so writing it must also uncheck kRadioA, which the click above had
    // checked.
    dialog.choice = -1;
    dialog.UpdateData(false);
    EXPECT_FALSE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(kRadioA))->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(kRadioB))->isChecked());
}

TEST_F(DialogTest, ClicksNotificationsAndMessagesReachTheirHandlers)
{
    QTest::mouseClick(dialog.GetDlgItem(kGo), Qt::LeftButton);
    // The last tool is clicked before the first, so the recorded ids 22 and 20 show that the
    // handler gets the id of the clicked button.
    QTest::mouseClick(dialog.GetDlgItem(kToolLast), Qt::LeftButton);
    QTest::mouseClick(dialog.GetDlgItem(kToolFirst), Qt::LeftButton);
    dialog.GetDlgItem(kEdit)->setFocus();
    QTest::keyClick(dialog.GetDlgItem(kEdit), Qt::Key_Down);
    qobject_cast<DropDownComboBox*>(dialog.GetDlgItem(kCombo))->showPopup();
    // A posted message waits in the queue until processEvents runs, so its entry comes last.
    dialog.PostMessage(kPrivate, 3, 4);
    QCoreApplication::processEvents();

    const std::vector<QString> expected = {
        QStringLiteral("go"),     QStringLiteral("tool 22"),  QStringLiteral("tool 20"),
        QStringLiteral("spin 1"), QStringLiteral("dropdown"), QStringLiteral("private 3 4")};
    EXPECT_EQ(dialog.calls, expected);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscCancels)
{
    dialog.GetDlgItem(kEdit)->setFocus();
    // Enter in the edit reaches OnGo through the default button. OnGo does not close the dialog,
    // so it is still visible for the Esc step.
    QTest::keyClick(dialog.GetDlgItem(kEdit), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.GetDlgItem(kEdit), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDCANCEL);
    const std::vector<QString> expected = {QStringLiteral("go"), QStringLiteral("cancel")};
    EXPECT_EQ(dialog.calls, expected);
}

TEST_F(DialogTest, TheCloseBoxCancels)
{
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.calls, std::vector<QString>{QStringLiteral("cancel")});
}

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsOfTheDialogFont)
{
    // Expected pixels are worked out from the dialog's own base units, so the check does not
    // depend on which font the machine has.
    const QRect expected = DialogUnitsToPixels({5, 40, 40, 14}, dialog.BaseUnits());
    EXPECT_EQ(dialog.GetDlgItem(kGo)->geometry(), expected);
    EXPECT_EQ(dialog.size(), QSize(DialogUnitsToPixelsX(200, dialog.BaseUnits()),
                                   DialogUnitsToPixelsY(100, dialog.BaseUnits())));
    // No control has id 99, and looking it up gives null.
    EXPECT_EQ(dialog.GetDlgItem(99), nullptr);
}

} // namespace
