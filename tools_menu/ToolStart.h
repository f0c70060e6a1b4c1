// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// How the Tools menu starts a program and opens a URL on this platform; the
// build picks the platform's file.

// Starts program detached with exactly these arguments, each arriving as one
// argument whatever it holds, and passes it no handle or descriptor but
// standard input, output and error. True if it ran.
bool StartToolProcess(const QString& program, const QStringList& arguments);

// Hands url to the desktop: its default browser for a web URL, the
// document's default program for a local file.
bool OpenToolUrl(const QUrl& url);
