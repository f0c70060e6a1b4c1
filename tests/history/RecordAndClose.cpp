#include "main_dialog/CNimbrelDlg.h"
#include "platform/DropDownComboBox.h"
#include "resources/ResourceIds.h"

#include <QApplication>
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
    CNimbrelDlg dialog;
    dialog.SetLookupHelper(args[2], args.mid(3));
    dialog.m_strInput = args[1];
    QTimer::singleShot(0, &dialog, [&dialog] {
        QTest::mouseClick(dialog.GetDlgItem(IDC_LOOKUP), Qt::LeftButton);
        QTest::keyClick(dialog.m_cmbInput->lineEdit(), Qt::Key_Escape);
    });
    dialog.DoModal();
    return 0;
}
