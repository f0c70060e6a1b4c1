// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

// Where the process hears of INI writes that failed after they were queued
// (IniFile::commit returns before the disk is touched). Emitted on the
// writer's thread: a receiver in another thread gets it queued.
class IniSaveFailures : public QObject
{
    Q_OBJECT

public:
    static IniSaveFailures* instance();

    // What the user is told: "History.ini could not be saved: No space left
    // on device"; name is the file's name (not its folder) or the setting's.
    static QString message(const QString& name, const QString& reason);

signals:
    // The changes queued for path were not stored; reason says why, e.g.
    // "No space left on device". The file holds what it held before.
    void saveFailed(const QString& path, const QString& reason);
};
