#pragma once

// The main window: the query, the IPv4/IPv6 mode and one result record at a
// time.
//
// How a lookup flows: "Nimbrel" (or Enter) takes the controls' contents into
// the members and hands the query and the mode to the lookup client, which
// passes them to its helper process, ready and waiting. The helper resolves
// the query forward to at most 15 addresses and each address back to a name
// (those side by side) and streams progress and the finished records back.
// On completion the window copies the records into m_addresses /
// m_hostNames, shows the first one and gives the controls back; the spin
// arrows then step through the records. Stop kills the helper: nothing of
// the lookup runs on, and a fresh helper is made ready for the next one.

#include "help/HomePageLink.h"
#include "ini/IniFile.h"
#include "main_dialog/MenuIconBitmap.h"
#include "platform/CDialog.h"
#include "platform/CToolTipCtrl.h"
#include "tools_menu/ToolLauncher.h"
#include "tools_menu/ToolMenuEntry.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <string>

class DropDownComboBox;
class IconButton;
class LinkControl;
class LookupClient;
class QMenu;
class QProgressBar;
struct LookupResult;

// Sent to the window when a lookup has ended and its records are in place.
inline constexpr unsigned WM_LOOKUP_DONE = WM_USER + 1;

class CNimbrelDlg : public CDialog
{
    Q_OBJECT

public:
    static constexpr int kRecordSlots = 30;

    explicit CNimbrelDlg(QWidget* parent = nullptr);
    ~CNimbrelDlg() override;

    QIcon m_hIcon;
    CToolTipCtrl m_ToolTip;
    QIcon m_hIconClearHistory;
    QIcon m_hIconClear;
    QIcon m_hIconCopyIP;
    QIcon m_hIconCopyHost;
    QIcon m_hIconDropArrow;
    QIcon m_hIconPaste;
    QIcon m_hIconStop;
    MenuIconBitmap m_bmpMenuTool;
    MenuIconBitmap m_bmpMenuCustomize;
    QString m_strDataFolder;
    QString m_strMenuConfPath;
    QString m_strHistoryPath;
    IniFile m_iniMenuConf;
    IniFile m_iniHistory;
    std::array<ToolMenuEntry, 7> m_ToolEntries;
    QString m_strInput;
    QString m_ipText;
    std::array<QString, kRecordSlots> m_addresses;
    std::array<QString, kRecordSlots> m_hostNames;
    int m_recordCount = 0;
    int m_currentRecord = 0;
    // The lookup in progress, null when none runs.
    LookupClient* m_worker = nullptr;
    std::string m_narrowQuery;
    QString m_hostText;
    int m_ipv = 0;
    IconButton* m_btnClear = nullptr;
    IconButton* m_btnCopyIP = nullptr;
    IconButton* m_btnCopyHost = nullptr;
    IconButton* m_btnPaste = nullptr;
    LinkControl* m_lnkHome = nullptr;
    QStringList m_History;
    IconButton* m_btnClearHistory = nullptr;
    IconButton* m_btnStop = nullptr;
    QProgressBar* m_Progress = nullptr;
    DropDownComboBox* m_cmbInput = nullptr;
    IconButton* m_btnToolsIP = nullptr;
    IconButton* m_btnToolsHost = nullptr;
    IconButton* m_btnToolsInput = nullptr;

    // The helper program the next lookups run in (nimbrel-resolver by
    // default; tests give a scripted one).
    void SetLookupHelper(const QString& program, const QStringList& arguments = {});
    // What the home-page link opens its URL with (the web browser by default).
    void SetUrlOpener(UrlOpener opener);
    // What the Tools popup starts its entries with (tests watch launches).
    void SetToolLauncher(ToolLauncher launcher);
    // The Tools popup filled from MenuConf.ini, ready to show: the entries'
    // captions with the tool image, a separator and "Customize".
    std::unique_ptr<QMenu> BuildToolsPopup();

protected:
    const MessageMap& GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;

    void OnRadioIPv4();
    void OnRadioIPv6();

    void OnLookup();
    LRESULT OnLookupDone(WPARAM wParam, LPARAM lParam);
    void OnRecordStep(NMHDR* pNMHDR, LRESULT* pResult);
    void OnStopLookup();

    // Fills m_History from History.ini (window creation).
    void LoadHistory();
    // Puts m_strInput at the top of the history and rewrites History.ini
    // (start of every lookup).
    void RecordQuery();
    void OnHistoryDropDown();
    void OnHistorySelChange();
    void OnClearHistory();

    void OnCopyIp();
    void OnCopyHost();
    void OnPasteInput();
    void OnClearInput();

    void OnClickHomePageLink(NMHDR* pNMHDR, LRESULT* pResult);
    void OnClickHelpLink(NMHDR* pNMHDR, LRESULT* pResult);

    void OnToolsButton(int id);

private:
    void connectLookupClient();
    void takeLookupResult(const LookupResult& result);
    void setProgressRange(int max);

    // Keeps a helper ready for the window's whole life.
    LookupClient* m_lookupClient = nullptr;
    UrlOpener m_urlOpener;
    ToolLauncher m_toolLauncher;

    void setButtonImages();
    void addToolTips();
    void loadIpVersion();
};
