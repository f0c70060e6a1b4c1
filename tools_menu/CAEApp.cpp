/*
 * Runs the dialog in which one menu entry is typed in as three texts. DoDataExchange() ties the
 * member strings to the edit boxes, and UpdateData() moves the texts between them, into the
 * strings with true and back into the boxes with false. The browse button goes through OnBrowse(),
 * which has m_pickFile ask for a file, starting in the folder that BrowseStartFolder() derives
 * from the entered application.
 */
#include "tools_menu/CAEApp.h"

#include "platform/DataExchange.h"
#include "platform/Icons.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "tools_menu/ButtonImages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

namespace {

const QString kDefaultBrowseFolder = QStringLiteral("/usr/bin");

} // namespace

CAEApp::CAEApp(QWidget* parent)
    : CDialog(AddEditMenuItemTemplate(), parent), m_pickFile(&CAEApp::PickFileWithDialog)
{
    m_hIcon = LoadIconResource(IDR_MAINFRAME);
    m_hIconOK = LoadIconResource(IDI_OK);
    m_hIconCancel = LoadIconResource(IDI_CANCEL);
}

CAEApp::~CAEApp() = default;

const MessageMap& CAEApp::GetMessageMap() const
{
    static const MessageMap map = {
        OnCommandEntry(IDC_ENTRY_BROWSE, &CAEApp::OnBrowse),
    };
    return map;
}

void CAEApp::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Text(pDX, IDC_ENTRY_CAPTION, m_strCaption);
    DDX_Text(pDX, IDC_ENTRY_APPLICATION, m_strApplication);
    DDX_Text(pDX, IDC_ENTRY_PARAMETERS, m_strParameters);
}

bool CAEApp::OnInitDialog()
{
    // The base call comes first: the button pointers start as null and are filled through
    // DoDataExchange() before the images can be set.
    CDialog::OnInitDialog();
    SetOkCancelImages(m_btnOK, m_hIconOK, m_btnCancel, m_hIconCancel);
    setWindowIcon(m_hIcon);
    return true;
}

void CAEApp::OnBrowse()
{
    // What has been typed so far must survive the trip to the file dialog.
    UpdateData(true);
    const QString chosen =
        m_pickFile(this, BrowseStartFolder(m_strApplication), ApplicationFilter());
    // An empty answer means that the user cancelled, and the typed application stays.
    if (!chosen.isEmpty())
        m_strApplication = chosen;
    UpdateData(false);
}

QString CAEApp::BrowseStartFolder(const QString& application)
{
    const QString entered = application.trimmed();
    if (entered.isEmpty())
        return kDefaultBrowseFolder;
    QString path = entered;
    if (!entered.contains(u'/')) {
        // A bare name is a program looked up on PATH, as the launcher does.
        path = QStandardPaths::findExecutable(entered);
        if (path.isEmpty())
            return kDefaultBrowseFolder;
    }
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    // The file itself need not exist, only its folder: "/opt/tools/run" starts in "/opt/tools" if
    // that is a folder, and in the default folder if not.
    return QFileInfo(folder).isDir() ? QDir::cleanPath(folder) : kDefaultBrowseFolder;
}

QString CAEApp::ApplicationFilter()
{
#ifdef Q_OS_WIN
    // Qt separates a filter's patterns with blanks, not commas.
    return QStringLiteral("EXE, BAT File (*.exe *.bat)");
#else
    return QStringLiteral("All Files (*)");
#endif
}

QString CAEApp::PickFileWithDialog(QWidget* parent, const QString& startFolder,
                                   const QString& filter)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(startFolder);
    dialog.setNameFilter(filter);
    // Cancelling and accepting without a file both give empty text, which OnBrowse() takes as no
    // choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}
