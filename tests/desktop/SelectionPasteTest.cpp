// SPDX-License-Identifier: MIT
// Pasting the X11 selection with the middle button, in a real X session
// (desktop-session.sh): it must give what Ctrl+V gives for the same text,
// limits included.

#include "TempHome.h"
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "tools_menu/MenuItemDialog.h"
#include "widgets/DialogBuilder.h"
#include "widgets/DropDownComboBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct PasteCase
{
    std::string name;
    QString text;
    // Opens the window and gives the field under test.
    std::function<std::pair<std::unique_ptr<QWidget>, QLineEdit*>()> open;
};

void PrintTo(const PasteCase& row, std::ostream* out)
{
    *out << row.name;
}

std::pair<std::unique_ptr<QWidget>, QLineEdit*> queryBox()
{
    auto window = std::make_unique<MainWindow>();
    QLineEdit* edit = control<DropDownComboBox>(*window, IDC_INPUT)->lineEdit();
    return {std::move(window), edit};
}

std::pair<std::unique_ptr<QWidget>, QLineEdit*> captionField()
{
    auto dialog = std::make_unique<MenuItemDialog>();
    QLineEdit* edit = control<QLineEdit>(*dialog, IDC_ENTRY_CAPTION);
    return {std::move(dialog), edit};
}

class SelectionPaste : public ::testing::TestWithParam<PasteCase>
{
protected:
    // What the field holds after pasting text in the given way into it empty.
    QString paste(QClipboard::Mode mode)
    {
        auto [window, edit] = GetParam().open();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        edit->setFocus();
        QGuiApplication::clipboard()->setText(GetParam().text, mode);
        if (mode == QClipboard::Selection)
            QTest::mouseClick(edit, Qt::MiddleButton, {}, edit->rect().center());
        else
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        return edit->text();
    }

    TempHome home;
};

TEST_P(SelectionPaste, MiddleButtonGivesWhatCtrlVGives)
{
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    const QString byKeys = paste(QClipboard::Clipboard);
    ASSERT_FALSE(byKeys.isEmpty());
    ASSERT_LT(byKeys.size(), GetParam().text.size());
    EXPECT_EQ(paste(QClipboard::Selection), byKeys);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, SelectionPaste,
    ::testing::Values(PasteCase{"QueryBoxStopsAt99", QString(150, u'q'), queryBox},
                      PasteCase{"CaptionStopsAtItsWidth", QString(60, u'W'), captionField}),
    [](const auto& row) { return row.param.name; });

// A text of two lines: the query takes it whole, as the Paste button does;
// a field of a Tools entry, one line in MenuConf.ini, takes the first line.
struct LinesCase
{
    std::string name;
    std::function<std::pair<std::unique_ptr<QWidget>, QLineEdit*>()> open;
    QString expected;
};

void PrintTo(const LinesCase& row, std::ostream* out)
{
    *out << row.name;
}

class LinesPaste : public ::testing::TestWithParam<LinesCase>
{
protected:
    TempHome home;
};

TEST_P(LinesPaste, MiddleButtonAndCtrlVTakeTheSameLines)
{
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    const QString text = QStringLiteral("a.example\nb.example");
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        auto [window, edit] = GetParam().open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        edit->setFocus();
        QGuiApplication::clipboard()->setText(text, mode);
        if (mode == QClipboard::Selection)
            QTest::mouseClick(edit, Qt::MiddleButton, {}, edit->rect().center());
        else
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), GetParam().expected) << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, LinesPaste,
                         ::testing::Values(LinesCase{"QueryBoxKeepsEveryLine", queryBox,
                                                     QStringLiteral("a.example\nb.example")},
                                           LinesCase{"CaptionTakesTheFirstLine", captionField,
                                                     QStringLiteral("a.example")}),
                         [](const auto& row) { return row.param.name; });

} // namespace
