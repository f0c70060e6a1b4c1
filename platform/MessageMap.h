#pragma once

#include "platform/Messages.h"

#include <functional>
#include <vector>

class CDialog;

// One row of a dialog's message map: which message, notification code and
// control id (or id range) it matches, and the handler that runs.
struct MessageMapEntry
{
    enum class Kind { Command, Notify, Message };

    Kind kind;
    unsigned message = 0; // Message rows: the private message number
    int code = 0;         // Command and Notify rows: the notification code
    int firstId = 0;
    int lastId = 0;
    std::function<LRESULT(CDialog&, int id, WPARAM, LPARAM, NMHDR*)> handler;

    bool matchesCommand(int id, int notifyCode) const
    {
        return kind == Kind::Command && code == notifyCode && id >= firstId && id <= lastId;
    }
    bool matchesNotify(int id, int notifyCode) const
    {
        return kind == Kind::Notify && code == notifyCode && id >= firstId && id <= lastId;
    }
    bool matchesMessage(unsigned msg) const { return kind == Kind::Message && message == msg; }
};

using MessageMap = std::vector<MessageMapEntry>;

// Builders for the rows, so a dialog's map reads as a table:
//   static const MessageMap map = {
//       OnCommandEntry(IDC_LOOKUP, &CNimbrelDlg::OnLookup),
//       OnNotifyEntry(UDN_DELTAPOS, IDC_RECORD_SPIN, &CNimbrelDlg::OnRecordStep),
//       OnMessageEntry(WM_LOOKUP_DONE, &CNimbrelDlg::OnLookupDone),
//   };

template <class Dlg> MessageMapEntry OnControlEntry(int notifyCode, int id, void (Dlg::*handler)())
{
    return {MessageMapEntry::Kind::Command,
            0,
            notifyCode,
            id,
            id,
            [handler](CDialog& dlg, int, WPARAM, LPARAM, NMHDR*) -> LRESULT {
                (static_cast<Dlg&>(dlg).*handler)();
                return 0;
            }};
}

// A button click (BN_CLICKED) or a menu command with this id.
template <class Dlg> MessageMapEntry OnCommandEntry(int id, void (Dlg::*handler)())
{
    return OnControlEntry(BN_CLICKED, id, handler);
}

// A button click from any control with an id in [firstId, lastId]; the
// handler receives the id.
template <class Dlg>
MessageMapEntry OnCommandRangeEntry(int firstId, int lastId, void (Dlg::*handler)(int))
{
    return {MessageMapEntry::Kind::Command,
            0,
            BN_CLICKED,
            firstId,
            lastId,
            [handler](CDialog& dlg, int id, WPARAM, LPARAM, NMHDR*) -> LRESULT {
                (static_cast<Dlg&>(dlg).*handler)(id);
                return 0;
            }};
}

template <class Dlg>
MessageMapEntry OnNotifyEntry(int notifyCode, int id, void (Dlg::*handler)(NMHDR*, LRESULT*))
{
    return {MessageMapEntry::Kind::Notify,
            0,
            notifyCode,
            id,
            id,
            [handler](CDialog& dlg, int, WPARAM, LPARAM, NMHDR* header) -> LRESULT {
                LRESULT result = 0;
                (static_cast<Dlg&>(dlg).*handler)(header, &result);
                return result;
            }};
}

template <class Dlg>
MessageMapEntry OnMessageEntry(unsigned message, LRESULT (Dlg::*handler)(WPARAM, LPARAM))
{
    return {MessageMapEntry::Kind::Message,
            message,
            0,
            0,
            0,
            [handler](CDialog& dlg, int, WPARAM wParam, LPARAM lParam, NMHDR*) -> LRESULT {
                return (static_cast<Dlg&>(dlg).*handler)(wParam, lParam);
            }};
}
