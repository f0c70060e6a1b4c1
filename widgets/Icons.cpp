// SPDX-License-Identifier: MIT
#include "widgets/Icons.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <vector>

namespace {

QString iconPath(int id)
{
    return QStringLiteral(":/icons/%1.svg").arg(id);
}

const QByteArray kCurrentColor = QByteArrayLiteral("currentColor");

// Draws an icon's SVG. Glyphs painted in currentColor take the application
// palette's button-text colour, read each time they are drawn: they stay
// visible on a dark theme and follow a change of theme, and on the usual
// light palettes stay black, as drawn; a disabled one takes the palette's
// disabled button-text colour, as a disabled button's text. Other icons are
// drawn as they are, and greyed by the style when disabled, as Qt's own SVG
// icons are; drawing them here spares the start the icon plugins' loading.
//
// A button paints its icon each time it is enabled or disabled, so the
// pixmaps are kept, by size, mode and colour: only one not drawn before
// parses and renders the SVG.
class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(QByteArray svg)
        : m_svg(std::move(svg)), m_palette(m_svg.contains(kCurrentColor))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QRgb colour = colourFor(mode);
        const auto kept = std::find_if(m_drawn.cbegin(), m_drawn.cend(), [&](const Drawn& drawn) {
            return drawn.size == size && drawn.mode == mode && drawn.colour == colour;
        });
        if (kept != m_drawn.cend())
            return kept->pixmap;
        QPixmap image = render(size, colour);
        if (!m_palette && mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, image, &option);
            if (!styled.isNull())
                image = styled;
        }
        // A few sizes and modes, two colours per theme; a theme changed over
        // and over does not pile pixmaps up.
        if (m_drawn.size() >= kMostKept)
            m_drawn.erase(m_drawn.begin());
        m_drawn.push_back({size, mode, colour, image});
        return image;
    }

    QIconEngine* clone() const override { return new SvgIconEngine(m_svg); }

private:
    struct Drawn
    {
        QSize size;
        QIcon::Mode mode;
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

    QPixmap render(const QSize& size, QRgb colour) const
    {
        QPixmap image(size);
        image.fill(Qt::transparent);
        QByteArray svg = m_svg;
        if (m_palette)
            svg.replace(kCurrentColor, QColor(colour).name(QColor::HexRgb).toLatin1());
        QPainter painter(&image);
        QSvgRenderer(svg).render(&painter, QRect(QPoint(), size));
        return image;
    }

    QByteArray m_svg;
    bool m_palette;
    std::vector<Drawn> m_drawn;
};

// Loads icon id from the resources.
QIcon readIconResource(int id)
{
    QFile file(iconPath(id));
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    return QIcon(new SvgIconEngine(file.readAll())); // QIcon owns its engine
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
