// SPDX-License-Identifier: MIT
#include "widgets/Icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <algorithm>
#include <vector>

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
//
// A button paints its icon each time it is enabled or disabled, so the
// pixmaps are kept, by size and colour: only a size or colour not drawn
// before parses and renders the SVG.
class PaletteGlyphEngine : public QIconEngine
{
public:
    explicit PaletteGlyphEngine(QByteArray svg) : m_svg(std::move(svg)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        render(painter, rect, colourFor(mode));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QRgb colour = colourFor(mode);
        const auto kept = std::find_if(m_drawn.cbegin(), m_drawn.cend(), [&](const Drawn& drawn) {
            return drawn.size == size && drawn.colour == colour;
        });
        if (kept != m_drawn.cend())
            return kept->pixmap;
        QPixmap image(size);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            render(&painter, QRect(QPoint(), size), colour);
        }
        // A few sizes and two colours per theme; a theme changed over and
        // over does not pile pixmaps up.
        if (m_drawn.size() >= kMostKept)
            m_drawn.erase(m_drawn.begin());
        m_drawn.push_back({size, colour, image});
        return image;
    }

    QIconEngine* clone() const override { return new PaletteGlyphEngine(m_svg); }

private:
    struct Drawn
    {
        QSize size;
        QRgb colour;
        QPixmap pixmap;
    };
    static constexpr std::size_t kMostKept = 8;

    static QRgb colourFor(QIcon::Mode mode)
    {
        const QPalette::ColorGroup group =
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        return QGuiApplication::palette().color(group, QPalette::ButtonText).rgb();
    }

    void render(QPainter* painter, const QRect& rect, QRgb colour) const
    {
        QByteArray svg = m_svg;
        svg.replace(kCurrentColor, QColor(colour).name(QColor::HexRgb).toLatin1());
        QSvgRenderer(svg).render(painter, rect);
    }

    QByteArray m_svg;
    std::vector<Drawn> m_drawn;
};

// Loads icon id from the resources.
QIcon readIconResource(int id)
{
    QFile file(iconPath(id));
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    QByteArray svg = file.readAll();
    if (svg.contains(kCurrentColor))
        return QIcon(new PaletteGlyphEngine(std::move(svg))); // QIcon owns its engine
    return QIcon(file.fileName());
}

} // namespace

// Every button with the same icon shares one: its engine keeps what it has
// rendered, so the two Copy buttons or the three Tools arrows render once.
// The icons go with the application (their pixmaps need it).
QIcon loadIconResource(int id)
{
    static QHash<int, QIcon> loaded;
    if (loaded.isEmpty())
        qAddPostRoutine([] { loaded.clear(); });
    const auto kept = loaded.constFind(id);
    if (kept != loaded.cend())
        return *kept;
    const QIcon icon = readIconResource(id);
    loaded.insert(id, icon);
    return icon;
}

QSize iconResourceSize(int id)
{
    const QSvgRenderer renderer(iconPath(id));
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}
