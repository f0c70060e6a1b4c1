/*
 * Sets up the main window, ties its controls to members and handlers, and switches it between IPv4
 * and IPv6 mode. The constructor prepares what needs no controls: the lookup client, the data
 * paths, the INI files and the images. OnInitDialog() does the rest once the control pointers are
 * bound, and ends by writing the members out to the controls. After that the message map leads
 * each user action to its handler, and the radio handlers store the chosen mode for the next start
 * to read.
 */
#include "main_dialog/CNimbrelDlg.h"

#include "lookup/LookupClient.h"
#include "main_dialog/DataFolder.h"
#include "main_dialog/IpVersionSetting.h"
#include "platform/DataExchange.h"
#include "platform/DropDownComboBox.h"
#include "platform/IconButton.h"
#include "platform/Icons.h"
#include "platform/LimitedLineEdit.h"
#include "platform/LinkControl.h"
#include "platform/UserFolders.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

#include <QProgressBar>

namespace {

const QString kIPv4Label = QStringLiteral("IPv4 Address, Host or Comp. Name:");
const QString kIPv6Label = QStringLiteral("IPv6 Address, Host or Comp. Name:");

constexpr int kQueryTypingLimit = 99;
constexpr int kProgressMaximum = 15;
constexpr QSize kButtonIconSize(16, 16);
constexpr QSize kDropArrowSize(6, 4);

} // namespace

CNimbrelDlg::CNimbrelDlg(QWidget* parent)
    : CDialog(MainDialogTemplate(), parent), m_lookupClient(new LookupClient(this))
{
    m_hIcon = LoadIconResource(IDR_MAINFRAME);
    connectLookupClient();

    const DataFolderPaths paths = PrepareDataFolder(UserAppDataFolder(), ProgramDataFolder());
    m_strDataFolder = paths.dataFolder;
    m_strMenuConfPath = paths.menuConfPath;
    m_strHistoryPath = paths.historyPath;
    // The file names must be set here, since OnInitDialog() later loads the history from its file.
    m_iniMenuConf.SetFileName(m_strMenuConfPath);
    m_iniHistory.SetFileName(m_strHistoryPath);

    m_hIconClearHistory = LoadIconResource(IDI_CLEAR_HISTORY);
    m_hIconClear = LoadIconResource(IDI_CLEAR);
    m_hIconCopyIP = LoadIconResource(IDI_COPY);
    m_hIconCopyHost = LoadIconResource(IDI_COPY);
    m_hIconPaste = LoadIconResource(IDI_PASTE);
    m_hIconStop = LoadIconResource(IDI_STOP);
    m_hIconDropArrow = LoadIconResource(IDI_DROP_ARROW);

    m_bmpMenuTool.Load(IDI_MENU_TOOL);
    m_bmpMenuCustomize.Load(IDI_MENU_CUSTOMIZE);
}

// A lookup still running is abandoned: its helper is killed, and nothing it
// produced reaches the window any more.
CNimbrelDlg::~CNimbrelDlg()
{
    // m_worker is null unless a lookup runs, so an idle window has nothing to abandon. This
    // happens in the destructor's body, while the members a late result would touch still exist.
    if (m_worker) {
        m_worker->abandon();
        m_worker = nullptr;
    }
}

const MessageMap& CNimbrelDlg::GetMessageMap() const
{
    // Built on the first call and shared by all windows of the class, which works because the
    // entries name member functions and no particular object. The range entry sends the Tools
    // buttons to one handler that gets the button's id, so IDC_TOOLS_HOST must keep a value
    // between IDC_TOOLS_IP and IDC_TOOLS_INPUT.
    static const MessageMap map = {
        OnCommandEntry(IDOK, &CNimbrelDlg::OnOK),
        OnCommandEntry(IDCANCEL, &CNimbrelDlg::OnCancel),
        OnCommandEntry(IDC_LOOKUP, &CNimbrelDlg::OnLookup),
        OnCommandEntry(IDC_COPY_IP, &CNimbrelDlg::OnCopyIp),
        OnCommandEntry(IDC_COPY_HOST, &CNimbrelDlg::OnCopyHost),
        OnNotifyEntry(NM_CLICK, IDC_HOME_LINK, &CNimbrelDlg::OnClickHomePageLink),
        OnMessageEntry(WM_LOOKUP_DONE, &CNimbrelDlg::OnLookupDone),
        OnNotifyEntry(UDN_DELTAPOS, IDC_RECORD_SPIN, &CNimbrelDlg::OnRecordStep),
        OnCommandEntry(IDC_IPV4, &CNimbrelDlg::OnRadioIPv4),
        OnCommandEntry(IDC_IPV6, &CNimbrelDlg::OnRadioIPv6),
        OnCommandEntry(IDC_CLEAR_INPUT, &CNimbrelDlg::OnClearInput),
        OnCommandEntry(IDC_PASTE_INPUT, &CNimbrelDlg::OnPasteInput),
        OnCommandEntry(IDC_CLEAR_HISTORY, &CNimbrelDlg::OnClearHistory),
        OnCommandEntry(IDC_STOP, &CNimbrelDlg::OnStopLookup),
        OnControlEntry(CBN_SELCHANGE, IDC_INPUT, &CNimbrelDlg::OnHistorySelChange),
        OnControlEntry(CBN_DROPDOWN, IDC_INPUT, &CNimbrelDlg::OnHistoryDropDown),
        OnCommandRangeEntry(IDC_TOOLS_IP, IDC_TOOLS_INPUT, &CNimbrelDlg::OnToolsButton),
        OnNotifyEntry(NM_CLICK, IDC_HELP_LINK, &CNimbrelDlg::OnClickHelpLink),
    };
    return map;
}

// Serves both directions: UpdateData(true) carries the controls' contents into the members,
// UpdateData(false) the members into the controls. A handler that changes one member therefore
// reads first and writes afterwards, or it would overwrite the other fields with old values.
void CNimbrelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INPUT, m_strInput);
    DDX_Text(pDX, IDC_IP_TEXT, m_ipText);
    DDX_Text(pDX, IDC_HOST_TEXT, m_hostText);
    // The value is the position in the radio group that starts at IDC_IPV4: 0 for IPv4, 1 for
    // IPv6. The setting stores the same numbers.
    DDX_Radio(pDX, IDC_IPV4, m_ipv);
    // From here on pointers to the controls are bound, not values. IDC_INPUT occurs in both parts:
    // its text goes to m_strInput, the combo box itself to m_cmbInput.
    DDX_Control(pDX, IDC_CLEAR_INPUT, m_btnClear);
    DDX_Control(pDX, IDC_COPY_IP, m_btnCopyIP);
    DDX_Control(pDX, IDC_COPY_HOST, m_btnCopyHost);
    DDX_Control(pDX, IDC_PASTE_INPUT, m_btnPaste);
    DDX_Control(pDX, IDC_HOME_LINK, m_lnkHome);
    DDX_Control(pDX, IDC_CLEAR_HISTORY, m_btnClearHistory);
    DDX_Control(pDX, IDC_STOP, m_btnStop);
    DDX_Control(pDX, IDC_PROGRESS, m_Progress);
    DDX_Control(pDX, IDC_INPUT, m_cmbInput);
    DDX_Control(pDX, IDC_TOOLS_IP, m_btnToolsIP);
    DDX_Control(pDX, IDC_TOOLS_HOST, m_btnToolsHost);
    DDX_Control(pDX, IDC_TOOLS_INPUT, m_btnToolsInput);
}

bool CNimbrelDlg::OnInitDialog()
{
    // Has to come first: the control pointers start out null, and the lines below use them.
    CDialog::OnInitDialog();
    setWindowTitle(QStringLiteral("Nimbrel (64-bit)"));
    m_cmbInput->Edit()->LimitText(kQueryTypingLimit);
    setWindowIcon(m_hIcon);
    m_Progress->setRange(0, kProgressMaximum);
    // No lookup runs yet, so there is nothing to stop.
    EnableDlgItem(IDC_STOP, false);
    setButtonImages();
    LoadHistory();
    addToolTips();
    loadIpVersion();
    // Must follow loadIpVersion(), which only sets m_ipv and the label; this call is what selects
    // the matching radio button.
    UpdateData(false);
    return true;
}

// Needs the icons loaded by the constructor and the button pointers, so it can run only after the
// controls are bound.
void CNimbrelDlg::setButtonImages()
{
    m_btnClearHistory->SetImage(m_hIconClearHistory, kButtonIconSize);
    m_btnClear->SetImage(m_hIconClear, kButtonIconSize);
    m_btnCopyIP->SetImage(m_hIconCopyIP, kButtonIconSize);
    m_btnCopyHost->SetImage(m_hIconCopyHost, kButtonIconSize);
    m_btnPaste->SetImage(m_hIconPaste, kButtonIconSize);
    m_btnStop->SetImage(m_hIconStop, kButtonIconSize);
    m_btnToolsIP->SetImage(m_hIconDropArrow, kDropArrowSize);
    m_btnToolsHost->SetImage(m_hIconDropArrow, kDropArrowSize);
    m_btnToolsInput->SetImage(m_hIconDropArrow, kDropArrowSize);
}

void CNimbrelDlg::addToolTips()
{
    // The tooltip control has to exist before tools can be added to it.
    m_ToolTip.Create(this);
    m_ToolTip.AddTool(m_btnClear, QStringLiteral("Clear"));
    m_ToolTip.AddTool(m_btnCopyHost, QStringLiteral("Copy Host to Clipboard"));
    m_ToolTip.AddTool(m_btnCopyIP, QStringLiteral("Copy IP to Clipboard"));
    m_ToolTip.AddTool(m_btnPaste, QStringLiteral("Paste"));
    m_ToolTip.AddTool(m_btnClearHistory, QStringLiteral("Clear History"));
    m_ToolTip.AddTool(m_btnStop, QStringLiteral("Cancel"));
    m_ToolTip.AddTool(m_btnToolsIP, QStringLiteral("Tools"));
    m_ToolTip.AddTool(m_btnToolsHost, QStringLiteral("Tools"));
    m_ToolTip.AddTool(m_btnToolsInput, QStringLiteral("Tools"));
    m_ToolTip.Activate(true);
}

// The mode is read before the key is created, so the very first start shows
// the template's label; from then on the radio buttons can store the mode.
void CNimbrelDlg::loadIpVersion()
{
    // With no stored mode this 0 stands, which means IPv4, and the label is left alone. A stored 1
    // gives the IPv6 label, any other value the IPv4 one.
    m_ipv = 0;
    if (const auto stored = ReadIpVersionSetting()) {
        m_ipv = *stored;
        SetDlgItemText(IDC_QUERY_LABEL, m_ipv == 1 ? kIPv6Label : kIPv4Label);
    }
    CreateIpVersionKey();
}

// Enter presses the "Nimbrel" button; the OK command never closes the window.
void CNimbrelDlg::OnOK()
{}

void CNimbrelDlg::OnRadioIPv4()
{
    SetDlgItemText(IDC_QUERY_LABEL, kIPv4Label);
    // Brings m_ipv in line with the button just chosen. The other fields are read too, so a query
    // typed but not yet looked up is in m_strInput afterwards.
    UpdateData(true);
    WriteIpVersionSetting(0);
}

void CNimbrelDlg::OnRadioIPv6()
{
    SetDlgItemText(IDC_QUERY_LABEL, kIPv6Label);
    UpdateData(true);
    // loadIpVersion() compares the stored value with this 1 to pick the IPv6 label at the next
    // start, so the two must change together.
    WriteIpVersionSetting(1);
}
