#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The application object's share of the framework: the command line and the
// main window.
class CWinApp
{
public:
    virtual ~CWinApp() = default;

    // Runs the application; returns whether an application-wide message loop
    // should follow.
    virtual bool InitInstance() = 0;

    // The command-line text after the program's name. POSIX hands a program
    // its arguments already split, so they are joined with single spaces.
    static QString CommandLineFromArguments(const QStringList& arguments);

    QString m_lpCmdLine;
    QWidget* m_pMainWnd = nullptr;
};
