// SPDX-License-Identifier: MIT
#include "tools_menu/MenuItemDialog.h"

#include "platform/DialogBuilder.h"
#include "platform/Icons.h"
#include "platform/LimitedLineEdit.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "tools_menu/ButtonImages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>

namespace {

const QString kDefaultBrowseFolder = QStringLiteral("/usr/bin");

} // namespace

MenuItemDialog::MenuItemDialog(QWidget* parent)
    : QDialog(parent), m_pickFile(&MenuItemDialog::pickFileWithDialog)
{
    const DialogMetrics metrics = BuildDialog(*this, AddEditMenuItemTemplate());
    m_caption = Control<LimitedLineEdit>(*this, IDC_ENTRY_CAPTION);
    m_application = Control<LimitedLineEdit>(*this, IDC_ENTRY_APPLICATION);
    m_parameters = Control<LimitedLineEdit>(*this, IDC_ENTRY_PARAMETERS);
    SetOkCancelImages(*this, metrics.fontScale);
    setWindowIcon(LoadIconResource(IDR_MAINFRAME));
    connectControls();
}

// "..." is no Tab stop; Alt+B, or F4 in the application field (the key that
// opens a field's choices), presses it.
void MenuItemDialog::connectControls()
{
    auto* browseButton = Control<QPushButton>(*this, IDC_ENTRY_BROWSE);
    connect(Control<QPushButton>(*this, IDOK), &QPushButton::clicked, this, &QDialog::accept);
    connect(Control<QPushButton>(*this, IDCANCEL), &QPushButton::clicked, this, &QDialog::reject);
    connect(browseButton, &QPushButton::clicked, this, &MenuItemDialog::browse);
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_B), this), &QShortcut::activated,
            browseButton, &QPushButton::click);
    auto* applicationKey = new QShortcut(QKeySequence(Qt::Key_F4), m_application);
    applicationKey->setContext(Qt::WidgetShortcut);
    connect(applicationKey, &QShortcut::activated, browseButton, &QPushButton::click);
}

void MenuItemDialog::setEntry(const ToolMenuEntry& entry)
{
    m_caption->showText(entry.caption);
    m_application->showText(entry.application);
    m_parameters->showText(entry.parameters);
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
        m_application->showText(chosen);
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
