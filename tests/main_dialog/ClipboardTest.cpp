// The copy, paste and clear buttons, clicked in the real window, against the
// application's clipboard.

#include "TempHome.h"
#include "main_dialog/CNimbrelDlg.h"
#include "main_dialog/ClipboardText.h"
#include "platform/DropDownComboBox.h"
#include "resources/ResourceIds.h"

#include <QClipboard>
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

QClipboard& clipboard()
{
    return *QGuiApplication::clipboard();
}

void offer(std::initializer_list<std::pair<const char*, QByteArray>> formats)
{
    auto* mime = new QMimeData;
    for (const auto& [format, bytes] : formats)
        mime->setData(QString::fromLatin1(format), bytes);
    clipboard().setMimeData(mime);
}

class ClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<CNimbrelDlg>();
        dialog->Create();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    void click(int id) { QTest::mouseClick(dialog->GetDlgItem(id), Qt::LeftButton); }
    QString query() const { return dialog->m_cmbInput->lineEdit()->text(); }
    void setQuery(const QString& text)
    {
        dialog->m_strInput = text;
        dialog->UpdateData(false);
    }

    TempHome home;
    std::unique_ptr<CNimbrelDlg> dialog;
};

TEST_F(ClipboardTest, CopyTakesWhatEachBoxShowsEvenWhenEmpty)
{
    for (const auto& [box, button] :
         {std::pair{IDC_IP_TEXT, IDC_COPY_IP}, std::pair{IDC_HOST_TEXT, IDC_COPY_HOST}}) {
        // The box, not the member, is what counts.
        dialog->m_ipText = dialog->m_hostText = QStringLiteral("stale member");
        dialog->SetDlgItemText(box, QStringLiteral("Host not found"));
        clipboard().setText(QStringLiteral("before"));
        click(button);
        EXPECT_EQ(clipboard().text(), QStringLiteral("Host not found")) << button;

        dialog->SetDlgItemText(box, QString());
        click(button);
        ASSERT_TRUE(clipboard().mimeData()->hasFormat(QStringLiteral("text/plain"))) << button;
        EXPECT_EQ(clipboard().text(), QString()) << button;
    }
}

TEST_F(ClipboardTest, CopyWritesPlainUnicodeTextOnly)
{
    dialog->SetDlgItemText(IDC_HOST_TEXT, QStringLiteral("b\u00fccher.example"));
    click(IDC_COPY_HOST);
    EXPECT_EQ(clipboard().mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(clipboard().text(), QStringLiteral("b\u00fccher.example"));
}

struct PasteCase
{
    const char* name;
    std::function<void()> fill; // puts something on the clipboard
    QString expected;           // the query afterwards
};

class PasteTest : public ClipboardTest, public ::testing::WithParamInterface<PasteCase>
{
};

TEST_P(PasteTest, PasteReplacesTheQueryWhole)
{
    setQuery(QStringLiteral("old query"));
    GetParam().fill();
    click(IDC_PASTE_INPUT);
    EXPECT_EQ(query(), GetParam().expected);
    EXPECT_EQ(dialog->m_strInput, GetParam().expected);
}

const QString kLongText = QString(5000, QLatin1Char('x'));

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
                      mime->setUrls({QUrl(QStringLiteral("file:///tmp/a.txt"))});
                      clipboard().setMimeData(mime);
                  },
                  QString()},
        PasteCase{"eight_bit_text_widened",
                  [] {
                      offer({{"text/plain;charset=ISO-8859-1", "caf\xe9"}});
                  },
                  QStringLiteral("caf\u00e9")},
        PasteCase{"unicode_before_eight_bit",
                  [] {
                      offer({{"text/plain;charset=ISO-8859-1", "latin"},
                             {"text/plain;charset=utf-8", "unicode \xc3\xa9"}});
                  },
                  QStringLiteral("unicode \u00e9")},
        PasteCase{"unknown_charset_empties",
                  [] {
                      offer({{"text/plain;charset=x-no-such-set", "abc"}});
                  },
                  QString()}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ClipboardTest, GetClipboardTextLeavesTheOutputAloneWithoutText)
{
    clipboard().setImage(QImage(2, 2, QImage::Format_RGB32));
    QString out = QStringLiteral("untouched");
    EXPECT_FALSE(GetClipboardText(out));
    EXPECT_EQ(out, QStringLiteral("untouched"));
}

TEST_F(ClipboardTest, ClearEmptiesTheQueryOnly)
{
    dialog->m_cmbInput->addItems({QStringLiteral("earlier"), QStringLiteral("older")});
    dialog->m_addresses[0] = QStringLiteral("192.0.2.1");
    dialog->m_recordCount = 1;
    dialog->m_ipText = QStringLiteral("192.0.2.1");
    dialog->m_hostText = QStringLiteral("one.example");
    dialog->m_strInput = QStringLiteral("one.example");
    dialog->UpdateData(false);

    click(IDC_CLEAR_INPUT);
    EXPECT_EQ(query(), QString());
    EXPECT_EQ(dialog->m_strInput, QString());
    ASSERT_EQ(dialog->m_cmbInput->count(), 2);
    EXPECT_EQ(dialog->m_cmbInput->itemText(1), QStringLiteral("older"));
    EXPECT_EQ(dialog->GetDlgItemText(IDC_IP_TEXT), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(dialog->GetDlgItemText(IDC_HOST_TEXT), QStringLiteral("one.example"));
    EXPECT_EQ(dialog->m_addresses[0], QStringLiteral("192.0.2.1"));
    EXPECT_EQ(dialog->m_recordCount, 1);
}

} // namespace
