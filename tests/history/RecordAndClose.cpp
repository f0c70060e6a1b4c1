// SPDX-License-Identifier: MIT
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// The window as the program runs it: it starts a lookup of the query and is
// closed with Esc straight away, before the queued History.ini write can
// have been stored; then the program ends.
//   history_record_and_close <query> <lookup helper> [helper arguments...]
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3)
        return 2;
    MainWindow window;
    window.setLookupHelper(args[2], args.mid(3));
    window.setQuery(args[1]);
    QTimer::singleShot(0, &window, [&window] {
        QTest::mouseClick(control(window, IDC_LOOKUP), Qt::LeftButton);
        QTest::keyClick(control<QComboBox>(window, IDC_INPUT)->lineEdit(), Qt::Key_Escape);
    });
    QObject::connect(&window, &QDialog::finished, &app, &QCoreApplication::quit);
    window.show();
    return QApplication::exec();
}
