#pragma once

#include "platform/CDialog.h"

#include <QIcon>
#include <QString>

#include <functional>

class QPushButton;

// The Add/Edit Menu Item dialog: edits one Tools-menu entry's caption,
// application and parameter line. The opener sets the three texts (Edit) or
// leaves them empty (Add), runs the dialog modally and, on IDOK, reads them
// back. Nothing is validated and no file is touched here.
class CAEApp : public CDialog
{
    Q_OBJECT

public:
    // Asks the user for a file to open: starts in startFolder, offers the
    // file-name filter (Qt's "Name (*.a *.b)" form) and returns the chosen
    // file's full path, or empty text when the user cancels.
    using FilePicker =
        std::function<QString(QWidget* parent, const QString& startFolder, const QString& filter)>;

    explicit CAEApp(QWidget* parent = nullptr);
    ~CAEApp() override;

    // Replaces the file dialog of the "..." button (tests answer it).
    void SetFilePicker(FilePicker picker) { m_pickFile = std::move(picker); }

    // Where "..." starts: the folder of the application already entered
    // (given as a path, or as a name found on PATH) when that folder exists,
    // otherwise /usr/bin.
    static QString BrowseStartFolder(const QString& application);
    // Programs carry the extensions .exe and .bat only on Windows; elsewhere
    // any file may be one, so every file is offered.
    static QString ApplicationFilter();
    // The default picker: the platform's file-open dialog.
    static QString PickFileWithDialog(QWidget* parent, const QString& startFolder,
                                      const QString& filter);

    QIcon m_hIcon;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QIcon m_hIconOK;
    QIcon m_hIconCancel;
    QString m_strCaption;
    QString m_strApplication;
    QString m_strParameters;

protected:
    const MessageMap& GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

    void OnBrowse();

private:
    FilePicker m_pickFile;
};
