/*
 * Turns an icon number into the resource path of its SVG drawing and loads either the icon or its
 * default size.
 */
#include "platform/Icons.h"

#include <QFileInfo>
#include <QSvgRenderer>

namespace {

QString IconPath(int id)
{
    return QStringLiteral(":/icons/%1.svg").arg(id);
}

} // namespace

QIcon LoadIconResource(int id)
{
    const QString path = IconPath(id);
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

QSize IconResourceSize(int id)
{
    const QSvgRenderer renderer(IconPath(id));
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}
