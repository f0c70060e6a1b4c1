// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// How the Tools menu starts a program and opens a URL on this platform; the
// build picks the platform's file.

// What became of a start: it ran, or it did not and reason says why in the
// platform's own words (e.g. "No such file or directory").
struct ToolStartResult
{
    bool started = false;
    QString reason;

    static ToolStartResult ran() { return {true, {}}; }
    static ToolStartResult failed(QString why) { return {false, std::move(why)}; }
};

// Starts program detached with exactly these arguments, each arriving as one
// argument whatever it holds, and passes it no handle or descriptor but
// standard input, output and error.
ToolStartResult startToolProcess(const QString& program, const QStringList& arguments);

// Hands url to the desktop: its default browser for a web URL, the
// document's default program for a local file.
ToolStartResult openToolUrl(const QUrl& url);

// Whether an entry's application names a path (to be found from the current
// folder) rather than a program to look up on PATH: it holds a folder
// separator of the platform ('/', and on Windows '\' or a drive "C:").
bool isToolPath(const QString& application);

// The application as a path the platform's shell would read: on Linux a
// leading "~/" is the home folder, as in a shell; elsewhere unchanged.
QString expandToolApplication(const QString& application);

// The reason given when application is neither a program on PATH nor an
// existing file, in the words of the platform's shell.
QString toolNotFoundReason(const QString& application);
