/*
 * Runs InitInstance to its end and looks at the first modal window from inside that window's own
 * event loop. Each test queues its check with OnModalWindow before calling InitInstance, since the
 * call returns only after the window has closed. The check copies what it sees into locals of the
 * test, which are compared afterwards.
 */
#include "app/CNimbrelApp.h"

#include "TempHome.h"
#include "main_dialog/CNimbrelDlg.h"
#include "platform/DropDownComboBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Forces the failure path whatever the state of the machine's sockets.
class AppWithoutSockets : public CNimbrelApp
{
protected:
    bool StartSockets() override { return false; }
};

// Runs check on the first modal window that opens, then closes it.
template <class Check> void OnModalWindow(Check check)
{
    // The timer cannot fire before an event loop runs, which the modal window starts. The pointer
    // may be null, so check must allow for that.
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        check(modal);
        if (modal)
            modal->close();
    });
}

TEST(CNimbrelApp, SocketsFailureShowsOneWarningAndNoWindow)
{
    TempHome home;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool mainWindowSeen = false;
    OnModalWindow([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            caption = box->windowTitle();
            icon = box->icon();
        }
        mainWindowSeen = qobject_cast<CNimbrelDlg*>(modal) != nullptr;
    });
    AppWithoutSockets app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(text, QStringLiteral("Windows sockets initialization failed."));
    EXPECT_EQ(caption, QCoreApplication::applicationName());
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_FALSE(mainWindowSeen);
}

TEST(CNimbrelApp, RunsTheMainWindowWithTheCommandLineAsQuery)
{
    TempHome home;
    QString shown;
    OnModalWindow([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<CNimbrelDlg*>(modal))
            shown = dialog->m_cmbInput->currentText();
    });
    CNimbrelApp app;
    // The parts are joined by a space with their quotes kept.
    app.m_lpCmdLine = CWinApp::CommandLineFromArguments(
        {QStringLiteral("nimbrel"), QStringLiteral("\"two"), QStringLiteral("words\"")});
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(shown, QStringLiteral("\"two words\""));
}

} // namespace
