// SPDX-License-Identifier: MIT
// One of the program's windows, as the program shows it, for a client on the
// accessibility bus to walk and drive:
//   accessible_window main SCRIPT   the main window; its lookups run in the
//                                   scripted helper with SCRIPT
//   accessible_window customize     Customize Menu Items
//   accessible_window entry         Add/Edit Menu Item
//   accessible_window help          Help
// The window closes, and the program ends, when the client closes it.

#include "help/HelpDialog.h"
#include "help/HelpDocument.h"
#include "main_dialog/MainWindow.h"
#include "tools_menu/CustomizeMenuDialog.h"
#include "tools_menu/MenuItemDialog.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<QDialog> makeWindow(const QStringList& args)
{
    const QString kind = args.value(1);
    if (kind == QLatin1String("main") && args.size() == 3) {
        auto window = std::make_unique<MainWindow>();
        window->setLookupHelper(QStringLiteral(NIMBREL_SCRIPTED_HELPER), {args[2]});
        return window;
    }
    if (kind == QLatin1String("customize"))
        return std::make_unique<CustomizeMenuDialog>(
            QDir::home().filePath(QStringLiteral("MenuConf.ini")));
    if (kind == QLatin1String("entry"))
        return std::make_unique<MenuItemDialog>();
    if (kind == QLatin1String("help"))
        return std::make_unique<HelpDialog>(helpDocumentText());
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nimbrel"));
    const std::unique_ptr<QDialog> window = makeWindow(QApplication::arguments());
    if (!window) {
        std::fputs("usage: accessible_window main SCRIPT | customize | entry | help\n", stderr);
        return 64;
    }
    QObject::connect(window.get(), &QDialog::finished, &app, &QCoreApplication::quit);
    window->show();
    // There is no window manager in the session to activate it.
    window->activateWindow();
    return QApplication::exec();
}
