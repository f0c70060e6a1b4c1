// The window's side of a lookup: starting it, showing its progress and its
// records, stepping through them, and stopping it.

#include "lookup/LookupClient.h"
#include "lookup/LookupResult.h"
#include "lookup/NarrowQuery.h"
#include "main_dialog/CNimbrelDlg.h"
#include "platform/DataExchange.h"
#include "platform/DropDownComboBox.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QProgressBar>

#include <algorithm>

void CNimbrelDlg::SetLookupHelper(const QString& program, const QStringList& arguments)
{
    m_lookupClient->setHelperProgram(program, arguments);
}

// A failed helper arrives here too, as a result with the failure text.
void CNimbrelDlg::connectLookupClient()
{
    connect(m_lookupClient, &LookupClient::progressRange, this, &CNimbrelDlg::setProgressRange);
    connect(m_lookupClient, &LookupClient::progressPos, this,
            [this](int pos) { m_Progress->setValue(pos); });
    connect(m_lookupClient, &LookupClient::finished, this, [this](const LookupResult& result) {
        takeLookupResult(result);
        SendMessage(WM_LOOKUP_DONE, 0, 0);
    });
}

// A range of 0..0 would turn the bar into a busy indicator; an empty bar is
// what a lookup without records should leave.
void CNimbrelDlg::setProgressRange(int max)
{
    m_Progress->setRange(0, std::max(max, 1));
}

void CNimbrelDlg::takeLookupResult(const LookupResult& result)
{
    std::copy(result.addresses.begin(), result.addresses.end(), m_addresses.begin());
    std::copy(result.hostNames.begin(), result.hostNames.end(), m_hostNames.begin());
    m_recordCount = result.recordCount;
    m_ipText = result.ipText;
    m_hostText = result.hostText;
}

void CNimbrelDlg::OnLookup()
{
    UpdateData(true);
    RecordQuery();

    std::fill(m_addresses.begin(), m_addresses.end(), QString());
    std::fill(m_hostNames.begin(), m_hostNames.end(), QString());
    m_currentRecord = 0;
    m_recordCount = 0;
    SetDlgItemText(IDC_RECORD_INDEX, QStringLiteral("Record: 0"));
    SetDlgItemText(IDC_RECORD_COUNT, QStringLiteral("Nu. of Records:"));

    for (int id : {IDC_INPUT, IDC_LOOKUP, IDC_PASTE_INPUT, IDC_CLEAR_INPUT, IDC_TOOLS_IP,
                   IDC_TOOLS_HOST, IDC_COPY_IP, IDC_COPY_HOST})
        EnableDlgItem(id, false);
    m_Progress->setValue(0);
    EnableDlgItem(IDC_CLEAR_HISTORY, false);
    EnableDlgItem(IDC_STOP, true);

    m_ipText = LookupResult::pleaseWaitText();
    m_hostText = LookupResult::pleaseWaitText();
    UpdateData(false);

    m_narrowQuery = NarrowQuery(m_strInput);
    m_lookupClient->start(m_ipv, m_narrowQuery);
    m_worker = m_lookupClient;
}

LRESULT CNimbrelDlg::OnLookupDone(WPARAM, LPARAM)
{
    m_worker = nullptr;
    UpdateData(false);
    for (int id : {IDC_LOOKUP, IDC_INPUT, IDC_PASTE_INPUT, IDC_CLEAR_INPUT})
        EnableDlgItem(id, true);
    EnableDlgItem(IDC_STOP, false);
    for (int id : {IDC_TOOLS_IP, IDC_TOOLS_HOST, IDC_COPY_IP, IDC_COPY_HOST, IDC_CLEAR_HISTORY})
        EnableDlgItem(id, true);
    SetDlgItemText(IDC_RECORD_COUNT, QStringLiteral("Nu. of Records: %1").arg(m_recordCount));
    // The query box lost the focus when it was disabled; it gets it back, so
    // Enter starts the next lookup.
    if (QApplication::focusWidget() == this)
        m_cmbInput->setFocus(Qt::OtherFocusReason);
    return 0;
}

void CNimbrelDlg::OnRecordStep(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* upDown = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    const bool forward = upDown->iDelta == 1 && m_currentRecord < m_recordCount - 1;
    const bool back = upDown->iDelta == -1 && m_currentRecord > 0;
    if (forward || back) {
        m_currentRecord += forward ? 1 : -1;
        m_ipText = m_addresses[m_currentRecord];
        m_hostText = m_hostNames[m_currentRecord];
    }
    SetDlgItemText(IDC_RECORD_INDEX, QStringLiteral("Record: %1").arg(m_currentRecord));
    UpdateData(false);
    *pResult = 0;
}

void CNimbrelDlg::OnStopLookup()
{
    if (m_worker) {
        m_worker->abandon();
        m_worker = nullptr;
    }
    m_ipText.clear();
    m_hostText.clear();
    m_currentRecord = 0;
    m_recordCount = 0;
    m_Progress->setValue(0);
    UpdateData(false);
    OnLookupDone(0, 0);
}
