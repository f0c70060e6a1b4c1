#include "app/CNimbrelApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CNimbrelApp theApp;
    theApp.m_lpCmdLine = CWinApp::CommandLineFromArguments(QApplication::arguments());
    theApp.InitInstance();
    return 0;
}
