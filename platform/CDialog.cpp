/*
 * Builds a dialog's controls from its template and turns what Qt reports about them into commands,
 * notifications and messages looked up in the dialog's message map. Creation registers and
 * connects the controls before it runs OnInitDialog, so that code can already find them by id.
 * Signals of the controls reach SendCommand or SendNotify, while queued messages travel as an
 * event to event() and on to SendMessage. In each lookup the first matching entry wins. Esc and
 * the close box arrive in reject and take the command path too, whereas EndDialog goes straight to
 * done.
 */
#include "platform/CDialog.h"

#include "platform/ControlFactory.h"
#include "platform/DataExchange.h"
#include "platform/DropDownComboBox.h"
#include "platform/LinkControl.h"
#include "platform/UpDownControl.h"
#include "platform/WindowText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>

#include <set>

namespace {

// A private message queued for the dialog's thread.
class PostedMessageEvent : public QEvent
{
public:
    // The static registers the type once, even when several threads post their first message
    // together, so sender and receiver compare the same number.
    static QEvent::Type EventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    PostedMessageEvent(unsigned msg, WPARAM w, LPARAM l)
        : QEvent(EventType()), message(msg), wParam(w), lParam(l)
    {}

    const unsigned message;
    const WPARAM wParam;
    const LPARAM lParam;
};

// Reports an edit getting the focus as the command EN_SETFOCUS.
class FocusNotifier : public QObject
{
public:
    FocusNotifier(CDialog* dialog, int id) : QObject(dialog), m_dialog(dialog), m_id(id) {}

protected:
    // Only watches: the base class returns false, so the edit still handles the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_dialog->SendCommand(m_id, EN_SETFOCUS);
        return QObject::eventFilter(watched, event);
    }

private:
    CDialog* m_dialog;
    int m_id;
};

// The state bit of a list row that is selected.
constexpr unsigned kListRowSelected = 0x0002;

// Sends LVN_ITEMCHANGED once for each row in rows, in row order, with the
// selected bit going from oldState to newState.
void NotifyRowStates(CDialog* dialog, int id, const QItemSelection& rows, unsigned oldState,
                     unsigned newState)
{
    // A row can appear in several ranges, for example one per column. The set reports it once and
    // sorts the rows: ranges 4 to 5 and 2 to 2 give 2, 4, 5.
    std::set<int> changed;
    for (const QItemSelectionRange& range : rows) {
        // Only top-level rows count; a child's row number could be mistaken for that of a
        // top-level row.
        if (range.parent().isValid())
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row)
            changed.insert(row);
    }
    for (int row : changed) {
        NMLISTVIEW info;
        info.hdr = {id, LVN_ITEMCHANGED};
        info.iItem = row;
        info.uOldState = oldState;
        info.uNewState = newState;
        dialog->SendNotify(&info.hdr);
    }
}

Qt::WindowFlags FlagsFor(DialogFrame frame)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (frame) {
    case DialogFrame::MinimizeBox:
        return flags | Qt::WindowMinimizeButtonHint;
    case DialogFrame::Plain:
        return flags;
    case DialogFrame::ToolWindow:
        return (flags & ~Qt::Dialog) | Qt::Tool;
    }
    // Reached for a frame without a case above, which gets the plain frame.
    return flags;
}

} // namespace

// Keeps a reference to the template, not a copy, so the template must outlive the dialog:
// RadioGroup reads it again on each call. No controls exist until Create runs.
CDialog::CDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate)
{}

CDialog::~CDialog() = default;

bool CDialog::Create()
{
    if (m_created)
        return true;
    // Set before the build and OnInitDialog, so a nested call from there returns at once instead
    // of building the controls twice.
    m_created = true;
    buildControls();
    if (OnInitDialog()) {
        for (const ControlTemplate& control : m_template.controls) {
            // Controls without a positive id are not found here and are passed over, as are those
            // that OnInitDialog has disabled.
            QWidget* widget = GetDlgItem(control.id);
            if (widget && (control.styles & TabStop) && widget->isEnabled()) {
                widget->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    return true;
}

int CDialog::DoModal()
{
    // Does nothing if the dialog was created before, so values set between Create and DoModal
    // survive.
    Create();
    return exec();
}

void CDialog::EndDialog(int result)
{
    done(result);
}

void CDialog::buildControls()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(m_template.fontPointSize);
    setFont(font);
    // The window size and each control's place are scaled by these units, so they must be measured
    // before either is set.
    m_baseUnits = DialogBaseUnitsForFont(font);

    setWindowFlags(FlagsFor(m_template.frame));
    setWindowTitle(m_template.caption);
    setFixedSize(DialogUnitsToPixelsX(m_template.size.width(), m_baseUnits),
                 DialogUnitsToPixelsY(m_template.size.height(), m_baseUnits));

    QWidget* previous = nullptr;
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = CreateControl(control, m_baseUnits, this);
        // An up-down control attaches to the control just before it in the template, so the order
        // there matters; as the first control it would get a null buddy.
        if (auto* upDown = qobject_cast<UpDownControl*>(widget))
            upDown->SetBuddy(previous, control.styles & AlignRight, control.styles & ArrowKeys);
        // Ids of zero or below are not registered, so GetDlgItem cannot find them; a repeated
        // positive id keeps the last control.
        if (control.id > 0)
            m_controls[control.id] = widget;
        routeNotifications(control, widget);
        previous = widget;
    }
}

// Connects one control's Qt signals to the message map, by the first branch that fits its type.
// The lambdas copy the id instead of referring to the template entry, and the dialog as context
// object ends the connections when it is destroyed.
void CDialog::routeNotifications(const ControlTemplate& control, QWidget* widget)
{
    const int id = control.id;
    if (id <= 0)
        return;
    if (auto* combo = qobject_cast<DropDownComboBox*>(widget)) {
        connect(combo, &DropDownComboBox::dropDown, this,
                [this, id] { SendCommand(id, CBN_DROPDOWN); });
        // Qt emits activated for a choice by the user, not when code changes the current index, so
        // presetting a value sends no command.
        connect(combo, &QComboBox::activated, this, [this, id] { SendCommand(id, CBN_SELCHANGE); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, id] { SendCommand(id); });
    } else if (auto* link = qobject_cast<LinkControl*>(widget)) {
        connect(link, &LinkControl::linkClicked, this, [this, id](int index, const QString& href) {
            // Lives only for this call: a handler must not keep the header pointer after it
            // returns.
            NMLINK info;
            info.hdr = {id, NM_CLICK};
            info.item.iLink = index;
            info.item.szUrl = href;
            SendNotify(&info.hdr);
        });
    } else if (auto* upDown = qobject_cast<UpDownControl*>(widget)) {
        connect(upDown, &UpDownControl::deltaPos, this, [this, id](int delta) {
            NMUPDOWN info;
            info.hdr = {id, UDN_DELTAPOS};
            info.iDelta = delta;
            SendNotify(&info.hdr);
        });
    } else if (auto* list = qobject_cast<QTreeView*>(widget)) {
        // A selection move is reported as a list control reports it: first
        // the row that lost the selection, then the row that gained it.
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, id](const QItemSelection& selected, const QItemSelection& deselected) {
                    NotifyRowStates(this, id, deselected, kListRowSelected, 0);
                    NotifyRowStates(this, id, selected, 0, kListRowSelected);
                });
    } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)) {
        // The notifier is a child of the dialog, which deletes it.
        widget->installEventFilter(new FocusNotifier(this, id));
    }
}

QWidget* CDialog::GetDlgItem(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

void CDialog::SetDlgItemText(int id, const QString& text)
{
    if (QWidget* widget = GetDlgItem(id))
        SetWindowText(widget, text);
}

QString CDialog::GetDlgItemText(int id) const
{
    const QWidget* widget = GetDlgItem(id);
    // An unknown id gives an empty string, just as an empty control does.
    return widget ? GetWindowText(widget) : QString();
}

void CDialog::EnableDlgItem(int id, bool enable)
{
    QWidget* widget = GetDlgItem(id);
    if (!widget)
        return;
    // Qt would hand the focus of a control being disabled on to the next
    // one, where Enter would press that button instead of the default one;
    // the dialog holds the focus itself instead.
    QWidget* focused = QApplication::focusWidget();
    if (!enable && focused && (focused == widget || widget->isAncestorOf(focused)))
        setFocus(Qt::OtherFocusReason);
    widget->setEnabled(enable);
}

// Walks the template from firstId and stops at the next control that is not a radio button or that
// starts a new group. With radio buttons 10, 11 and 12, where 10 and 12 start groups,
// RadioGroup(10) gives 10 and 11. An unknown firstId gives an empty list.
std::vector<QAbstractButton*> CDialog::RadioGroup(int firstId) const
{
    std::vector<QAbstractButton*> group;
    bool inGroup = false;
    for (const ControlTemplate& control : m_template.controls) {
        if (!inGroup && control.id != firstId)
            continue;
        if (inGroup && (control.kind != ControlKind::RadioButton || (control.styles & GroupStart)))
            break;
        inGroup = true;
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(control.id)))
            group.push_back(button);
    }
    return group;
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return true;
}

// The map comes first, so a dialog's own entry for IDOK or IDCANCEL replaces the built-in
// handling, which applies to clicks only. False means that nothing handled the command.
bool CDialog::SendCommand(int id, int notifyCode)
{
    for (const MessageMapEntry& entry : GetMessageMap()) {
        if (entry.matchesCommand(id, notifyCode)) {
            entry.handler(*this, id, 0, 0, nullptr);
            return true;
        }
    }
    if (notifyCode != BN_CLICKED)
        return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

LRESULT CDialog::SendNotify(NMHDR* header)
{
    for (const MessageMapEntry& entry : GetMessageMap()) {
        if (entry.matchesNotify(header->idFrom, header->code))
            return entry.handler(*this, header->idFrom, 0, 0, header);
    }
    return 0;
}

LRESULT CDialog::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    for (const MessageMapEntry& entry : GetMessageMap()) {
        if (entry.matchesMessage(message))
            return entry.handler(*this, 0, wParam, lParam, nullptr);
    }
    return 0;
}

void CDialog::PostMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The event queue takes ownership and deletes the event after delivery, so it must be
    // allocated with new.
    QCoreApplication::postEvent(this, new PostedMessageEvent(message, wParam, lParam));
}

bool CDialog::event(QEvent* event)
{
    if (event->type() == PostedMessageEvent::EventType()) {
        const auto* posted = static_cast<PostedMessageEvent*>(event);
        SendMessage(posted->message, posted->wParam, posted->lParam);
        return true;
    }
    return QDialog::event(event);
}

// The static keeps the returned reference valid after the call; a dialog without a map of its own
// gets no handlers from it.
const MessageMap& CDialog::GetMessageMap() const
{
    static const MessageMap empty;
    return empty;
}

void CDialog::DoDataExchange(CDataExchange*)
{}

// This base version puts the members' values into the controls; an override that does not call it
// must do so itself.
bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // The members are filled before the dialog ends, so code after DoModal can read the new
    // values; OnCancel leaves them untouched.
    UpdateData(true);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Replaces QDialog's own ending so that the map and OnOK decide. EndDialog calls done and not
// accept, so this does not loop.
void CDialog::accept()
{
    SendCommand(IDOK);
}

void CDialog::reject()
{
    SendCommand(IDCANCEL);
}
