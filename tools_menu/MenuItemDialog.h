// SPDX-License-Identifier: MIT
#pragma once

#include "tools_menu/ToolMenuEntry.h"

#include <QDialog>
#include <QString>

#include <functional>

class LimitedLineEdit;
class QPushButton;

// The Add/Edit Menu Item dialog: edits one Tools-menu entry's caption,
// application and parameter line. The opener sets the entry (Edit) or leaves
// it empty (Add), runs the dialog modally and, when it is accepted, reads the
// entry back. Nothing is validated and no file is touched here.
class MenuItemDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks the user for a file to open: starts in startFolder, offers the
    // file-name filter (Qt's "Name (*.a *.b)" form) and returns the chosen
    // file's full path, or empty text when the user cancels.
    using FilePicker =
        std::function<QString(QWidget* parent, const QString& startFolder, const QString& filter)>;

    explicit MenuItemDialog(QWidget* parent = nullptr);

    void setEntry(const ToolMenuEntry& entry);
    ToolMenuEntry entry() const;

    // Takes the entry, unless its parameter line, new or changed, puts the
    // value where it is unsafe (see valuePlacement) and the user, warned,
    // goes back to edit it.
    void accept() override;

    // Replaces the file dialog of the "..." button (tests answer it).
    void setFilePicker(FilePicker picker) { m_pickFile = std::move(picker); }

    // Where "..." starts: the folder of the application already entered
    // (given as a path, or as a name found on PATH) when that folder exists,
    // otherwise /usr/bin.
    static QString browseStartFolder(const QString& application);
    // Programs carry the extensions .exe and .bat only on Windows; elsewhere
    // any file may be one, so every file is offered.
    static QString applicationFilter();
    // The default picker: the platform's file-open dialog, over parent (not
    // null).
    static QString pickFileWithDialog(QWidget* parent, const QString& startFolder,
                                      const QString& filter);

private:
    void connectControls(QPushButton* browseButton);
    void browse();
    bool keepUnsafeParameters(const QString& warning);

    LimitedLineEdit* m_caption = nullptr;
    LimitedLineEdit* m_application = nullptr;
    LimitedLineEdit* m_parameters = nullptr;
    FilePicker m_pickFile;
    // The entry as it was put in: a line it already had was kept before.
    ToolMenuEntry m_givenEntry;
};
