// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens a URL in the user's web browser; the default is
// QDesktopServices::openUrl. Tests put their own in its place so that no
// browser starts.
using UrlOpener = std::function<void(const QUrl&)>;

// The address the home-page link opens: href followed by "?ver=" and
// version. An empty URL when the result is not an http or https URL with a
// host, so a damaged or hostile href can never start another program.
QUrl homePageUrl(const QString& href, const QString& version);
