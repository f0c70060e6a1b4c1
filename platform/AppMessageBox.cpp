/*
 * Shows a modal warning box and waits in its event loop; the second argument is ignored.
 */
#include "platform/AppMessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>

void AfxMessageBox(const QString& text, unsigned)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok);
    box.exec();
}
