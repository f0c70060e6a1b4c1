// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniBatch.h"
#include "ini/IniSnapshot.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

class IniWriter;

// Access to one INI file: typed reads with defaults, and batches of changes
// (IniBatch: values set, keys removed, whole sections replaced) written as
// one update each.
//
// Reads. Every read parses the file afresh (one parse per read(), whose
// snapshot serves any number of lookups), so it sees what other programs
// wrote, and then applies the writes this process has queued for the file
// and not yet stored, so it also sees every write made before it. Names of
// sections and keys match without regard to letter case and the first
// matching entry wins. Reads never fail: a missing or unreadable file,
// section or key gives the default. Values come back cut to their first 255
// characters. See IniDocument for the file format, the encodings read and
// written and how values holding line breaks or quotes are stored, and
// readIniFile for the 4 MiB cap on a damaged file.
//
// Writes. A write never touches the disk on the caller's thread: it queues
// its change on the process's writer thread (IniWriter) and returns. That
// thread takes the changes in order; for each it locks the file with a
// kernel lock on "<file>.lock" (waiting at most about 2 s for another
// program), reads the file, changes it, syncs the new content to disk and
// renames it over the old file. So a crash or a power cut leaves the old
// content or the new, never a mix; each change lands whole, and two
// programs writing the same file never lose each other's changes. A write
// that finds nothing to change leaves the file untouched. One change costs
// one sync; a batch (commit()) makes any number of changes with one. When the
// last IniFile of the process goes, queued writes get about 1 s to finish.
//
// Results. commit returns false, and queues nothing, when a name cannot be
// written (a section name holding "]" or a line break; a key that is empty,
// holds "=" or a line break or starts with "[", ";" or "#"; names with
// leading or trailing blanks) or no file name is set; otherwise true. A
// queued write that then fails (folder missing, file read-only, disk full,
// a failed sync, lock not taken in time, file too large to read or to write
// whole) changes nothing and is told through IniSaveFailures. A path that
// holds no regular file (a link to /dev/null, a pipe, a folder) reads as
// empty and is never written; a device there means "keep nothing" and is
// not told.
class IniFile
{
public:
    IniFile();
    virtual ~IniFile();
    IniFile(const IniFile&) = default;
    IniFile& operator=(const IniFile&) = default;

    void setFileName(QString path);
    QString fileName() const { return m_fileName; }

    // The file as it stands with this process's queued writes, parsed once.
    IniSnapshot read() const;
    // One read each; see IniSnapshot.
    QString value(QString section, QString key, QString defaultValue) const;
    uint32_t number(QString section, QString key) const;

    // Queues every change of batch as one update of the file.
    bool commit(IniBatch batch);
    // Makes every change of batch as one update on the caller's thread, once
    // the queued writes have landed (waiting about 3 s at most), for a save
    // the user asked for and must hear about at once. The reason it failed,
    // or an empty string when the file holds the changes (or is a device,
    // which is left alone).
    QString commitNow(const IniBatch& batch);

    // Waits until the process's writer has stored or dropped every queued
    // write (of any file); false when timeout passes first.
    bool flush(std::chrono::milliseconds timeout) const;

private:
    QString m_fileName;
    std::shared_ptr<IniWriter> m_writer;
};
