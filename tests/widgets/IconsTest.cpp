// SPDX-License-Identifier: MIT
#include "widgets/Icons.h"

#include "resources/ResourceIds.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// Puts the application palette back when a test ends.
class ScopedPalette
{
public:
    explicit ScopedPalette(const QPalette& palette) : m_old(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~ScopedPalette() { QApplication::setPalette(m_old); }

private:
    QPalette m_old;
};

QPalette paletteWithButtonText(QColor active, QColor disabled)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, active);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, active);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return palette;
}

// The Tools buttons' triangle is drawn in the palette's button-text colour:
// black on a light theme as before, light on a dark one, and the disabled
// colour on a disabled button. The colour is read when drawn, so an icon
// loaded before a change of theme follows it.
TEST(IconsTest, DropArrowTakesThePalettesButtonTextColour)
{
    const QIcon arrow = loadIconResource(IDI_DROP_ARROW);
    ASSERT_FALSE(arrow.isNull());
    const QSize size = iconResourceSize(IDI_DROP_ARROW);
    ASSERT_EQ(size, QSize(6, 4));

    const struct
    {
        const char* theme;
        QColor active;
        QColor disabled;
    } themes[] = {{"light", Qt::black, QColor(0x80, 0x80, 0x80)},
                  {"dark", QColor(0xee, 0xee, 0xee), QColor(0x6e, 0x6e, 0x6e)}};
    for (const auto& theme : themes) {
        const ScopedPalette palette(paletteWithButtonText(theme.active, theme.disabled));
        // The middle of the triangle's top edge is fully covered.
        const QImage normal = arrow.pixmap(size, 1.0, QIcon::Normal).toImage();
        const QImage disabled = arrow.pixmap(size, 1.0, QIcon::Disabled).toImage();
        EXPECT_EQ(normal.pixelColor(3, 0), theme.active) << theme.theme;
        EXPECT_EQ(disabled.pixelColor(3, 0), theme.disabled) << theme.theme;
        // Outside the triangle stays transparent.
        EXPECT_EQ(normal.pixelColor(0, 3).alpha(), 0) << theme.theme;
    }
}

// Buttons showing the same icon at the same size share one rendering (the
// Copy buttons, the three Tools arrows); another size or icon is drawn anew.
TEST(IconsTest, TheSameIconAtTheSameSizeIsRenderedOnce)
{
    const QSize size(16, 16);
    const qint64 first = loadIconResource(IDI_COPY).pixmap(size, 1.0).cacheKey();
    EXPECT_EQ(loadIconResource(IDI_COPY).pixmap(size, 1.0).cacheKey(), first);
    EXPECT_NE(loadIconResource(IDI_COPY).pixmap(QSize(20, 20), 1.0).cacheKey(), first);
    EXPECT_NE(loadIconResource(IDI_PASTE).pixmap(size, 1.0).cacheKey(), first);
}

// Colourful icons are drawn as they are, whatever the palette.
TEST(IconsTest, ColourfulIconIgnoresThePalette)
{
    const QSize size = iconResourceSize(IDI_STOP);
    QImage light;
    {
        const ScopedPalette palette(paletteWithButtonText(Qt::black, Qt::gray));
        light = loadIconResource(IDI_STOP).pixmap(size, 1.0).toImage();
    }
    const ScopedPalette palette(paletteWithButtonText(Qt::white, Qt::darkGray));
    EXPECT_EQ(loadIconResource(IDI_STOP).pixmap(size, 1.0).toImage(), light);
}

} // namespace
