// SPDX-License-Identifier: MIT
// The copy, paste and clear buttons, clicked in the real window, against the
// application's clipboard.

#include "ModalAnswer.h"
#include "TempHome.h"
#include "main_dialog/ClipboardText.h"
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"
#include "widgets/DropDownComboBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Checks what passes between the main window's boxes and the system clipboard, and what each
// button leaves alone. The fixture shows a fresh window for each test; a test then puts a known
// text in a box or on the clipboard, acts as a user would, and reads the result. Two table-driven
// suites reuse the fixture: one varies the clipboard's content and keeps to the Paste button, the
// other varies the way of pasting. The clipboard is shared by the whole program and outlives each
// window, so a test fills it before relying on it.
QClipboard& clipboard()
{
    return *QGuiApplication::clipboard();
}

// Puts one clipboard entry on offer in several formats at once, in the order given. The bytes go
// in undecoded, so a row can pair a charset name with bytes in that charset.
void offer(std::initializer_list<std::pair<const char*, QByteArray>> formats)
{
    auto* mime = new QMimeData;
    for (const auto& [format, bytes] : formats)
        mime->setData(QString::fromLatin1(format), bytes);
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    clipboard().setMimeData(mime);
}

// The helpers are public because the lambdas in the LinesCase table call them from outside the
// class.
class ClipboardTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        dialog = std::make_unique<MainWindow>();
        dialog->show();
        // A fatal failure in SetUp makes googletest skip the test body, so no click goes to a
        // window that did not appear.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    void click(int id) { QTest::mouseClick(control(*dialog, id), Qt::LeftButton); }
    QString query() const { return queryBox()->lineEdit()->text(); }
    DropDownComboBox* queryBox() const { return control<DropDownComboBox>(*dialog, IDC_INPUT); }
    QLineEdit* box(int id) const { return control<QLineEdit>(*dialog, id); }

    // Declared before the window, so it is set up first and destroyed last.
    TempHome home;
    std::unique_ptr<MainWindow> dialog;
};

TEST_F(ClipboardTest, CopyTakesWhatEachBoxShowsEvenWhenEmpty)
{
    for (const auto& [box, button] :
         {std::pair{IDC_IP_TEXT, IDC_COPY_IP}, std::pair{IDC_HOST_TEXT, IDC_COPY_HOST}}) {
        // The loop variable box hides the member function of that name, hence this->.
        this->box(box)->setText(QStringLiteral("Host not found"));
        // A marker that differs from the expected text, so a button that does nothing cannot pass.
        clipboard().setText(QStringLiteral("before"));
        click(button);
        EXPECT_EQ(clipboard().text(), QStringLiteral("Host not found")) << button;

        this->box(box)->setText(QString());
        click(button);
        // text() is empty both for an empty text and for no text at all. The format check shows
        // that the click really wrote an empty text.
        ASSERT_TRUE(clipboard().mimeData()->hasFormat(QStringLiteral("text/plain"))) << button;
        EXPECT_EQ(clipboard().text(), QString()) << button;
    }
}

TEST_F(ClipboardTest, CopyWritesPlainUnicodeTextOnly)
{
    box(IDC_HOST_TEXT)->setText(QStringLiteral("b\u00fccher.example"));
    click(IDC_COPY_HOST);
    // The whole list is compared, so an added format such as text/html would fail here.
    EXPECT_EQ(clipboard().mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(clipboard().text(), QStringLiteral("b\u00fccher.example"));
}

struct PasteCase
{
    const char* name;
    // A function instead of a value, so that the clipboard is filled inside the test body and not
    // while the table is built.
    std::function<void()> fill; // puts something on the clipboard
    QString expected;           // the query afterwards
};

class PasteTest : public ClipboardTest, public ::testing::WithParamInterface<PasteCase>
{
};

TEST_P(PasteTest, PasteReplacesTheQueryWhole)
{
    // The old query makes the rows that expect an empty string meaningful: a paste that did
    // nothing would leave "old query" behind.
    dialog->setQuery(QStringLiteral("old query"));
    GetParam().fill();
    click(IDC_PASTE_INPUT);
    EXPECT_EQ(query(), GetParam().expected);
    // The box and the window's own accessor must agree, so a text shown in full but shortened by
    // query() would fail.
    EXPECT_EQ(dialog->query(), GetParam().expected);
}

const QString kLongText = QString(5000, QLatin1Char('x'));

// The row names become parts of the test names, so they hold only letters, digits and underscores.
// The NUL row gives the length 9 (4 + 1 + 4) explicitly, so that "rest" reaches the clipboard and
// the paste has something to cut off.
INSTANTIATE_TEST_SUITE_P(
    Clipboards, PasteTest,
    ::testing::Values(
        PasteCase{"trailing_line_break",
                  [] { clipboard().setText(QStringLiteral("fileserver\r\n")); },
                  QStringLiteral("fileserver\r\n")},
        // The typing limit of 99 binds the keyboard only.
        PasteCase{"five_thousand_characters", [] { clipboard().setText(kLongText); }, kLongText},
        PasteCase{"blanks_kept", [] { clipboard().setText(QStringLiteral("  two words ")); },
                  QStringLiteral("  two words ")},
        PasteCase{"up_to_the_first_nul",
                  [] { clipboard().setText(QStringView(u"host\0rest", 9).toString()); },
                  QStringLiteral("host")},
        PasteCase{"image_only_empties",
                  [] { clipboard().setImage(QImage(4, 4, QImage::Format_RGB32)); }, QString()},
        PasteCase{"nothing_empties", [] { clipboard().clear(); }, QString()},
        // Files copied in a file manager come as a URL list, not as text.
        PasteCase{"url_list_only_empties",
                  [] {
                      auto* mime = new QMimeData;
                      // QMimeData::text() falls back to the URLs when there is no text, so a paste
                      // relying on it would put the file's URL into the query.
                      mime->setUrls({QUrl(QStringLiteral("file:///tmp/a.txt"))});
                      clipboard().setMimeData(mime);
                  },
                  QString()},
        PasteCase{"eight_bit_text_widened",
                  [] {
                      // The single byte E9 is U+00E9 in ISO-8859-1, but is not valid UTF-8 by
                      // itself.
                      offer({{"text/plain;charset=ISO-8859-1", "caf\xe9"}});
                  },
                  QStringLiteral("caf\u00e9")},
        PasteCase{"unicode_before_eight_bit",
                  [] {
                      // The two texts differ to show which one was read, and the eight-bit one is
                      // listed first, so taking the first text format would fail.
                      offer({{"text/plain;charset=ISO-8859-1", "latin"},
                             {"text/plain;charset=utf-8", "unicode \xc3\xa9"}});
                  },
                  QStringLiteral("unicode \u00e9")},
        PasteCase{"unknown_charset_empties",
                  [] {
                      // Even plain ASCII bytes are not guessed at when their charset is unknown.
                      offer({{"text/plain;charset=x-no-such-set", "abc"}});
                  },
                  QString()}),
    [](const auto& row) { return std::string(row.param.name); });

// However the user pastes into the query, a text of several lines comes in
// as the Paste button takes it: every line, line breaks and all.
struct LinesCase
{
    const char* name;
    std::function<void(ClipboardTest&)> paste; // pastes into the empty query
};

class PasteLinesTest : public ClipboardTest, public ::testing::WithParamInterface<LinesCase>
{
};

TEST_P(PasteLinesTest, EveryWayKeepsEveryLine)
{
    // A line break in the middle, at the end and at the start, since trimming or cutting at the
    // first line would each spoil at least one of them.
    for (const QString& text :
         {QStringLiteral("first.example\nsecond.example"), QStringLiteral("host.example\r\n"),
          QStringLiteral("\nafter.example")}) {
        // The keyboard and the menu insert at the cursor instead of replacing, so text from the
        // previous round would mix with this one.
        dialog->setQuery(QString());
        clipboard().setText(text);
        GetParam().paste(*this);
        EXPECT_EQ(query(), text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PasteLinesTest,
    ::testing::Values(
        LinesCase{"paste_button", [](ClipboardTest& test) { test.click(IDC_PASTE_INPUT); }},
        LinesCase{"ctrl_v",
                  [](ClipboardTest& test) {
                      QTest::keySequence(test.queryBox()->lineEdit(), QKeySequence::Paste);
                  }},
        LinesCase{"context_menu",
                  [](ClipboardTest& test) {
                      QLineEdit* edit = test.queryBox()->lineEdit();
                      // Arranged before the event is sent, because the callback has to act on the
                      // menu which that event opens.
                      const auto pending = whenPopup([](QMenu& menu) {
                          for (QAction* action : menu.actions()) {
                              // Matched by its beginning, since the item's text may go on with a
                              // tab and the shortcut.
                              if (action->text().startsWith(QLatin1String("&Paste")))
                                  action->trigger();
                          }
                          menu.close();
                      });
                      QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                              edit->mapToGlobal(QPoint(2, 2)));
                      QApplication::sendEvent(edit, &event);
                      // Without this, a menu that did not open would show only as a wrong query
                      // text.
                      EXPECT_TRUE(pending->answered());
                  }}),
    [](const auto& row) { return std::string(row.param.name); });

// An empty text is text; an image alone is none.
TEST_F(ClipboardTest, ClipboardTextTellsNoTextFromEmptyText)
{
    clipboard().setImage(QImage(2, 2, QImage::Format_RGB32));
    EXPECT_EQ(clipboardText(), std::nullopt);
    clipboard().setText(QString());
    EXPECT_EQ(clipboardText(), std::optional(QString()));
}

TEST_F(ClipboardTest, ClearEmptiesTheQueryOnly)
{
    // Fills everything near the query, so that a button clearing too much is noticed: the
    // drop-down list and both result boxes.
    queryBox()->addItems({QStringLiteral("earlier"), QStringLiteral("older")});
    box(IDC_IP_TEXT)->setText(QStringLiteral("192.0.2.1"));
    box(IDC_HOST_TEXT)->setText(QStringLiteral("one.example"));
    dialog->setQuery(QStringLiteral("one.example"));

    click(IDC_CLEAR_INPUT);
    EXPECT_EQ(query(), QString());
    // Fatal, because itemText(1) below is only meaningful while both items are there.
    ASSERT_EQ(queryBox()->count(), 2);
    EXPECT_EQ(queryBox()->itemText(1), QStringLiteral("older"));
    EXPECT_EQ(box(IDC_IP_TEXT)->text(), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(box(IDC_HOST_TEXT)->text(), QStringLiteral("one.example"));
}

} // namespace
