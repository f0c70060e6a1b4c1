// SPDX-License-Identifier: MIT
#include "tools_menu/MenuItemDialog.h"

#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "tools_menu/OkCancelImages.h"
#include "tools_menu/ToolStart.h"
#include "tools_menu/ValuePlacement.h"
#include "widgets/DialogBuilder.h"
#include "widgets/Icons.h"
#include "widgets/LimitedLineEdit.h"
#include "widgets/ReturningFileDialog.h"
#include "widgets/TabOrder.h"
#include "widgets/WarningBox.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QStringList>

namespace {

const QString kDefaultBrowseFolder = QStringLiteral("/usr/bin");

// What is unsafe about a placement, and how to write it safely; empty when
// nothing is.
QString placementWarning(const ValuePlacement& placement)
{
    QStringList parts;
    if (!placement.scriptRunner.isEmpty()) {
        parts.append(
            QStringLiteral("%val is inside the script that %1 runs, so %1 would run a value such "
                           "as \"$(...)\" as its own commands. Pass the value after the script, "
                           "as an argument the script reads: -c '... \"$1\" ...' name %val.")
                .arg(placement.scriptRunner));
    }
    if (placement.whereOptionsGo) {
        parts.append(QStringLiteral(
            "%val stands alone as an argument with no \"--\" before it, so a value that begins "
            "with \"-\" may be taken as an option. Write \"--\" before %val where the program "
            "takes it, or a fixed prefix such as http://%val."));
    }
    return parts.join(u'\n');
}

} // namespace

MenuItemDialog::MenuItemDialog(QWidget* parent)
    : QDialog(parent), m_pickFile(&MenuItemDialog::pickFileWithDialog)
{
    const DialogMetrics metrics = buildDialog(*this, addEditMenuItemTemplate());
    m_caption = control<LimitedLineEdit>(*this, IDC_ENTRY_CAPTION);
    m_application = control<LimitedLineEdit>(*this, IDC_ENTRY_APPLICATION);
    m_parameters = control<LimitedLineEdit>(*this, IDC_ENTRY_PARAMETERS);
    setOkCancelImages(*this, metrics.fontScale);
    setWindowIcon(loadIconResource(IDR_MAINFRAME));
    auto* browseButton = control<QPushButton>(*this, IDC_ENTRY_BROWSE);
    browseButton->setAccessibleName(QStringLiteral("Browse"));
    // Unlike the template, the buttons are Tab stops too, in reading order:
    // "..." after the field it fills, then OK and Cancel.
    setTabChain({m_caption, m_application, browseButton, m_parameters, control(*this, IDOK),
                 control(*this, IDCANCEL)});
    connectControls(browseButton);
}

// Alt+B, or F4 in the application field (the key that opens a field's
// choices), presses "...".
void MenuItemDialog::connectControls(QPushButton* browseButton)
{
    connect(control<QPushButton>(*this, IDOK), &QPushButton::clicked, this, &QDialog::accept);
    connect(control<QPushButton>(*this, IDCANCEL), &QPushButton::clicked, this, &QDialog::reject);
    connect(browseButton, &QPushButton::clicked, this, &MenuItemDialog::browse);
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_B), this), &QShortcut::activated,
            browseButton, &QPushButton::click);
    auto* applicationKey = new QShortcut(QKeySequence(Qt::Key_F4), m_application);
    applicationKey->setContext(Qt::WidgetShortcut);
    connect(applicationKey, &QShortcut::activated, browseButton, &QPushButton::click);
}

void MenuItemDialog::setEntry(const ToolMenuEntry& entry)
{
    m_givenEntry = entry;
    m_caption->showText(entry.caption);
    m_application->showText(entry.application);
    m_parameters->showText(entry.parameters);
}

ToolMenuEntry MenuItemDialog::entry() const
{
    return {m_caption->text(), m_application->text(), m_parameters->text()};
}

void MenuItemDialog::accept()
{
    const ToolMenuEntry typed = entry();
    const bool changed = typed.application != m_givenEntry.application ||
                         typed.parameters != m_givenEntry.parameters;
    const QString warning =
        changed ? placementWarning(valuePlacement(typed.application, typed.parameters)) : QString();
    if (!warning.isEmpty() && !keepUnsafeParameters(warning)) {
        m_parameters->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

// The user decides: a launcher's own entry may be meant as it is. Going back
// is the default, so Enter pressed twice keeps nothing unseen.
bool MenuItemDialog::keepUnsafeParameters(const QString& warning)
{
    WarningBox box(warning + QStringLiteral("\n\nKeep these parameters?"), this);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The field the path goes to has the focus before the file dialog opens, so
// the keys typed as it closes land there.
void MenuItemDialog::browse()
{
    m_application->setFocus(Qt::OtherFocusReason);
    const QString chosen =
        m_pickFile(this, browseStartFolder(m_application->text()), applicationFilter());
    if (!chosen.isEmpty())
        m_application->showText(QDir::toNativeSeparators(chosen));
}

QString MenuItemDialog::browseStartFolder(const QString& application)
{
    const QString entered = application.trimmed();
    if (entered.isEmpty())
        return kDefaultBrowseFolder;
    QString path = entered;
    if (!isToolPath(entered)) {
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
    // What the launcher starts: command scripts are refused (see
    // startToolProcess). Qt separates a filter's patterns with blanks.
    return QStringLiteral("EXE, COM File (*.exe *.com)");
#else
    return QStringLiteral("All Files (*)");
#endif
}

// The parent keeps the last dialog until the next one: keys typed as it
// closed may still come to its windows (see ReturningFileDialog).
QString MenuItemDialog::pickFileWithDialog(QWidget* parent, const QString& startFolder,
                                           const QString& filter)
{
    delete parent->findChild<ReturningFileDialog*>(QString(), Qt::FindDirectChildrenOnly);
    auto* dialog = new ReturningFileDialog(parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDirectory(startFolder);
    dialog->setNameFilter(filter);
    // What was accepted, whatever keys reach its name field afterwards.
    QString chosen;
    const QMetaObject::Connection taking =
        connect(dialog, &QFileDialog::fileSelected,
                [&chosen](const QString& file) { chosen = QFileInfo(file).absoluteFilePath(); });
    dialog->exec();
    disconnect(taking);
    return chosen;
}
