// SPDX-License-Identifier: MIT
#include "main_dialog/DataFolder.h"

#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Checks what prepareDataFolder() returns and leaves on disk, given an application data path and
// the program's own Data folder. makeProgramData() builds the source inside the temporary home,
// productFolder() gives the expected target, and the tests compare paths, existence and content.
// Between them they show that the menu file is copied on a first run and not again on a later one.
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
        // The QFile closes as it goes out of scope, so the bytes are on disk before
        // prepareDataFolder() gets the path.
        return folder;
    }

    QString productFolder() const
    {
        return home.appDataPath() + QStringLiteral("/Caldrimo/Nimbrel");
    }

    TempHome home;
};

TEST_F(DataFolderTest, FirstRunCreatesBothFoldersAndSeedsTheToolsMenu)
{
    const DataFolderPaths paths = prepareDataFolder(home.appDataPath(), makeProgramData());
    EXPECT_EQ(paths.dataFolder, productFolder());
    EXPECT_EQ(paths.menuConfPath, productFolder() + QStringLiteral("/MenuConf.ini"));
    EXPECT_EQ(paths.historyPath, productFolder() + QStringLiteral("/History.ini"));
    EXPECT_TRUE(QFileInfo(productFolder()).isDir());
    QFile seeded(paths.menuConfPath);
    ASSERT_TRUE(seeded.open(QIODevice::ReadOnly));
    EXPECT_EQ(seeded.readAll(), QByteArray("[Main]\r\nnrows=0\r\n"));
    // The history file's path is reported, but the file itself is not created.
    EXPECT_FALSE(QFileInfo::exists(paths.historyPath));
}

TEST_F(DataFolderTest, FirstRunWithoutDataFolderCreatesFoldersOnly)
{
    const DataFolderPaths paths =
        prepareDataFolder(home.appDataPath(), home.path() + QStringLiteral("/nowhere/Data"));
    EXPECT_TRUE(QFileInfo(productFolder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(paths.menuConfPath));
}

TEST_F(DataFolderTest, LaterRunDoesNotSeedADeletedToolsMenuAgain)
{
    const QString programData = makeProgramData();
    const DataFolderPaths paths = prepareDataFolder(home.appDataPath(), programData);
    // Only the file goes; the product folder stays behind for the second call to find.
    ASSERT_TRUE(QFile::remove(paths.menuConfPath));
    prepareDataFolder(home.appDataPath(), programData);
    EXPECT_FALSE(QFileInfo::exists(paths.menuConfPath));
}

TEST_F(DataFolderTest, ExistingMakerFolderGetsTheProductFolderAndTheSeed)
{
    // This creates the maker's level without the product's, so the maker's folder alone must not
    // count as an earlier run.
    QDir().mkpath(home.appDataPath() + QStringLiteral("/Caldrimo/OtherProduct"));
    const DataFolderPaths paths = prepareDataFolder(home.appDataPath(), makeProgramData());
    EXPECT_TRUE(QFileInfo::exists(paths.menuConfPath));
    EXPECT_TRUE(QFileInfo(home.appDataPath() + QStringLiteral("/Caldrimo/OtherProduct")).isDir());
}

TEST_F(DataFolderTest, MissingParentFoldersAreCreated)
{
    const QString fresh = home.path() + QStringLiteral("/fresh/.local/share");
    const DataFolderPaths paths = prepareDataFolder(fresh, makeProgramData());
    EXPECT_TRUE(QFileInfo::exists(paths.menuConfPath));
}

} // namespace
