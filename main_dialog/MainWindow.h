// SPDX-License-Identifier: MIT
#pragma once

// The main window: the query, the IPv4/IPv6 mode and one result record at a
// time.
//
// How a lookup flows: "Nimbrel" (or Enter) runs startLookup(), which records
// the query in the history and hands the query and the mode to the lookup
// client, which passes them to its helper process, ready and waiting (it is
// started as the user begins: the first key or paste in the query box, or a
// query given on the command line). The helper resolves the query
// forward to at most 15 addresses and each address back to a name (those side
// by side) and streams progress and the finished records back; they arrive
// as the client's signals, for the current lookup only. On completion
// showResult() keeps the records, shows the first one and gives the controls
// back; the spin arrows then step through the records with showRecord(),
// and Copy All Records puts them all on the clipboard as nimbrel-lookup
// prints them.
// Stop kills the helper: nothing of the lookup runs on, and a fresh helper is
// made ready for the next one. "Please Wait", the record shown (or the
// failure text) and each step are announced to a screen reader as they
// happen, wherever the focus is.

#include "help/HomePageLink.h"
#include "history/QueryHistory.h"
#include "main_dialog/SaveFailureNotice.h"
#include "resolve/LookupRequest.h"
#include "resolve/LookupResult.h"
#include "settings/DataFolder.h"
#include "tools_menu/ToolsPopup.h"
#include "widgets/DialogUnits.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class Announcer;
class DropDownComboBox;
class IconButton;
class LimitedLineEdit;
class LinkControl;
class LookupClient;
class ProgressBar;
struct LookupTexts;
class QAction;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;
class UpDownControl;

// A dialog for its keyboard handling (Enter presses "Nimbrel", Esc closes),
// shown as the application's own top-level window.
class MainWindow : public QDialog
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The query box's text; the command line is the first query.
    QString query() const;
    void setQuery(const QString& query);

    // The helper program the next lookups run in (nimbrel-resolver by
    // default; tests give a scripted one).
    void setLookupHelper(const QString& program, const QStringList& arguments = {});
    // What the home-page link opens its URL with (the web browser by default).
    void setUrlOpener(UrlOpener opener);
    // What the Tools popup starts its entries with (tests watch launches).
    void setToolLauncher(ToolLauncher launcher);

    // The dialog-unit base the controls were placed with.
    DialogBaseUnits baseUnits() const { return m_metrics.base; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    MainWindow(DataFolder dataFolder, QWidget* parent);
    LookupClient* lookupClient();
    void takeControls();
    void connectControls();
    void setButtonImages();
    void addToolTips();
    void nameControls();
    void addCopyAllAction();
    void addHelpAction();
    void addStopKey();
    void loadIpVersion();

    void connectIpVersionButton(QRadioButton* button, IpVersion ipVersion);
    void chooseIpVersion(IpVersion ipVersion);
    IpVersion ipVersion() const;

    // Makes the data folder if it is still missing; false, with the user
    // told once, when it cannot be made.
    bool prepareDataFolder();
    void startLookup();
    void setProgressRange(int max);
    void showResult(const LookupResult& result);
    void finishLookup();
    void stepRecord(int delta);
    void showRecord(int index);
    void stopLookup();
    void setLookupControlsEnabled(bool enabled);
    void showTexts(const LookupTexts& texts);
    void describeRecordCount();
    void announceRecord();

    void fillHistoryList();
    void pickHistoryEntry(int index);
    void clearHistory();

    void copyAddress();
    void copyHost();
    void copyAllRecords();
    void pasteQuery();
    void clearQuery();

    void openHomePage(const QString& href);
    void showHelp();
    void openToolsPopup(const QWidget* button, const QString& value);

    DialogMetrics m_metrics{};
    QLabel* m_queryLabel = nullptr;
    DropDownComboBox* m_queryBox = nullptr;
    LimitedLineEdit* m_addressBox = nullptr;
    LimitedLineEdit* m_hostBox = nullptr;
    UpDownControl* m_recordArrows = nullptr;
    QLabel* m_recordCount = nullptr;
    QLabel* m_recordIndex = nullptr;
    LinkControl* m_homeLink = nullptr;
    LinkControl* m_helpLink = nullptr;
    QRadioButton* m_ipv4Button = nullptr;
    QRadioButton* m_ipv6Button = nullptr;
    QPushButton* m_lookupButton = nullptr;
    IconButton* m_stopButton = nullptr;
    IconButton* m_copyAddressButton = nullptr;
    IconButton* m_copyHostButton = nullptr;
    IconButton* m_clearButton = nullptr;
    IconButton* m_pasteButton = nullptr;
    IconButton* m_clearHistoryButton = nullptr;
    IconButton* m_toolsAddressButton = nullptr;
    IconButton* m_toolsHostButton = nullptr;
    IconButton* m_toolsQueryButton = nullptr;
    ProgressBar* m_progress = nullptr;
    QAction* m_copyAllAction = nullptr;
    QAction* m_helpAction = nullptr;
    Announcer* m_announcer = nullptr;

    DataFolder m_dataFolder;
    QueryHistory m_history;
    ToolsPopup m_toolsPopup;
    // Keeps a helper ready for the window's whole life.
    LookupClient* m_lookupClient = nullptr; // made by lookupClient()
    QString m_helperProgram;                // empty: the client's default
    QStringList m_helperArguments;
    UrlOpener m_urlOpener;
    SaveFailureNotice m_saveFailures;
    // The records of the last lookup and the one shown.
    LookupResult m_result;
    int m_currentRecord = 0;
    // Where the focus goes back to when a lookup ends.
    QPointer<QWidget> m_focusBeforeLookup;
    // A press on the radio button already checked: its click changes
    // nothing, yet stores the mode again, as every click does.
    bool m_pressedCheckedButton = false;
};
