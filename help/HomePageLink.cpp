// SPDX-License-Identifier: MIT
#include "help/HomePageLink.h"

QUrl homePageUrl(const QString& href, const QString& version)
{
    const QUrl url(href + QStringLiteral("?ver=") + version, QUrl::StrictMode);
    // QUrl keeps the scheme in lower case.
    const bool web =
        url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty())
        return {};
    return url;
}
