// SPDX-License-Identifier: MIT
// What only POSIX has in place of an INI file: pipes, devices and links.

#include "CommitValue.h"
#include "IniFileFixture.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

using namespace Qt::StringLiterals;

namespace {

struct SpecialFileCase
{
    const char* name;
    // Makes the special thing at path; where a link is made, at target.
    void (*make)(const QString& path);
    bool told; // whether a write is reported as failed
};

mode_t fileType(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

void makeFifo(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void makeFolder(const QString& path)
{
    ASSERT_TRUE(QDir().mkdir(path));
}

void makeLinkTo(const QString& path, const QString& target)
{
    ASSERT_TRUE(QFile::link(target, path));
}

class IniFileSpecial : public IniFileTest, public testing::WithParamInterface<SpecialFileCase>
{
};

// A pipe, a folder or a device in place of the file (or a link to one) is
// neither read in a way that can block nor replaced: it reads as an empty
// file, and a write leaves it what it was, told unless it is a device (a
// link to /dev/null switches the file off).
TEST_P(IniFileSpecial, IsNeverBlockedOnNorReplaced)
{
    GetParam().make(m_path);
    const mode_t linkType = fileType(m_path);
    const mode_t targetType = fileType(QFileInfo(m_path).canonicalFilePath());
    SaveFailureLog failures;

    auto read = std::async(std::launch::async,
                           [this] { return m_ini.value(u"main"_s, u"nrec"_s, u"none"_s); });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked reader go before failing, so the test ends.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_NONBLOCK);
        ::close(fd);
        FAIL() << "reading blocked";
    }
    EXPECT_EQ(read.get(), u"none"_s);

    ASSERT_TRUE(commitValue(m_ini, u"main"_s, u"nrec"_s, u"1"_s));
    ASSERT_TRUE(m_ini.flush(std::chrono::seconds(10)));
    EXPECT_EQ(fileType(m_path), linkType);
    EXPECT_EQ(fileType(QFileInfo(m_path).canonicalFilePath()), targetType);
    EXPECT_EQ(failures.reasons().size(), GetParam().told ? 1 : 0)
        << failures.reasons().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileSpecial,
    testing::Values(SpecialFileCase{"fifo", makeFifo, true},
                    SpecialFileCase{"folder", makeFolder, true},
                    SpecialFileCase{"link_to_fifo",
                                    [](const QString& path) {
                                        makeFifo(path + u".target"_s);
                                        makeLinkTo(path, path + u".target"_s);
                                    },
                                    true},
                    SpecialFileCase{"link_to_dev_null",
                                    [](const QString& path) { makeLinkTo(path, u"/dev/null"_s); },
                                    false}),
    [](const testing::TestParamInfo<SpecialFileCase>& row) { return row.param.name; });

// A link (into a dotfiles folder, say) keeps working: its target gets the
// new content, in the target's own folder, and the link stays a link.
TEST_F(IniFileTest, LinkedFileIsReplacedWhereItLives)
{
    const QString elsewhere = m_home.path() + u"/dotfiles"_s;
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    writeBytes(elsewhere + u"/test.ini"_s, "[main]\nnrec=0\n");
    ASSERT_TRUE(QFile::link(elsewhere + u"/test.ini"_s, m_path));

    ASSERT_TRUE(commitValue(m_ini, u"main"_s, u"nrec"_s, u"2"_s));
    EXPECT_EQ(stored(), "[main]\nnrec=2\n");
    EXPECT_TRUE(QFileInfo(m_path).isSymLink());
    EXPECT_EQ(readBytes(elsewhere + u"/test.ini"_s), "[main]\nnrec=2\n");
}

} // namespace
