// SPDX-License-Identifier: MIT
#include "widgets/DialogBuilder.h"

#include "DesktopFont.h"
#include "widgets/UpDownControl.h"

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

enum : int { kEdit = 10, kSpin = 11, kRadio = 12, kGo = 13, kOther = 14 };

DialogTemplate testTemplate(DialogFrame frame)
{
    return {
        1,
        QStringLiteral("Test"),
        {200, 100},
        8,
        frame,
        {
            {-1, ControlKind::StaticText, QStringLiteral("label"), {5, 0, 80, 8}},
            {kEdit, ControlKind::Edit, QStringLiteral("text"), {5, 5, 80, 14}, TabStop},
            {kSpin, ControlKind::UpDown, {}, {75, 5, 10, 14}, AlignRight | ArrowKeys},
            {kRadio, ControlKind::RadioButton, QStringLiteral("A"), {5, 25, 30, 10}},
            {kGo, ControlKind::DefaultPushButton, QStringLiteral("Go"), {5, 40, 40, 14}, TabStop},
            {kOther, ControlKind::PushButton, QStringLiteral("Other"), {50, 40, 40, 14}, TabStop},
        }};
}

TEST(DialogBuilder, PlacesNamedControlsInDialogUnitsOfTheDialogFont)
{
    const DialogTemplate dialogTemplate = testTemplate(DialogFrame::Plain);
    QDialog dialog;
    const DialogBaseUnits base = buildDialog(dialog, dialogTemplate).base;
    EXPECT_EQ(base.charWidth, dialogBaseUnitsForFont(dialog.font()).charWidth);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test"));
    EXPECT_EQ(dialog.size(),
              QSize(dialogUnitsToPixelsX(200, base), dialogUnitsToPixelsY(100, base)));
    EXPECT_EQ(control(dialog, kGo)->geometry(), dialogUnitsToPixels({5, 40, 40, 14}, base));
    EXPECT_EQ(control<QLineEdit>(dialog, kEdit)->text(), QStringLiteral("text"));
    EXPECT_EQ(control<QRadioButton>(dialog, kRadio)->text(), QStringLiteral("A"));
    // A control of another kind, or an id nobody has, gives null.
    EXPECT_EQ(control<QLineEdit>(dialog, kGo), nullptr);
    EXPECT_EQ(control(dialog, 99), nullptr);
    // The up-down takes the right end of the control before it.
    auto* spin = control<UpDownControl>(dialog, kSpin);
    EXPECT_EQ(spin->buddy(), control(dialog, kEdit));
    EXPECT_EQ(spin->geometry().right(), dialogUnitsToPixels({5, 5, 80, 14}, base).right());

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), control(dialog, kEdit));
    QSignalSpy steps(spin, &UpDownControl::stepped);
    QTest::keyClick(control(dialog, kEdit), Qt::Key_Down);
    EXPECT_EQ(steps.size(), 1);
}

class DesktopFontSizes : public ::testing::TestWithParam<int>
{
};

// The template's 8 points stand for the desktop's interface font at its own
// size, so dialog units, and the dialog with them, grow with the desktop's
// text; images and list columns scale by the same factor.
TEST_P(DesktopFontSizes, DialogTextIsTheDesktopsInterfaceFont)
{
    const int size = GetParam();
    const DesktopFont desktop(QFont(QStringLiteral("DejaVu Sans"), size));
    QDialog dialog;
    const DialogMetrics metrics = buildDialog(dialog, testTemplate(DialogFrame::Plain));
    EXPECT_EQ(dialog.font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(control(dialog, kGo)->font().pointSize(), size);
    EXPECT_DOUBLE_EQ(metrics.fontScale, size / 8.0);
    EXPECT_EQ(metrics.base.charHeight, QFontMetrics(QApplication::font()).height());
    EXPECT_EQ(dialog.height(), dialogUnitsToPixelsY(100, metrics.base));
}

INSTANTIATE_TEST_SUITE_P(DialogBuilder, DesktopFontSizes, ::testing::ValuesIn(kDesktopFontSizes));

// Some themes give the interface font in pixels: its drawn size counts.
TEST(DialogBuilder, DesktopFontInPixelsCountsAtItsPointSize)
{
    QFont pixelFont(QStringLiteral("DejaVu Sans"));
    pixelFont.setPixelSize(24);
    const DesktopFont desktop(pixelFont);
    QDialog dialog;
    const DialogMetrics metrics = buildDialog(dialog, testTemplate(DialogFrame::Plain));
    const qreal drawnSize = QFontInfo(pixelFont).pointSizeF();
    EXPECT_GT(drawnSize, 8);
    EXPECT_DOUBLE_EQ(dialog.font().pointSizeF(), drawnSize);
    EXPECT_DOUBLE_EQ(metrics.fontScale, drawnSize / 8);
}

struct FrameCase
{
    const char* name;
    DialogFrame frame;
    Qt::WindowType type;
    bool minimiseBox;
};

class DialogFrames : public ::testing::TestWithParam<FrameCase>
{
};

// The main window is an application window of its own (a taskbar entry, a
// minimise box, transient for nobody); the other dialogs stay dialogs.
TEST_P(DialogFrames, GiveTheTemplatesWindowKind)
{
    const DialogTemplate dialogTemplate = testTemplate(GetParam().frame);
    QDialog dialog;
    buildDialog(dialog, dialogTemplate);
    EXPECT_EQ(dialog.windowType(), GetParam().type);
    EXPECT_EQ(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint), GetParam().minimiseBox);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

INSTANTIATE_TEST_SUITE_P(
    DialogBuilder, DialogFrames,
    ::testing::Values(FrameCase{"main_window", DialogFrame::MainWindow, Qt::Window, true},
                      FrameCase{"plain", DialogFrame::Plain, Qt::Dialog, false},
                      FrameCase{"tool_window", DialogFrame::ToolWindow, Qt::Tool, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Qt would move the focus on to "Other", where Enter would press it.
TEST(DialogBuilder, DisablingTheFocusedControlLeavesEnterWithTheDefaultButton)
{
    const DialogTemplate dialogTemplate = testTemplate(DialogFrame::Plain);
    QDialog dialog;
    buildDialog(dialog, dialogTemplate);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QSignalSpy go(control<QPushButton>(dialog, kGo), &QPushButton::clicked);
    QSignalSpy other(control<QPushButton>(dialog, kOther), &QPushButton::clicked);

    control(dialog, kEdit)->setFocus();
    setControlEnabled(control(dialog, kEdit), false);
    EXPECT_EQ(QApplication::focusWidget(), &dialog);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(go.size(), 1);
    EXPECT_EQ(other.size(), 0);
}

} // namespace
