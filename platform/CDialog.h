#pragma once

#include "platform/DialogTemplate.h"
#include "platform/DialogUnits.h"
#include "platform/MessageMap.h"

#include <QDialog>

#include <map>
#include <vector>

class CDataExchange;
class QAbstractButton;

// A dialog built from a DialogTemplate, with the life cycle and the message
// routing the dialogs are written against:
// - Create() builds the controls from the template (placed in dialog units
//   converted with the dialog font) and runs OnInitDialog once;
//   DoModal() does the same and runs the dialog's own event loop.
// - Button clicks, notifications of the controls and private messages go
//   through the dialog's message map (GetMessageMap).
// - Enter presses the default button; Esc, the close box and Alt+F4 become
//   the command IDCANCEL, which by default ends the dialog (OnCancel).
// - UpdateData moves values between the controls and the members bound in
//   DoDataExchange.
class CDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~CDialog() override;

    bool Create();
    // Runs the dialog modally; returns IDOK, IDCANCEL or what EndDialog got.
    int DoModal();
    void EndDialog(int result);

    // The control with this id, or null.
    QWidget* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;
    // Disabling the control that has the focus leaves the focus with the
    // dialog itself, so Enter still goes to the default button.
    void EnableDlgItem(int id, bool enable);

    // true: controls into members; false: members into controls.
    bool UpdateData(bool saveAndValidate = true);

    // Runs the handler of a command (a button click by default) at once, as
    // a click on the control would.
    bool SendCommand(int id, int notifyCode = BN_CLICKED);
    // Runs the handler of a notification at once and returns its result.
    LRESULT SendNotify(NMHDR* header);
    // Runs the handler of a private message at once.
    LRESULT SendMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queues a private message for the dialog's thread; may be called from
    // any thread while the dialog exists.
    void PostMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

    const DialogTemplate& Template() const { return m_template; }
    DialogBaseUnits BaseUnits() const { return m_baseUnits; }
    // The radio buttons of the group that starts with firstId, in order.
    std::vector<QAbstractButton*> RadioGroup(int firstId) const;

protected:
    virtual const MessageMap& GetMessageMap() const;
    virtual void DoDataExchange(CDataExchange* pDX);
    // Returns true to give the focus to the first tab stop.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void accept() override;
    void reject() override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    void routeNotifications(const ControlTemplate& control, QWidget* widget);

    const DialogTemplate& m_template;
    DialogBaseUnits m_baseUnits{};
    std::map<int, QWidget*> m_controls;
    bool m_created = false;
};
