// SPDX-License-Identifier: MIT
// The Help link and window, the home-page link and the program's version,
// clicked in the real window. The home page goes to a recording opener; no
// browser starts.

#include "DesktopFont.h"
#include "TempHome.h"
#include "help/HelpDialog.h"
#include "help/Version.h"
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"
#include "widgets/LinkControl.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QByteArray helpDocumentBytes()
{
    QFile file(QStringLiteral(":/help/Help.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A click on the link's text, as the mouse does it.
void clickLink(MainWindow& dialog, int id)
{
    QWidget* link = control(dialog, id);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
}

class HelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<MainWindow>();
        dialog->setUrlOpener([this](const QUrl& url) { opened << url.toString(); });
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Clicks Help and runs inspect on the Help window while it is open;
    // inspect must close it. Returns whether a Help window showed.
    bool withHelpWindow(const std::function<void(HelpDialog&)>& inspect,
                        const std::function<void()>& open = {})
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* help = qobject_cast<HelpDialog*>(QApplication::activeModalWidget());
            if (!help)
                return;
            shown = true;
            // (qWaitForWindowActive is satisfied by the active owner of a
            // transient window.)
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == help; }));
            inspect(*help);
            // Never leave the test hanging in the modal loop.
            if (help->isVisible())
                help->done(-1);
        });
        if (open)
            open();
        else
            clickLink(*dialog, IDC_HELP_LINK);
        return shown;
    }

    static QPlainTextEdit* textBox(HelpDialog& help)
    {
        return control<QPlainTextEdit>(help, IDC_HELP_TEXT);
    }

    TempHome home;
    std::unique_ptr<MainWindow> dialog;
    QStringList opened;
};

TEST(HelpDocumentTest, IsAsciiWithCrLfLineEnds)
{
    const QByteArray bytes = helpDocumentBytes();
    ASSERT_GT(bytes.size(), 1000);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes.at(i + 1) == '\n') << "lone CR at " << i;
            ++i;
            continue;
        }
        ASSERT_TRUE(c >= 0x20 && c <= 0x7e) << "byte " << int(c) << " at " << i;
    }
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

TEST_F(HelpTest, HelpShowsTheDocumentLineForLineUnselected)
{
    const QStringList lines =
        QString::fromLatin1(helpDocumentBytes()).split(QStringLiteral("\r\n"));
    const bool shown = withHelpWindow([&](HelpDialog& help) {
        QPlainTextEdit* box = textBox(help);
        ASSERT_NE(box, nullptr);
        QStringList shownLines;
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
            shownLines << block.text();
        EXPECT_EQ(shownLines, lines);
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_FALSE(box->textCursor().hasSelection());

        // Focus coming back to a selected text leaves it unselected.
        box->selectAll();
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &focusIn);
        EXPECT_FALSE(box->textCursor().hasSelection());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_TRUE(shown);
}

TEST_F(HelpTest, EnterAndEscCloseAndEachClickOpensAFreshWindow)
{
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Escape, QDialog::Rejected},
                                            {Qt::Key_Return, QDialog::Accepted},
                                            {Qt::Key_Enter, QDialog::Accepted}};
    for (const auto& [key, expected] : keys) {
        int result = 0;
        const bool shown = withHelpWindow([&, key = key](HelpDialog& help) {
            // Whatever a former window showed, a new one starts at the top.
            EXPECT_EQ(textBox(help)->verticalScrollBar()->value(), 0);
            textBox(help)->verticalScrollBar()->setValue(5);
            QObject::connect(&help, &QDialog::finished, [&](int code) { result = code; });
            QTest::keyClick(textBox(help), key);
            EXPECT_FALSE(help.isVisible());
        });
        EXPECT_TRUE(shown) << key;
        EXPECT_EQ(result, expected) << key;
        // The window is gone once closed.
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<HelpDialog*>(widget), nullptr);
    }
    EXPECT_TRUE(dialog->isVisible());
}

// At a large font the template's size is more than the screen: the window
// still lies wholly on the screen's free area, and it can be resized with
// the text box filling it.
TEST_F(HelpTest, HelpFitsTheScreenAndCanBeResized)
{
    for (int points : {9, 24}) {
        const DesktopFont font(QFont(QApplication::font().family(), points));
        const bool shown = withHelpWindow([&](HelpDialog& help) {
            const QRect area = help.screen()->availableGeometry();
            EXPECT_TRUE(area.contains(help.frameGeometry()))
                << points << " pt: " << help.frameGeometry().width() << "x"
                << help.frameGeometry().height();
            help.resize(200, 150);
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return help.size() == QSize(200, 150) && textBox(help)->geometry() == help.rect();
            })) << points;
            help.reject();
        });
        EXPECT_TRUE(shown) << points;
    }
}

// Each link takes one Tab stop, and Enter or Space on it acts as a click.
TEST_F(HelpTest, EnterOrSpaceOnAFocusedLinkActsAsAClick)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QWidget* help = control(*dialog, IDC_HELP_LINK);
        const bool shown = withHelpWindow([](HelpDialog& window) { window.reject(); },
                                          [&] {
                                              help->setFocus(Qt::TabFocusReason);
                                              QTest::keyClick(help, key);
                                          });
        EXPECT_TRUE(shown) << key;

        QWidget* homeLink = control(*dialog, IDC_HOME_LINK);
        homeLink->setFocus(Qt::TabFocusReason);
        QTest::keyClick(homeLink, key);
    }
    EXPECT_EQ(
        opened,
        QStringList(
            2, QStringLiteral("https://caldrimo.example/nimbrel/?ver=" NIMBREL_PROJECT_VERSION)));
}

// F1 opens Help wherever the focus is in the window.
TEST_F(HelpTest, F1OpensHelpFromAnyControl)
{
    for (const int id : {IDC_INPUT, IDC_IP_TEXT, IDC_LOOKUP, IDC_IPV6}) {
        QWidget* focused = control(*dialog, id);
        // The window gets the activation back from the Help window it owned,
        // as a desktop gives it.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        const bool shown = withHelpWindow([](HelpDialog& window) { window.reject(); },
                                          [&] {
                                              focused->setFocus(Qt::TabFocusReason);
                                              QTest::keyClick(focused, Qt::Key_F1);
                                          });
        EXPECT_TRUE(shown) << id;
    }
}

TEST(VersionTest, FourPartVersionOfThisRelease)
{
    const FileVersion version = programFileVersion();
    const QString parts = QStringLiteral("%1.%2.%3.%4")
                              .arg(version.major)
                              .arg(version.minor)
                              .arg(version.build)
                              .arg(version.revision);
    EXPECT_EQ(parts, QStringLiteral(NIMBREL_PROJECT_VERSION));
    EXPECT_EQ(programFileVersionText(), QStringLiteral(NIMBREL_PROJECT_VERSION));
}

TEST_F(HelpTest, HomePageLinkOpensItsAddressWithTheVersion)
{
    clickLink(*dialog, IDC_HOME_LINK);
    EXPECT_EQ(opened, QStringList{QStringLiteral(
                          "https://caldrimo.example/nimbrel/?ver=" NIMBREL_PROJECT_VERSION)});
}

struct HrefCase
{
    const char* name;
    const char* href;
    const char* expected; // nullptr: nothing is opened
};

class HomePageHrefTest : public HelpTest, public ::testing::WithParamInterface<HrefCase>
{
};

TEST_P(HomePageHrefTest, OnlyWebAddressesAreOpened)
{
    control<LinkControl>(*dialog, IDC_HOME_LINK)
        ->setMarkup(QStringLiteral("<a href=\"%1\">home page</a>")
                        .arg(QString::fromLatin1(GetParam().href)));
    clickLink(*dialog, IDC_HOME_LINK);
    const QStringList expected =
        GetParam().expected ? QStringList{QString::fromLatin1(GetParam().expected)} : QStringList{};
    EXPECT_EQ(opened, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Hrefs, HomePageHrefTest,
    ::testing::Values(HrefCase{"http", "http://caldrimo.example/",
                               "http://caldrimo.example/?ver=" NIMBREL_PROJECT_VERSION},
                      HrefCase{"upper_case_scheme", "HTTPS://caldrimo.example/n",
                               "https://caldrimo.example/n?ver=" NIMBREL_PROJECT_VERSION},
                      HrefCase{"file", "file:///usr/bin/xterm", nullptr},
                      HrefCase{"javascript", "javascript:alert(1)", nullptr},
                      HrefCase{"other_scheme", "smb://caldrimo.example/share", nullptr},
                      HrefCase{"no_host", "https:///path", nullptr},
                      HrefCase{"empty", "", nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
