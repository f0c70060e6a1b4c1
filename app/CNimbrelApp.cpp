/*
 * Startup ends at a message box if the sockets fail; otherwise the modal dialog runs from start to
 * finish inside InitInstance.
 */
#include "app/CNimbrelApp.h"

#include "main_dialog/CNimbrelDlg.h"
#include "platform/AppMessageBox.h"
#include "platform/Sockets.h"
#include "resources/StringTable.h"

#include <QCoreApplication>

bool CNimbrelApp::InitInstance()
{
    if (!StartSockets()) {
        AfxMessageBox(LoadStringResource(IDS_SOCKETS_INIT_FAILED), MB_OK);
        return false;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Caldrimo"));

    CNimbrelDlg dlg;
    m_pMainWnd = &dlg;
    dlg.m_strInput = m_lpCmdLine;
    dlg.DoModal();
    // dlg is a local, so the pointer is cleared before it goes.
    m_pMainWnd = nullptr;
    return false;
}

bool CNimbrelApp::StartSockets()
{
    return AfxSocketInit();
}
