// The main window's two links away from the lookup: Help and the home page.

#include "help/CEULADlg.h"
#include "help/CGlobalFunctions.h"
#include "help/HelpDocument.h"
#include "help/HomePageLink.h"
#include "main_dialog/CNimbrelDlg.h"

#include <QDesktopServices>

void CNimbrelDlg::OnClickHelpLink(NMHDR*, LRESULT* pResult)
{
    // A fresh window for every click, gone when it is closed.
    CEULADlg dialog(this);
    dialog.m_strText = HelpDocumentText();
    dialog.DoModal();
    *pResult = 0;
}

void CNimbrelDlg::OnClickHomePageLink(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* link = reinterpret_cast<const NMLINK*>(pNMHDR);
    const QUrl url = HomePageUrl(link->item.szUrl, CGlobalFunctions::GetFileVersionString());
    if (!url.isEmpty()) {
        if (m_urlOpener)
            m_urlOpener(url);
        else
            QDesktopServices::openUrl(url);
    }
    *pResult = 0;
}

void CNimbrelDlg::SetUrlOpener(UrlOpener opener)
{
    m_urlOpener = std::move(opener);
}
