// SPDX-License-Identifier: MIT
#include "settings/SettingsKey.h"

#include "TempHome.h"
#include "settings/IpVersionSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

namespace {

// The first part, Software, has no place in the file's path: the tests find this key as
// Maker/Product.conf under the temporary home's config folder, each backslash after it standing
// for a folder step.
const QString kPath = QStringLiteral("Software\\Maker\\Product");

// Both kinds of access are tried, since opening for writing could make the file as a side effect;
// a missing key comes back as an empty result.
TEST(SettingsKey, OpeningNeverCreatesTheKey)
{
    TempHome home;
    EXPECT_FALSE(SettingsKey::open(kPath, SettingsKey::Access::Read));
    EXPECT_FALSE(SettingsKey::open(kPath, SettingsKey::Access::Write));
    EXPECT_FALSE(QFileInfo::exists(home.configPath() + QStringLiteral("/Maker/Product.conf")));
}

TEST(SettingsKey, CreatedKeyHoldsNoValueUntilOneIsWritten)
{
    TempHome home;
    ASSERT_TRUE(SettingsKey::create(kPath));
    EXPECT_TRUE(QFileInfo::exists(home.configPath() + QStringLiteral("/Maker/Product.conf")));

    auto key = SettingsKey::open(kPath, SettingsKey::Access::Write);
    ASSERT_TRUE(key);
    // A key without the value gives an empty result, not 0, so callers can tell unset from a
    // stored 0. setValue returns an empty string on success and the reason on failure.
    EXPECT_FALSE(key->value(QStringLiteral("IPv")));
    EXPECT_EQ(key->setValue(QStringLiteral("IPv"), 1), QString());

    // Reading through a second key, while the first is still open, shows that the value got beyond
    // the object that wrote it.
    const auto reread = SettingsKey::open(kPath, SettingsKey::Access::Read);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->value(QStringLiteral("IPv")), 1u);
}

TEST(SettingsKey, ValueThatIsNoNumberReadsAsMissing)
{
    TempHome home;
    ASSERT_TRUE(SettingsKey::create(kPath));
    QFile file(home.configPath() + QStringLiteral("/Maker/Product.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written directly, because setValue is given numbers here and could not leave "two" behind.
    // Other=7 shows that one unreadable value does not spoil its neighbours.
    file.write("[General]\nIPv=two\nOther=7\n");
    file.close();
    const auto key = SettingsKey::open(kPath, SettingsKey::Access::Read);
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->value(QStringLiteral("IPv")));
    EXPECT_EQ(key->value(QStringLiteral("Other")), 7u);
}

// A settings file marked read-only: choosing a mode is not stored, and the
// user is told why, rather than the choice being lost unseen.
TEST(SettingsKey, ReadOnlyFileRefusesTheStoreAndSaysWhy)
{
    TempHome home;
    // The file has to exist before its permissions can be changed, so the key is created first.
    createIpVersionKey();
    const QString file = home.configPath() + QStringLiteral("/Caldrimo/Nimbrel.conf");
    ASSERT_TRUE(
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(writeIpVersionSetting(1),
              QStringLiteral("Nimbrel.conf could not be saved: the file is read-only"));
    EXPECT_EQ(readIpVersionSetting(), 0);
}

} // namespace

namespace {

// A pipe or a folder in place of the settings file: reading never blocks
// and finds no value, and a store says why it failed.
TEST(SettingsKey, SomethingOtherThanAFileIsNeverBlockedOnAndRefusesStores)
{
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        TempHome home;
        const QString file = home.configPath() + QStringLiteral("/Maker/Product.conf");
        // Only the parent folder is made: mkfifo and mkdir both fail if the name is already taken.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        if (fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkdir(file));
        auto key = SettingsKey::open(kPath, SettingsKey::Access::Write);
        ASSERT_TRUE(key);
        // Opening a pipe to read can wait forever for a writer, so the read gets its own thread
        // and a ten-second limit. The future's destructor waits for that thread, so a stuck reader
        // must be freed before the test returns.
        auto read =
            std::async(std::launch::async, [&key] { return key->value(QStringLiteral("IPv")); });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the blocked reader go before failing, so the test ends.
            ::close(::open(QFile::encodeName(file).constData(), O_RDWR | O_NONBLOCK));
            FAIL() << "reading blocked";
        }
        EXPECT_FALSE(read.get());
        EXPECT_EQ(key->setValue(QStringLiteral("IPv"), 1),
                  QStringLiteral("it is not a regular file"));
    }
}

} // namespace
