// SPDX-License-Identifier: MIT
// Choosing a file in Add/Edit Menu Item by keys on a real X server
// (desktop-session.sh, which runs no window manager): the keys typed after
// Enter in the file dialog go to the application field.

#include "EventPump.h"
#include "ModalAnswer.h"
#include "TempHome.h"
#include "resources/ResourceIds.h"
#include "tools_menu/MenuItemDialog.h"
#include "widgets/DialogBuilder.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keys on the X server, as a keyboard gives them: X sends each to the
// window that has the keyboard when it is pressed.
void xKeys(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0)
        << arguments.join(u' ').toStdString();
}

// Whether the X server sends the keys to window (Qt may call a window
// active before that).
bool hasXKeyboard(const QWidget& window)
{
    QProcess focus;
    focus.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    return focus.waitForFinished() && focus.readAllStandardOutput().trimmed().toULongLong() ==
                                          static_cast<qulonglong>(window.winId());
}

// The user types the path, Enter and two keys more before the program has
// caught up (its thread is busy while the keys are pressed), so X sends
// them all to the file dialog, which has closed by the time they are read.
TEST(FileChosenByKeys, KeysTypedAfterEnterGoToTheApplicationField)
{
    TempHome home;
    MenuItemDialog dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(pumpUntil([&dialog] { return hasXKeyboard(dialog); }));
    auto* application = control<QLineEdit>(dialog, IDC_ENTRY_APPLICATION);

    auto answer = whenModal<QFileDialog>([](QFileDialog& files) {
        if (!pumpUntil([&files] { return hasXKeyboard(files); })) {
            ADD_FAILURE() << "the file dialog did not take the keyboard";
            files.reject();
            return;
        }
        xKeys({QStringLiteral("type"), QStringLiteral("/bin/true")});
        xKeys({QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("Home"),
               QStringLiteral("x")});
    });
    xKeys({QStringLiteral("key"), QStringLiteral("alt+b")});
    ASSERT_TRUE(pumpUntil([&] { return answer->answered(); }));
    EXPECT_TRUE(
        pumpUntil([&] { return application->text() == QStringLiteral("x/bin/true"); }, 5000))
        << application->text().toStdString();
    EXPECT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == application; }, 5000));
}

} // namespace
