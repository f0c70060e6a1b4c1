// SPDX-License-Identifier: MIT
// The window on the Windows platform plugin: a lookup of localhost through
// the real helper (Winsock, the job object) shows its record, and Esc closes
// the window.

#include "app/TaskbarEntry.h"
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

void pressKey(QWidget* target, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Runs the event loop until done() holds or the time is up.
template <typename Condition> bool waitFor(Condition done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

TEST(WindowSmoke, LooksUpLocalhostAndClosesWithEsc)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("APPDATA", home.path().toLocal8Bit());

    MainWindow window;
    window.setLookupHelper(QStringLiteral(NIMBREL_RESOLVER_HELPER));
    window.setQuery(QStringLiteral("localhost"));
    giveTaskbarEntry(window); // as the program does
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isActiveWindow() || window.isVisible(); }, 10000));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Nimbrel (64-bit)"));
    // Its own taskbar entry, and sharp on every monitor whatever its scale.
    const auto handle = reinterpret_cast<HWND>(window.winId());
    EXPECT_TRUE(::GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetWindowDpiAwarenessContext(handle)),
              DPI_AWARENESS_PER_MONITOR_AWARE);

    const auto* address = control<QLineEdit>(window, IDC_IP_TEXT);
    const auto* host = control<QLineEdit>(window, IDC_HOST_TEXT);
    ASSERT_TRUE(address && host);
    pressKey(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Return);
    // The box shows a wait text until the record arrives.
    waitFor([&] { return address->text() == QStringLiteral("127.0.0.1"); }, 30000);
    EXPECT_EQ(address->text(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(host->text().isEmpty());

    int finished = 0;
    QObject::connect(&window, &QDialog::finished, [&finished] { ++finished; });
    pressKey(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !window.isVisible(); }, 5000));
    EXPECT_EQ(finished, 1);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Caldrimo"));
    return RUN_ALL_TESTS();
}
