// SPDX-License-Identifier: MIT
#include "app/CommandLineQuery.h"
#include "app/ProgramArguments.h"
#include "app/RunningMarker.h"
#include "app/TaskbarEntry.h"
#include "app/TerminationRequests.h"
#include "main_dialog/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const RunningMarker running;
    CommandLineQuery commandLine(argc, argv, programArguments(argc, argv));
    QApplication application(commandLine.qtArgc(), commandLine.qtArgv());
    QApplication::setOrganizationName(QStringLiteral("Caldrimo"));
    // Ties the window to nimbrel.desktop (its name and icon in the shell),
    // whatever the program file is called: on Wayland this is the window's
    // app id, on X11 its class.
    QGuiApplication::setDesktopFileName(QStringLiteral("nimbrel"));

    MainWindow window;
    window.setQuery(commandLine.query());
    // Esc or the close box end the window, and with it the program.
    QObject::connect(&window, &QDialog::finished, &application, &QCoreApplication::quit);
    giveTaskbarEntry(window);
    closeOnTerminationRequest(window);
    window.show();
    return QApplication::exec();
}
