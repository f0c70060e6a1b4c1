// SPDX-License-Identifier: MIT
// Every window at the desktop font sizes people use: texts fit their
// controls and images keep their proportion to the text and stay inside
// their buttons.

#include "DesktopFont.h"
#include "TempHome.h"
#include "help/HelpDialog.h"
#include "main_dialog/MainWindow.h"
#include "tools_menu/CustomizeMenuDialog.h"
#include "tools_menu/MenuItemDialog.h"
#include "widgets/IconButton.h"
#include "widgets/LinkControl.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Runs one parameterised test for each pairing of a window in kWindows with a size in
// kDesktopFontSizes. A run sets the desktop font, builds the window through its WindowCase
// factory, shows it, and then measures its labels, radio buttons and push buttons. describe() adds
// the window title and the text to a failure message, so that the control can be found.
std::string describe(const QWidget* widget, const QString& text)
{
    return (widget->window()->windowTitle() + QStringLiteral(": \"") + text + QStringLiteral("\""))
        .toStdString();
}

// A text is cut when the width it takes is more than the control has.
void expectTextsFit(const QWidget& window)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        QString text = label->text();
        // A link's text is HTML. Measuring it as it stands would count the tags too, so only the
        // plain text is taken.
        if (const auto* link = qobject_cast<const LinkControl*>(label)) {
            QTextDocument document;
            document.setHtml(link->text());
            text = document.toPlainText();
        }
        EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->contentsRect().width())
            << describe(label, text);
        EXPECT_LE(label->fontMetrics().height(), label->contentsRect().height())
            << describe(label, text);
    }
    // The size hint covers the round indicator and its gap as well as the text.
    for (const QRadioButton* radio : window.findChildren<QRadioButton*>())
        EXPECT_LE(radio->sizeHint().width(), radio->width()) << describe(radio, radio->text());
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text().isEmpty() || qobject_cast<const IconButton*>(button))
            continue;
        int needed = button->fontMetrics().horizontalAdvance(button->text());
        // The gap between icon and text is not counted; the strict comparison below demands at
        // least one spare pixel.
        if (!button->icon().isNull())
            needed += button->iconSize().width();
        EXPECT_LT(needed, button->width()) << describe(button, button->text());
    }
}

// 16 × 16 images (6 × 4 for the Tools arrows) at the template's 8 points.
void expectImagesScaled(const QWidget& window, int pointSize)
{
    // At 12 points the scale is 1.5, so 16 × 16 becomes 24 × 24 and 6 × 4 becomes 9 × 6. QSize
    // rounds a fractional result to whole pixels.
    const qreal scale = pointSize / 8.0;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->icon().isNull())
            continue;
        // The arrows are told apart by tooltip alone, so a new wording there has to be repeated
        // here.
        const bool arrow = button->toolTip() == QLatin1String("Tools");
        const QSize expected = (arrow ? QSize(6, 4) : QSize(16, 16)) * scale;
        EXPECT_EQ(button->iconSize(), expected) << describe(button, button->toolTip());
        if (qobject_cast<const IconButton*>(button)) {
            EXPECT_LE(button->iconSize().width(), button->width());
            EXPECT_LE(button->iconSize().height(), button->height());
        }
    }
}

struct WindowCase
{
    const char* name;
    // The table is filled before main() runs, when no widget may exist yet, so it holds a factory
    // that the test calls later.
    std::function<std::unique_ptr<QWidget>(const QString& home)> make;
};

class DesktopFontSizes : public ::testing::TestWithParam<std::tuple<WindowCase, int>>
{
protected:
    TempHome home;
};

TEST_P(DesktopFontSizes, TextsFitAndImagesKeepTheirProportion)
{
    const auto& [window, pointSize] = GetParam();
    // This comes before the window is made, so that the window is built with this font, and it
    // outlives the window, being declared first.
    const DesktopFont desktop(QFont(QStringLiteral("DejaVu Sans"), pointSize));
    const std::unique_ptr<QWidget> shown = window.make(home.path());
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    // The measurements below mean something only if the window really took the desktop's size.
    EXPECT_EQ(shown->font().pointSize(), pointSize);
    expectTextsFit(*shown);
    expectImagesScaled(*shown, pointSize);
}

const WindowCase kWindows[] = {
    {"main_window", [](const QString&) { return std::make_unique<MainWindow>(); }},
    {"customize",
     [](const QString& home) {
         return std::make_unique<CustomizeMenuDialog>(home + QStringLiteral("/MenuConf.ini"));
     }},
    {"add_edit", [](const QString&) { return std::make_unique<MenuItemDialog>(); }},
    {"help", [](const QString&) { return std::make_unique<HelpDialog>(QStringLiteral("Help")); }},
};

INSTANTIATE_TEST_SUITE_P(Windows, DesktopFontSizes,
                         ::testing::Combine(::testing::ValuesIn(kWindows),
                                            ::testing::ValuesIn(kDesktopFontSizes)),
                         [](const auto& row) {
                             // Gives names such as help_10pt; GoogleTest needs each name in the
                             // suite to be unique.
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::to_string(std::get<1>(row.param)) + "pt";
                         });

} // namespace
