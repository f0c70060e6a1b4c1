// SPDX-License-Identifier: MIT
#include "platform/SettingsKey.h"

#include "TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Checks that opening a settings key never creates it, that a created key stays empty until
// written, and that text which is no number reads as missing. Every test makes its own TempHome
// before it touches the key, then looks at or writes the backing file, Maker/Product.conf under
// configPath().
const QString kPath = QStringLiteral("Software\\Maker\\Product");

TEST(SettingsKey, OpeningNeverCreatesTheKey)
{
    TempHome home;
    EXPECT_FALSE(SettingsKey::Open(kPath, SettingsKey::Access::Read));
    EXPECT_FALSE(SettingsKey::Open(kPath, SettingsKey::Access::Write));
    EXPECT_FALSE(QFileInfo::exists(home.configPath() + QStringLiteral("/Maker/Product.conf")));
}

TEST(SettingsKey, CreatedKeyHoldsNoValueUntilOneIsWritten)
{
    TempHome home;
    ASSERT_TRUE(SettingsKey::Create(kPath));
    EXPECT_TRUE(QFileInfo::exists(home.configPath() + QStringLiteral("/Maker/Product.conf")));

    auto key = SettingsKey::Open(kPath, SettingsKey::Access::Write);
    ASSERT_TRUE(key);
    // Creating the key makes the file but stores nothing, so the query is empty rather than 0.
    EXPECT_FALSE(key->QueryDword(QStringLiteral("IPv")));
    EXPECT_TRUE(key->SetDword(QStringLiteral("IPv"), 1));

    const auto reread = SettingsKey::Open(kPath, SettingsKey::Access::Read);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->QueryDword(QStringLiteral("IPv")), 1u);
}

TEST(SettingsKey, ValueThatIsNoNumberReadsAsMissing)
{
    TempHome home;
    ASSERT_TRUE(SettingsKey::Create(kPath));
    QFile file(home.configPath() + QStringLiteral("/Maker/Product.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The good value beside the bad one shows that one unreadable value does not spoil the rest.
    file.write("[General]\nIPv=two\nOther=7\n");
    file.close();
    const auto key = SettingsKey::Open(kPath, SettingsKey::Access::Read);
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->QueryDword(QStringLiteral("IPv")));
    EXPECT_EQ(key->QueryDword(QStringLiteral("Other")), 7u);
}

} // namespace
