// SPDX-License-Identifier: MIT
#include "settings/DataFolder.h"

#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class DataFolderTest : public ::testing::Test
{
protected:
    // A "Data" folder with a default MenuConf.ini, as installed beside the
    // program.
    QString makeProgramData()
    {
        const QString folder = home.path() + QStringLiteral("/program/Data");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/MenuConf.ini"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Main]\r\nnrows=0\r\n");
        return folder;
    }

    static QByteArray seeded(const DataFolder& folder)
    {
        QFile file(folder.menuConfPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QString productFolder() const
    {
        return home.appDataPath() + QStringLiteral("/Caldrimo/Nimbrel");
    }

    TempHome home;
};

TEST_F(DataFolderTest, FirstRunCreatesBothFoldersAndSeedsTheToolsMenu)
{
    DataFolder folder(home.appDataPath(), makeProgramData());
    EXPECT_EQ(folder.path(), productFolder());
    EXPECT_EQ(folder.menuConfPath(), productFolder() + QStringLiteral("/MenuConf.ini"));
    EXPECT_EQ(folder.historyPath(), productFolder() + QStringLiteral("/History.ini"));
    EXPECT_EQ(folder.prepare(), QString());
    EXPECT_TRUE(QFileInfo(productFolder()).isDir());
    EXPECT_EQ(seeded(folder), QByteArray("[Main]\r\nnrows=0\r\n"));
    EXPECT_FALSE(QFileInfo::exists(folder.historyPath()));
    // Nothing but the seed is left in the folder.
    EXPECT_EQ(QDir(productFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList(QStringLiteral("MenuConf.ini")));
}

TEST_F(DataFolderTest, FirstRunWithoutDataFolderCreatesFoldersOnly)
{
    DataFolder folder(home.appDataPath(), home.path() + QStringLiteral("/nowhere/Data"));
    EXPECT_EQ(folder.prepare(), QString());
    EXPECT_TRUE(QFileInfo(productFolder()).isDir());
    EXPECT_EQ(QDir(productFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DataFolderTest, LaterRunDoesNotSeedADeletedToolsMenuAgain)
{
    const QString programData = makeProgramData();
    DataFolder first(home.appDataPath(), programData);
    first.prepare();
    ASSERT_TRUE(QFile::remove(first.menuConfPath()));
    DataFolder later(home.appDataPath(), programData);
    EXPECT_EQ(later.prepare(), QString());
    EXPECT_FALSE(QFileInfo::exists(later.menuConfPath()));
}

// A first run whose copy did not finish (the disk was full) leaves the folder
// without MenuConf.ini, still marked as due for its copy: the next start
// makes it.
TEST_F(DataFolderTest, FirstRunWhoseCopyFailedIsSeededAtTheNextStart)
{
    QDir().mkpath(productFolder());
    QFile(productFolder() + QStringLiteral("/MenuConf.ini.seeding")).open(QIODevice::WriteOnly);
    DataFolder folder(home.appDataPath(), makeProgramData());
    EXPECT_EQ(folder.prepare(), QString());
    EXPECT_EQ(seeded(folder), QByteArray("[Main]\r\nnrows=0\r\n"));
    EXPECT_EQ(QDir(productFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList(QStringLiteral("MenuConf.ini")));
}

// A menu the user saved after such a first run is never replaced by the copy.
TEST_F(DataFolderTest, TheUsersOwnMenuIsNotReplacedByALateCopy)
{
    QDir().mkpath(productFolder());
    QFile(productFolder() + QStringLiteral("/MenuConf.ini.seeding")).open(QIODevice::WriteOnly);
    QFile own(productFolder() + QStringLiteral("/MenuConf.ini"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("[Main]\nnrows=1\n");
    own.close();
    DataFolder folder(home.appDataPath(), makeProgramData());
    EXPECT_EQ(folder.prepare(), QString());
    EXPECT_EQ(seeded(folder), QByteArray("[Main]\nnrows=1\n"));
    EXPECT_FALSE(QFileInfo::exists(productFolder() + QStringLiteral("/MenuConf.ini.seeding")));
}

TEST_F(DataFolderTest, ExistingMakerFolderGetsTheProductFolderAndTheSeed)
{
    QDir().mkpath(home.appDataPath() + QStringLiteral("/Caldrimo/OtherProduct"));
    DataFolder folder(home.appDataPath(), makeProgramData());
    folder.prepare();
    EXPECT_TRUE(QFileInfo::exists(folder.menuConfPath()));
    EXPECT_TRUE(QFileInfo(home.appDataPath() + QStringLiteral("/Caldrimo/OtherProduct")).isDir());
}

TEST_F(DataFolderTest, MissingParentFoldersAreCreated)
{
    DataFolder folder(home.path() + QStringLiteral("/fresh/.local/share"), makeProgramData());
    EXPECT_EQ(folder.prepare(), QString());
    EXPECT_TRUE(QFileInfo::exists(folder.menuConfPath()));
}

// A folder that cannot be made is told with its path and the real cause,
// and made (and seeded) by a later try once the cause is gone.
TEST_F(DataFolderTest, FolderThatCannotBeMadeIsToldAndTriedAgain)
{
    const QString appData = home.path() + QStringLiteral("/file-in-the-way");
    QFile inTheWay(appData);
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    DataFolder folder(appData, makeProgramData());
    EXPECT_EQ(folder.prepare(),
              QStringLiteral("The data folder %1 could not be made: Not a directory")
                  .arg(appData + QStringLiteral("/Caldrimo/Nimbrel")));

    ASSERT_TRUE(QFile::remove(appData));
    EXPECT_EQ(folder.prepare(), QString());
    EXPECT_EQ(seeded(folder), QByteArray("[Main]\r\nnrows=0\r\n"));
}

} // namespace
