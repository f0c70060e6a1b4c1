#include "tools_menu/MenuItemDialog.h"

#include "platform/DialogBuilder.h"
#include "platform/Icons.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "tools_menu/ButtonImages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace {

const QString kDefaultBrowseFolder = QStringLiteral("/usr/bin");

} // namespace

MenuItemDialog::MenuItemDialog(QWidget* parent)
    : QDialog(parent), m_pickFile(&MenuItemDialog::pickFileWithDialog)
{
    BuildDialog(*this, AddEditMenuItemTemplate());
    m_caption = Control<QLineEdit>(*this, IDC_ENTRY_CAPTION);
    m_application = Control<QLineEdit>(*this, IDC_ENTRY_APPLICATION);
    m_parameters = Control<QLineEdit>(*this, IDC_ENTRY_PARAMETERS);
    SetOkCancelImages(*this);
    setWindowIcon(LoadIconResource(IDR_MAINFRAME));
    connectControls();
}

void MenuItemDialog::connectControls()
{
    connect(Control<QPushButton>(*this, IDOK), &QPushButton::clicked, this, &QDialog::accept);
    connect(Control<QPushButton>(*this, IDCANCEL), &QPushButton::clicked, this, &QDialog::reject);
    connect(Control<QPushButton>(*this, IDC_ENTRY_BROWSE), &QPushButton::clicked, this,
            &MenuItemDialog::browse);
}

void MenuItemDialog::setEntry(const ToolMenuEntry& entry)
{
    m_caption->setText(entry.caption);
    m_application->setText(entry.application);
    m_parameters->setText(entry.parameters);
}

ToolMenuEntry MenuItemDialog::entry() const
{
    return {m_caption->text(), m_application->text(), m_parameters->text()};
}

void MenuItemDialog::browse()
{
    const QString chosen =
        m_pickFile(this, browseStartFolder(m_application->text()), applicationFilter());
    if (!chosen.isEmpty())
        m_application->setText(chosen);
}

QString MenuItemDialog::browseStartFolder(const QString& application)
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
    return QFileInfo(folder).isDir() ? QDir::cleanPath(folder) : kDefaultBrowseFolder;
}

QString MenuItemDialog::applicationFilter()
{
#ifdef Q_OS_WIN
    // Qt separates a filter's patterns with blanks, not commas.
    return QStringLiteral("EXE, BAT File (*.exe *.bat)");
#else
    return QStringLiteral("All Files (*)");
#endif
}

QString MenuItemDialog::pickFileWithDialog(QWidget* parent, const QString& startFolder,
                                           const QString& filter)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(startFolder);
    dialog.setNameFilter(filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}
