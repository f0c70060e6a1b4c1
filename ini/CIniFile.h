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
// file cannot be written (folder missing, no permission) and then change
// nothing. A write replaces the file atomically (see IniDocument for the file
// format and how values holding line breaks are stored).
class CIniFile
{
public:
    CIniFile();
    virtual ~CIniFile();

    void SetFileName(QString path);
    QString GetFileName() const { return m_strFileName; }

    // The stored value (or defaultValue) cut to 255 characters.
    QString GetString(QString section, QString key, QString defaultValue) const;
    // The value read as an unsigned 32-bit number, base chosen by prefix
    // (0x hexadecimal, 0 octal), clamped to 4294967295, a minus sign negating
    // modulo 2^32; no digits or no key gives 0.
    uint32_t GetNumber(QString section, QString key) const;

    bool WriteString(QString section, QString key, QString value);
    bool WriteInt(QString section, QString key, int32_t value);      // "%d"
    bool WriteNumber(QString section, QString key, uint32_t value);  // "%lu"
    bool DeleteKey(QString section, QString key);

    // A section is written in three steps: clear, add each entry in order,
    // then WriteSection, which replaces every entry of the section. The
    // buffer keeps its content after WriteSection.
    void ClearSectionBuffer();
    void AddToSectionBuffer(QString key, QString value);
    bool WriteSection(QString section);

private:
    QString m_strFileName;
    // Entries "key=value", each followed by one NUL character.
    QString m_strSectionBuffer;
};
