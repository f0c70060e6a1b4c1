// SPDX-License-Identifier: MIT
// The help document of the platform built for tells that platform's facts:
// its default Tools menu, where its data and its setting live, and none of
// the other platform's.

#include "help/HelpDocument.h"
#include "ini/IniFile.h"
#include "tools_menu/MenuConfig.h"

#include <gtest/gtest.h>

namespace {

// The help's list of default entries, up to the section after it.
QString defaultEntriesSection(const QString& help)
{
    const qsizetype start = help.indexOf(QStringLiteral("The default entries"));
    // Searched from start and with both line ends, so neither an earlier heading nor the word
    // inside a sentence ends the section.
    const qsizetype end = help.indexOf(QStringLiteral("\r\nCustomize\r\n"), start);
    // A missing heading gives an empty string, which the caller's assertion reports.
    return start < 0 || end < 0 ? QString() : help.mid(start, end - start);
}

TEST(HelpPlatformTest, ListsEachDefaultEntryOfThisPlatform)
{
    IniFile ini;
    ini.setFileName(QStringLiteral(NIMBREL_DEFAULT_MENU_CONF));
    const QList<ToolMenuEntry> defaults = readMenuConfForCustomize(ini);
    // Without entries the loop below would check nothing.
    ASSERT_FALSE(defaults.isEmpty());
    const QString section = defaultEntriesSection(helpDocumentText());
    ASSERT_FALSE(section.isEmpty());
    qsizetype listed = 0;
    for (const QString& line : section.split(QStringLiteral("\r\n"))) {
        // Exactly four spaces mark an entry; lines indented deeper are not counted.
        if (line.startsWith(QStringLiteral("    ")) && !line.startsWith(QStringLiteral("     ")))
            ++listed;
    }
    // Catches an entry that only the help lists; the loop below catches one that the help lacks.
    EXPECT_EQ(listed, defaults.size()) << section.toStdString();
    for (const ToolMenuEntry& entry : defaults) {
        // The line end and indent tie the caption to the start of a line, and the space after it
        // keeps a caption "Ping" from matching "Ping6".
        EXPECT_TRUE(section.contains(QStringLiteral("\r\n    ") + entry.caption + u' '))
            << entry.caption.toStdString();
#ifdef Q_OS_WIN
        // Case is ignored, as in Windows file names, and explorer.exe may go unnamed.
        EXPECT_TRUE(section.contains(entry.application, Qt::CaseInsensitive) ||
                    entry.application == QStringLiteral("explorer.exe"))
            << entry.application.toStdString();
#endif
    }
}

// A text that is not present must appear nowhere in the document; short pieces such as "~/" thus
// rule out a whole kind of path.
struct Fact
{
    const char* text;
    bool present;
};

#ifdef Q_OS_WIN
const Fact kFacts[] = {
    {"HKEY_CURRENT_USER\\Software\\Caldrimo\\Nimbrel", true},
    {"REG_DWORD", true},
    {"%APPDATA%\\Caldrimo\\Nimbrel", true},
    {"(.bat and .cmd files) are not started", true},
    {"nimbrel.exe [query]", true},
    {"~/", false},
    {".local/share", false},
    {".config", false},
    {"x-terminal-emulator", false},
    {"/etc/", false},
};
#else
const Fact kFacts[] = {
    {"~/.local/share/Caldrimo/Nimbrel", true},
    {"~/.config/Caldrimo/Nimbrel.conf", true},
    {"x-terminal-emulator", true},
    {"nimbrel [query]", true},
    {"HKEY_", false},
    {"registry", false},
    {"%APPDATA%", false},
    {".exe", false},
};
#endif

TEST(HelpPlatformTest, TellsThisPlatformsFactsOnly)
{
    const QString help = helpDocumentText();
    // The search heeds case and reads the text as Latin-1, so a new fact must be spelled exactly
    // as in the help.
    for (const Fact& fact : kFacts)
        EXPECT_EQ(help.contains(QString::fromLatin1(fact.text)), fact.present) << fact.text;
}

} // namespace
