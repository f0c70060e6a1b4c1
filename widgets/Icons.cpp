// SPDX-License-Identifier: MIT
#include "widgets/Icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace {

QString iconPath(int id)
{
    return QStringLiteral(":/icons/%1.svg").arg(id);
}

const QByteArray kCurrentColor = QByteArrayLiteral("currentColor");

// Draws an SVG whose glyphs are painted in currentColor with the
// application palette's button-text colour, read each time it is drawn: the
// glyph stays visible on a dark theme and follows a change of theme, and on
// the usual light palettes it stays black, as drawn. A disabled icon takes
// the palette's disabled button-text colour, as a disabled button's text.
class PaletteGlyphEngine : public QIconEngine
{
public:
    explicit PaletteGlyphEngine(QByteArray svg) : m_svg(std::move(svg)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const QPalette::ColorGroup group =
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        const QColor colour = QGuiApplication::palette().color(group, QPalette::ButtonText);
        QByteArray svg = m_svg;
        svg.replace(kCurrentColor, colour.name(QColor::HexRgb).toLatin1());
        QSvgRenderer(svg).render(painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap image(size);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return image;
    }

    QIconEngine* clone() const override { return new PaletteGlyphEngine(m_svg); }

private:
    QByteArray m_svg;
};

} // namespace

QIcon loadIconResource(int id)
{
    QFile file(iconPath(id));
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    QByteArray svg = file.readAll();
    if (svg.contains(kCurrentColor))
        return QIcon(new PaletteGlyphEngine(std::move(svg))); // QIcon owns its engine
    return QIcon(file.fileName());
}

QSize iconResourceSize(int id)
{
    const QSvgRenderer renderer(iconPath(id));
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}
