// SPDX-License-Identifier: MIT
#include "main_dialog/MainWindow.h"

#include "help/HelpDialog.h"
#include "help/HelpDocument.h"
#include "help/Version.h"
#include "history/HistoryFile.h"
#include "history/VisibleText.h"
#include "ini/IniSaveFailures.h"
#include "lookup/LookupClient.h"
#include "lookup/LookupTexts.h"
#include "lookup/NarrowQuery.h"
#include "lookup/RecordLines.h"
#include "main_dialog/ClipboardText.h"
#include "os/UserFolders.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "settings/IpVersionSetting.h"
#include "widgets/Announcer.h"
#include "widgets/DialogBuilder.h"
#include "widgets/DropDownComboBox.h"
#include "widgets/IconButton.h"
#include "widgets/Icons.h"
#include "widgets/LimitedLineEdit.h"
#include "widgets/LinkControl.h"
#include "widgets/ProgressBar.h"
#include "widgets/UntoldChanges.h"
#include "widgets/UpDownControl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

const QString kIPv4Label = QStringLiteral("IPv4 Address, Host or Comp. Name:");
const QString kIPv6Label = QStringLiteral("IPv6 Address, Host or Comp. Name:");

constexpr int kProgressMaximum = static_cast<int>(LookupResult::kMaxRecords);
// At the template's font size; they grow with the text.
constexpr QSize kButtonIconSize(16, 16);
constexpr QSize kDropArrowSize(6, 4);

QString recordIndexText(int index)
{
    return QStringLiteral("Record: %1").arg(index);
}

// "Record 0 of 15: 192.0.2.7, www.example.org", with "(20 found)" after the
// count when the cut to 15 left addresses out; without records the text in
// the address box ("Please Wait", a failure text, or nothing after Stop).
QString recordDescription(const LookupResult& result, int index)
{
    if (result.records.empty()) {
        const QString detailed = failureWithDetail(result);
        return detailed.isEmpty() ? lookupTexts(result).address : detailed;
    }
    const LookupRecord& record = result.records[static_cast<std::size_t>(index)];
    const auto shown = static_cast<int>(result.records.size());
    const QString found = result.addressesFound > shown
                              ? QStringLiteral(" (%1 found)").arg(result.addressesFound)
                              : QString();
    return QStringLiteral("Record %1 of %2%3: %4, %5")
        .arg(index)
        .arg(shown)
        .arg(found, recordText(record.address), recordText(record.hostName));
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : MainWindow(DataFolder(userAppDataFolder(), programDataFolder()), parent)
{}

MainWindow::MainWindow(DataFolder dataFolder, QWidget* parent)
    : QDialog(parent), m_dataFolder(std::move(dataFolder)), m_history(m_dataFolder.historyPath()),
      m_toolsPopup(m_dataFolder.menuConfPath()),
      m_urlOpener([](const QUrl& url) { QDesktopServices::openUrl(url); }), m_saveFailures(this)
{
    m_metrics = buildDialog(*this, mainDialogTemplate());
    takeControls();
    setWindowTitle(QStringLiteral("Nimbrel (64-bit)"));
    m_queryBox->limitedEdit()->setTextLimit(static_cast<int>(kMaxQueryBytes));
    // Every paste into the query takes the text as the Paste button does,
    // line breaks and all.
    m_queryBox->limitedEdit()->keepLineBreaks(true);
    // The drop-down shows every stored query without scrolling.
    m_queryBox->setMaxVisibleItems(kMaxStoredQueries);
    setWindowIcon(loadIconResource(IDR_MAINFRAME));
    m_progress->setRange(0, kProgressMaximum);
    setControlEnabled(m_stopButton, false);
    setButtonImages();
    for (IconButton* tools : {m_toolsAddressButton, m_toolsHostButton, m_toolsQueryButton})
        tools->setOpensMenu(true);
    addToolTips();
    nameControls();
    addCopyAllAction();
    addHelpAction();
    addStopKey();
    m_announcer = new Announcer(this);
    loadIpVersion();
    connectControls();
    prepareDataFolder();
}

// A lookup still running is abandoned with the client: its helper is killed,
// and nothing it produced reaches the window any more.
MainWindow::~MainWindow() = default;

void MainWindow::takeControls()
{
    m_queryLabel = control<QLabel>(*this, IDC_QUERY_LABEL);
    m_queryBox = control<DropDownComboBox>(*this, IDC_INPUT);
    m_addressBox = control<LimitedLineEdit>(*this, IDC_IP_TEXT);
    m_hostBox = control<LimitedLineEdit>(*this, IDC_HOST_TEXT);
    m_recordArrows = control<UpDownControl>(*this, IDC_RECORD_SPIN);
    m_recordCount = control<QLabel>(*this, IDC_RECORD_COUNT);
    m_recordIndex = control<QLabel>(*this, IDC_RECORD_INDEX);
    m_homeLink = control<LinkControl>(*this, IDC_HOME_LINK);
    m_helpLink = control<LinkControl>(*this, IDC_HELP_LINK);
    m_ipv4Button = control<QRadioButton>(*this, IDC_IPV4);
    m_ipv6Button = control<QRadioButton>(*this, IDC_IPV6);
    m_lookupButton = control<QPushButton>(*this, IDC_LOOKUP);
    m_stopButton = control<IconButton>(*this, IDC_STOP);
    m_copyAddressButton = control<IconButton>(*this, IDC_COPY_IP);
    m_copyHostButton = control<IconButton>(*this, IDC_COPY_HOST);
    m_clearButton = control<IconButton>(*this, IDC_CLEAR_INPUT);
    m_pasteButton = control<IconButton>(*this, IDC_PASTE_INPUT);
    m_clearHistoryButton = control<IconButton>(*this, IDC_CLEAR_HISTORY);
    m_toolsAddressButton = control<IconButton>(*this, IDC_TOOLS_IP);
    m_toolsHostButton = control<IconButton>(*this, IDC_TOOLS_HOST);
    m_toolsQueryButton = control<IconButton>(*this, IDC_TOOLS_INPUT);
    m_progress = control<ProgressBar>(*this, IDC_PROGRESS);
}

// In the order of the window's routing: buttons, links, the lookup's end,
// the spin arrows, the mode, the query box's buttons, the history, the
// Tools buttons and Help. Esc and the close box end the dialog as any
// dialog's do; Enter presses the default button, "Nimbrel".
void MainWindow::connectControls()
{
    connect(m_lookupButton, &QPushButton::clicked, this, &MainWindow::startLookup);
    connect(m_copyAddressButton, &QPushButton::clicked, this, &MainWindow::copyAddress);
    connect(m_copyHostButton, &QPushButton::clicked, this, &MainWindow::copyHost);
    connect(m_copyAllAction, &QAction::triggered, this, &MainWindow::copyAllRecords);
    connect(m_homeLink, &LinkControl::linkClicked, this,
            [this](int, const QString& href) { openHomePage(href); });
    // The lookup's end: connected in lookupClient(), made as a query begins.
    connect(m_recordArrows, &UpDownControl::stepped, this, &MainWindow::stepRecord);
    connectIpVersionButton(m_ipv4Button, IpVersion::Ipv4);
    connectIpVersionButton(m_ipv6Button, IpVersion::Ipv6);
    connect(m_clearButton, &QPushButton::clicked, this, &MainWindow::clearQuery);
    connect(m_pasteButton, &QPushButton::clicked, this, &MainWindow::pasteQuery);
    connect(m_clearHistoryButton, &QPushButton::clicked, this, &MainWindow::clearHistory);
    connect(m_stopButton, &QPushButton::clicked, this, &MainWindow::stopLookup);
    connect(m_queryBox, &QComboBox::activated, this, &MainWindow::pickHistoryEntry);
    connect(m_queryBox, &DropDownComboBox::dropDown, this, &MainWindow::fillHistoryList);
    // The first key typed or pasted into the query, or the history list
    // opened to pick one, starts the helper.
    connect(m_queryBox->lineEdit(), &QLineEdit::textEdited, this, &MainWindow::lookupClient);
    connect(m_queryBox, &DropDownComboBox::dropDown, this, &MainWindow::lookupClient);
    // Saves queued by the history fail after the call that queued them.
    connect(IniSaveFailures::instance(), &IniSaveFailures::saveFailed, this,
            [this](const QString& path, const QString& reason) {
                m_saveFailures.report(path,
                                      IniSaveFailures::message(QFileInfo(path).fileName(), reason));
            });
    connect(m_toolsAddressButton, &QPushButton::clicked, this,
            [this] { openToolsPopup(m_toolsAddressButton, m_addressBox->text()); });
    connect(m_toolsHostButton, &QPushButton::clicked, this,
            [this] { openToolsPopup(m_toolsHostButton, m_hostBox->text()); });
    connect(m_toolsQueryButton, &QPushButton::clicked, this,
            [this] { openToolsPopup(m_toolsQueryButton, query()); });
    connect(m_helpLink, &LinkControl::linkClicked, this, &MainWindow::showHelp);
    connect(m_helpAction, &QAction::triggered, this, &MainWindow::showHelp);
}

void MainWindow::setButtonImages()
{
    const std::pair<IconButton*, int> images[] = {{m_clearHistoryButton, IDI_CLEAR_HISTORY},
                                                  {m_clearButton, IDI_CLEAR},
                                                  {m_copyAddressButton, IDI_COPY},
                                                  {m_copyHostButton, IDI_COPY},
                                                  {m_pasteButton, IDI_PASTE},
                                                  {m_stopButton, IDI_STOP}};
    for (const auto& [button, icon] : images)
        button->setImage(loadIconResource(icon), kButtonIconSize * m_metrics.fontScale);
    for (IconButton* tools : {m_toolsAddressButton, m_toolsHostButton, m_toolsQueryButton})
        tools->setImage(loadIconResource(IDI_DROP_ARROW), kDropArrowSize * m_metrics.fontScale);
}

// The text names the button for a screen reader too, since it shows only an
// icon.
void MainWindow::addToolTips()
{
    const std::pair<QWidget*, const char*> tips[] = {{m_clearButton, "Clear"},
                                                     {m_copyHostButton, "Copy Host to Clipboard"},
                                                     {m_copyAddressButton, "Copy IP to Clipboard"},
                                                     {m_pasteButton, "Paste"},
                                                     {m_clearHistoryButton, "Clear History"},
                                                     {m_stopButton, "Cancel"},
                                                     {m_toolsAddressButton, "Tools"},
                                                     {m_toolsHostButton, "Tools"},
                                                     {m_toolsQueryButton, "Tools"}};
    for (const auto& [button, text] : tips) {
        button->setToolTip(QString::fromLatin1(text));
        button->setAccessibleName(QString::fromLatin1(text));
    }
}

// Names for assistive tools where no visible text names a control well: the
// three Tools buttons share a tooltip, so each is named by its field, and the
// stop button's tooltip says "Cancel" for what a reader should call Stop. The
// labelled fields take their names from their labels.
void MainWindow::nameControls()
{
    const std::pair<QWidget*, const char*> names[] = {
        {m_stopButton, "Stop"},
        {m_queryBox->view(), "History"},
        {m_toolsAddressButton, "Tools for IP address"},
        {m_toolsHostButton, "Tools for host name"},
        {m_toolsQueryButton, "Tools for query"},
        {m_ipv4Button->parentWidget(), "IP version"},
        {m_recordArrows, "Record"},
        {m_progress, "Lookup progress"}};
    for (const auto& [control, name] : names)
        control->setAccessibleName(QString::fromLatin1(name));
}

// One action for the key and the menus of both result fields, so they are
// enabled together, and the menu item shows the key beside its name.
void MainWindow::addCopyAllAction()
{
    m_copyAllAction = new QAction(QStringLiteral("Copy All Records"), this);
    m_copyAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    m_copyAllAction->setEnabled(false);
    addAction(m_copyAllAction);
    m_addressBox->addAction(m_copyAllAction);
    m_hostBox->addAction(m_copyAllAction);
}

// F1 opens Help from any control of the window, as the Help link does.
void MainWindow::addHelpAction()
{
    m_helpAction = new QAction(QStringLiteral("Help"), this);
    m_helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(m_helpAction);
}

// Esc closes the window, also during a lookup, so Stop has a key of its own,
// the button's mnemonic as a labelled button would have it; like a click, it
// does nothing while no lookup runs.
void MainWindow::addStopKey()
{
    m_stopButton->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    m_stopButton->setAccessibleDescription(QStringLiteral("Stops the lookup. Alt+S"));
}

// The mode is read before the key is created, so the very first start shows
// the template's label; from then on the radio buttons can store the mode.
void MainWindow::loadIpVersion()
{
    const std::optional<int> stored = readIpVersionSetting();
    if (stored)
        m_queryLabel->setText(*stored == 1 ? kIPv6Label : kIPv4Label);
    (stored.value_or(0) == 1 ? m_ipv6Button : m_ipv4Button)->setChecked(true);
    createIpVersionKey();
}

// Whatever checks a button (a click, an arrow key, an assistive tool's
// toggle) chooses its mode once; a click on the button already checked
// chooses it again.
void MainWindow::connectIpVersionButton(QRadioButton* button, IpVersion ipVersion)
{
    connect(button, &QRadioButton::pressed, this,
            [this, button] { m_pressedCheckedButton = button->isChecked(); });
    connect(button, &QRadioButton::toggled, this, [this, ipVersion](bool checked) {
        if (!checked)
            return;
        m_pressedCheckedButton = false;
        chooseIpVersion(ipVersion);
    });
    connect(button, &QRadioButton::clicked, this, [this, ipVersion] {
        if (std::exchange(m_pressedCheckedButton, false))
            chooseIpVersion(ipVersion);
    });
}

// A lookup already running keeps the mode it started with.
void MainWindow::chooseIpVersion(IpVersion ipVersion)
{
    const bool ipv6 = ipVersion == IpVersion::Ipv6;
    m_queryLabel->setText(ipv6 ? kIPv6Label : kIPv4Label);
    // The stored value: 0 for IPv4, 1 for IPv6.
    const QString failure = writeIpVersionSetting(ipv6 ? 1 : 0);
    if (!failure.isEmpty())
        m_saveFailures.report(QStringLiteral("IPv"), failure);
}

IpVersion MainWindow::ipVersion() const
{
    return m_ipv6Button->isChecked() ? IpVersion::Ipv6 : IpVersion::Ipv4;
}

QString MainWindow::query() const
{
    return m_queryBox->currentText();
}

void MainWindow::setQuery(const QString& query)
{
    m_queryBox->setEditText(query);
}

void MainWindow::setLookupHelper(const QString& program, const QStringList& arguments)
{
    m_helperProgram = program;
    m_helperArguments = arguments;
    if (m_lookupClient)
        m_lookupClient->setHelperProgram(program, arguments);
}

// The client starts its helper as it is made, so it is made when the user
// begins a query (a key, a paste, the history list, Enter): a window opened and closed again
// never pays for a helper. A query given on the command line has begun
// already; its helper starts once the window is up, so its start costs the
// window nothing before it shows.
void MainWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_lookupClient && !query().isEmpty())
        QTimer::singleShot(0, this, [this] { lookupClient(); });
}

// The first lookup makes the client there and then when nothing began it
// before.
LookupClient* MainWindow::lookupClient()
{
    if (m_lookupClient)
        return m_lookupClient;
    m_lookupClient = m_helperProgram.isEmpty()
                         ? new LookupClient(this)
                         : new LookupClient(m_helperProgram, m_helperArguments, this);
    connect(m_lookupClient, &LookupClient::progressRange, this, &MainWindow::setProgressRange);
    connect(m_lookupClient, &LookupClient::progressPos, m_progress, &ProgressBar::setProgress);
    // A failed helper arrives here too, as a result with the failure text.
    connect(m_lookupClient, &LookupClient::finished, this, &MainWindow::showResult);
    return m_lookupClient;
}

void MainWindow::setUrlOpener(UrlOpener opener)
{
    m_urlOpener = std::move(opener);
}

void MainWindow::setToolLauncher(ToolLauncher launcher)
{
    m_toolsPopup.setLauncher(std::move(launcher));
}

bool MainWindow::prepareDataFolder()
{
    const QString failure = m_dataFolder.prepare();
    if (!failure.isEmpty())
        m_saveFailures.report(m_dataFolder.path(), failure);
    return failure.isEmpty();
}

void MainWindow::startLookup()
{
    // Without its folder the save would only fail again, less clearly.
    if (prepareDataFolder())
        m_history.record(query());
    m_result = LookupResult();
    m_currentRecord = 0;
    m_recordIndex->setText(recordIndexText(0));
    m_recordCount->setText(QStringLiteral("Nu. of Records:"));
    describeRecordCount();
    setLookupControlsEnabled(false);
    m_progress->setProgress(0);
    showTexts(lookupTexts(m_result));
    announceRecord();
    lookupClient()->start({ipVersion(), narrowQuery(query())});
}

// A range of 0..0 would turn the bar into a busy indicator; an empty bar is
// what a lookup without records should leave.
void MainWindow::setProgressRange(int max)
{
    m_progress->setRange(0, std::max(max, 1));
}

void MainWindow::showResult(const LookupResult& result)
{
    m_result = result;
    finishLookup();
}

void MainWindow::finishLookup()
{
    const LookupTexts texts = lookupTexts(m_result);
    showTexts(texts);
    // The reason, or what the name servers said, stays out of the fields,
    // which show the failure's own text.
    const QString reason = m_result.failureReason.empty() ? failureWithDetail(m_result)
                                                          : texts.address + QStringLiteral(": ") +
                                                                recordText(m_result.failureReason);
    // Addresses left out are read where the user steps through the records.
    const QString leftOut =
        addressesShownText(static_cast<int>(m_result.records.size()), m_result.addressesFound);
    for (LimitedLineEdit* box : {m_addressBox, m_hostBox}) {
        box->setToolTip(reason);
        box->setAccessibleDescription(reason.isEmpty() ? leftOut : reason);
    }
    setLookupControlsEnabled(true);
    m_recordCount->setText(QStringLiteral("Nu. of Records: %1").arg(m_result.records.size()));
    describeRecordCount();
    announceRecord();
}

// Down proposes the next record, Up the previous; both stop at the ends,
// which are told, since nothing else changes there.
void MainWindow::stepRecord(int delta)
{
    const auto count = static_cast<int>(m_result.records.size());
    const int target = m_currentRecord + delta;
    if (target >= 0 && target < count)
        showRecord(target);
    else if (count > 0)
        m_announcer->announce(target < 0 ? QStringLiteral("First record")
                                         : QStringLiteral("Last record"));
}

void MainWindow::showRecord(int index)
{
    m_currentRecord = index;
    m_recordIndex->setText(recordIndexText(index));
    const LookupRecord& record = m_result.records[static_cast<std::size_t>(index)];
    showTexts({recordText(record.address), recordText(record.hostName)});
    announceRecord();
}

void MainWindow::stopLookup()
{
    if (m_lookupClient)
        m_lookupClient->abandon();
    m_result = LookupResult();
    m_result.status = LookupStatus::Stopped;
    m_currentRecord = 0;
    m_progress->setProgress(0);
    finishLookup();
    m_announcer->announce(QStringLiteral("Lookup stopped"));
}

// While a lookup runs, only Stop, the mode and the query's Tools button
// stay usable. The focus is never left on no control, where a reader says
// nothing and keys do nothing: on a control the lookup disables it moves to
// Stop, and from there back where it was when the lookup ends (to the query
// box if that control is gone), so Enter starts the next lookup.
void MainWindow::setLookupControlsEnabled(bool enabled)
{
    const std::initializer_list<QWidget*> locked = {
        m_queryBox,          m_lookupButton,       m_pasteButton,
        m_clearButton,       m_toolsAddressButton, m_toolsHostButton,
        m_copyAddressButton, m_copyHostButton,     m_clearHistoryButton};
    QWidget* focused = focusWidget();
    if (!enabled) {
        setControlEnabled(m_stopButton, true);
        m_focusBeforeLookup = focused;
        const bool losesFocus = std::any_of(locked.begin(), locked.end(), [focused](QWidget* w) {
            return focused && (focused == w || w->isAncestorOf(focused));
        });
        if (losesFocus || !focused)
            m_stopButton->setFocus(Qt::OtherFocusReason);
    }
    {
        // Nine controls and the hidden history list, each told on its own,
        // would flood a reader's queue and cost it the announcement.
        const UntoldChanges untold(locked);
        for (QWidget* control : locked)
            setControlEnabled(control, enabled);
    }
    if (enabled) {
        if (!focused || focused == m_stopButton) {
            QWidget* back = m_focusBeforeLookup ? m_focusBeforeLookup.data() : nullptr;
            (back && back->isEnabled() ? back : m_queryBox)->setFocus(Qt::OtherFocusReason);
        }
        setControlEnabled(m_stopButton, false);
    }
    // Nothing to copy, and nothing copied, without records.
    m_copyAllAction->setEnabled(enabled && !m_result.records.empty());
}

// Said by the announcement that follows: the boxes' own text and caret events
// would be heard first, and Orca reads the line they point it to without its
// last character (Qt 6.4 gives a line edit's text attribute runs no length).
void MainWindow::showTexts(const LookupTexts& texts)
{
    const UntoldChanges untold({m_addressBox, m_hostBox});
    m_addressBox->showText(texts.address);
    m_hostBox->showText(texts.host);
}

// Heard where the focus is: the start, the end and each step of a lookup.
void MainWindow::announceRecord()
{
    m_announcer->announce(recordDescription(m_result, m_currentRecord));
}

// The count's own text stays as it is; the lookup's time, and addresses
// left out by the cut to 15, are told where a pointer or a screen reader
// finds them.
void MainWindow::describeRecordCount()
{
    const QString description = recordCountDescription(m_result);
    m_recordCount->setToolTip(description);
    m_recordCount->setAccessibleDescription(description);
}

// The list shows what History.ini holds at this moment (another window may
// have written it); the text being typed stands until the user picks one.
void MainWindow::fillHistoryList()
{
    const QString typed = query();
    m_queryBox->clear();
    // Shown with its hidden characters made visible; picked as stored.
    for (const QString& stored : m_history.listItems())
        m_queryBox->addItem(visibleText(stored), stored);
    m_queryBox->setCurrentIndex(-1);
    m_queryBox->setEditText(typed);
}

void MainWindow::pickHistoryEntry(int index)
{
    if (index >= 0)
        m_queryBox->setEditText(m_queryBox->itemData(index).toString());
}

void MainWindow::clearHistory()
{
    m_history.clear();
    m_announcer->announce(QStringLiteral("History cleared"));
}

// What the box shows right now is copied: a record, an error text or nothing.
void MainWindow::copyAddress()
{
    putTextOnClipboard(m_addressBox->text());
    m_announcer->announce(QStringLiteral("Copied"));
}

void MainWindow::copyHost()
{
    putTextOnClipboard(m_hostBox->text());
    m_announcer->announce(QStringLiteral("Copied"));
}

// The records kept, not the box texts: a step or a failure text changes
// nothing here.
void MainWindow::copyAllRecords()
{
    putTextOnClipboard(recordLines(m_result.records, kClipboardLineEnd));
    const auto count = static_cast<int>(m_result.records.size());
    m_announcer->announce(count == 1 ? QStringLiteral("Copied 1 record")
                                     : QStringLiteral("Copied %1 records").arg(count));
}

// The pasted text replaces the query whole: blanks and line breaks stay and
// the typing limit does not apply (a lookup uses the first 99 bytes). A paste
// never leaves the old query in place.
void MainWindow::pasteQuery()
{
    setQuery(clipboardText().value_or(QString()));
    lookupClient();
    m_announcer->announce(QStringLiteral("Pasted"));
}

// Only the query goes; the history list, the records and the result boxes
// stay as they are.
void MainWindow::clearQuery()
{
    setQuery(QString());
    m_announcer->announce(QStringLiteral("Cleared"));
}

void MainWindow::openHomePage(const QString& href)
{
    const QUrl url = homePageUrl(href, programFileVersionText());
    if (!url.isEmpty())
        m_urlOpener(url);
}

// A fresh window for every click, gone when it is closed.
void MainWindow::showHelp()
{
    HelpDialog help(helpDocumentText(), this);
    help.exec();
}

// The value is taken now: a lookup ending while the popup is open must not
// change the value the user saw when pressing the button. A click leaves the
// pointer on the button, and the popup opens there; pressed by a key (or an
// assistive tool) with the pointer elsewhere, it opens under the button with
// its first item current.
void MainWindow::openToolsPopup(const QWidget* button, const QString& value)
{
    prepareDataFolder();
    const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
    if (area.contains(QCursor::pos()))
        m_toolsPopup.exec(this, QCursor::pos(), value);
    else
        m_toolsPopup.exec(this, button->mapToGlobal(QPoint(0, area.height())), value,
                          ToolsPopup::PopupStart::FirstItemCurrent);
}
