/*
 * Joins the arguments after the program's name; none give an empty string.
 */
#include "platform/CWinApp.h"

QString CWinApp::CommandLineFromArguments(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}
