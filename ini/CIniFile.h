#pragma once

#include <QString>

#include <cstdint>

// Access to one INI file: typed reads with defaults, writes of single keys,
// key deletion and whole-section replacement.
//
// Every operation opens, reads or rewrites and closes the file; nothing is
// cached, so a write is seen by every later read. Names of sections and keys
// match without regard to letter case and the first matching entry wins.
// Reads never fail: a missing file, section or key gives the default. Values
// come back cut to their first 255 characters. Writes return false when the
// file cannot be written (folder missing, file read-only, no permission, no
// lock within five seconds) and then change nothing; a write that finds
// nothing to change leaves the file untouched and returns true.
//
// A write replaces the file atomically, so a crash at any moment leaves the
// old content or the new one. Each write reads, changes and replaces the
// file while holding a lock file beside it ("<file>.lock"), so two programs
// writing the same file never lose each other's changes. See IniDocument for
// the file format, the encodings read and how values holding line breaks are
// stored.
class CIniFile
{
public:
    CIniFile();
    virtual ~CIniFile();

    void SetFileName(QString path);
    QString GetFileName() const { return m_strFileName; }

    // The stored value (or defaultValue) cut to 255 characters.
    QString GetString(QString section, QString key, QString defaultValue) const;
    // The value read as an unsigned 32-bit number: leading white space and
    // an optional sign skipped, base chosen by prefix (0x or 0X hexadecimal,
    // 0 octal, else decimal), digits read up to the first non-digit. More
    // than 4294967295 gives 4294967295 whatever the sign; otherwise a minus
    // sign negates modulo 2^32 (-1 gives 4294967295). No digits or no key
    // gives 0.
    uint32_t GetNumber(QString section, QString key) const;

    // Replaces the value of the key in place, or adds the key (and the
    // section) when missing; false also for a name that cannot be written
    // (a section name holding "]" or a line break; a key that is empty,
    // holds "=" or a line break or starts with "[", ";" or "#"; names with
    // leading or trailing blanks).
    bool WriteString(QString section, QString key, QString value);
    bool WriteInt(QString section, QString key, int32_t value);     // "%d"
    bool WriteNumber(QString section, QString key, uint32_t value); // "%lu"
    // Removes every entry of the key in the section; a missing key leaves the
    // file as it is and gives true.
    bool DeleteKey(QString section, QString key);

    // A section is written in three steps: clear, add each entry in order,
    // then WriteSection, which replaces every entry of the section (creating
    // a missing section; an empty buffer leaves it with no entries). The
    // buffer keeps its content after WriteSection. The buffer ends at its
    // first empty entry, as a NUL-separated list does.
    void ClearSectionBuffer();
    void AddToSectionBuffer(QString key, QString value);
    bool WriteSection(QString section);

private:
    QString m_strFileName;
    // Entries "key=value", each followed by one NUL character.
    QString m_strSectionBuffer;
};
