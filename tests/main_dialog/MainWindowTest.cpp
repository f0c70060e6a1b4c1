#include "TempHome.h"
#include "main_dialog/CNimbrelDlg.h"
#include "platform/DialogUnits.h"
#include "platform/DropDownComboBox.h"
#include "platform/IconButton.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kTemplateLabel = QStringLiteral("IPv4 Addr., IPv6 Addr., Host or Comp. Name:");
const QString kIPv4Label = QStringLiteral("IPv4 Address, Host or Comp. Name:");
const QString kIPv6Label = QStringLiteral("IPv6 Address, Host or Comp. Name:");

class MainWindowTest : public ::testing::Test
{
protected:
    // Opens the window as a start of the program would, with commandLine as
    // the first query.
    std::unique_ptr<CNimbrelDlg> start(const QString& commandLine = {})
    {
        auto dialog = std::make_unique<CNimbrelDlg>();
        dialog->m_strInput = commandLine;
        dialog->Create();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    QString settingsFile() const
    {
        return home.configPath() + QStringLiteral("/Caldrimo/Nimbrel.conf");
    }

    static QString label(CNimbrelDlg& dialog) { return dialog.GetDlgItemText(IDC_QUERY_LABEL); }
    static bool checked(CNimbrelDlg& dialog, int id)
    {
        return qobject_cast<QRadioButton*>(dialog.GetDlgItem(id))->isChecked();
    }

    TempHome home;
};

TEST_F(MainWindowTest, FirstStartShowsTheTemplateLabelAndCreatesAnEmptySettingsKey)
{
    auto dialog = start();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Nimbrel (64-bit)"));
    EXPECT_EQ(label(*dialog), kTemplateLabel);
    EXPECT_TRUE(checked(*dialog, IDC_IPV4));
    EXPECT_FALSE(checked(*dialog, IDC_IPV6));
    ASSERT_TRUE(QFileInfo::exists(settingsFile()));
    EXPECT_FALSE(QSettings(settingsFile(), QSettings::IniFormat).contains(QStringLiteral("IPv")));
    EXPECT_FALSE(dialog->GetDlgItem(IDC_STOP)->isEnabled());
    EXPECT_EQ(dialog->GetDlgItemText(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
    EXPECT_EQ(dialog->GetDlgItemText(IDC_RECORD_INDEX), QStringLiteral("Record: 0"));
    EXPECT_EQ(dialog->m_Progress->maximum(), 15);
    // The first tab stop in template order, the IP Address box, has the focus.
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(IDC_IP_TEXT));
}

TEST_F(MainWindowTest, SecondStartShowsTheIPv4Label)
{
    start();
    auto dialog = start();
    EXPECT_EQ(label(*dialog), kIPv4Label);
    EXPECT_TRUE(checked(*dialog, IDC_IPV4));
}

TEST_F(MainWindowTest, IPv6ChosenByTheUserSurvivesARestart)
{
    {
        auto dialog = start();
        QTest::mouseClick(dialog->GetDlgItem(IDC_IPV6), Qt::LeftButton);
        EXPECT_EQ(label(*dialog), kIPv6Label);
        EXPECT_EQ(dialog->m_ipv, 1);
    }
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("IPv")).toInt(),
              1);
    auto dialog = start();
    EXPECT_TRUE(checked(*dialog, IDC_IPV6));
    EXPECT_EQ(label(*dialog), kIPv6Label);

    QTest::mouseClick(dialog->GetDlgItem(IDC_IPV4), Qt::LeftButton);
    EXPECT_EQ(label(*dialog), kIPv4Label);
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("IPv")).toInt(),
              0);
}

TEST_F(MainWindowTest, StoredValueOtherThanZeroOrOneMeansIPv4)
{
    start();
    {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nIPv=2\n");
    }
    auto dialog = start();
    EXPECT_TRUE(checked(*dialog, IDC_IPV4));
    EXPECT_EQ(label(*dialog), kIPv4Label);
}

TEST_F(MainWindowTest, CommandLineIsShownWholeAndNothingStarts)
{
    const QString query = QStringLiteral("\"two words\" ") + QString(150, QLatin1Char('a'));
    auto dialog = start(query);
    EXPECT_EQ(dialog->m_cmbInput->currentText(), query);
    EXPECT_FALSE(dialog->GetDlgItem(IDC_STOP)->isEnabled());
    EXPECT_TRUE(dialog->GetDlgItem(IDC_LOOKUP)->isEnabled());
    EXPECT_EQ(dialog->GetDlgItemText(IDC_IP_TEXT), QString());
}

TEST_F(MainWindowTest, TypingIntoTheQueryStopsAt99Characters)
{
    auto dialog = start();
    QLineEdit* edit = dialog->m_cmbInput->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, QString(120, QLatin1Char('q')));
    EXPECT_EQ(edit->text().size(), 99);
}

TEST_F(MainWindowTest, IconButtonsHaveTooltipsAndAccessibleNames)
{
    auto dialog = start();
    const std::pair<int, const char*> tips[] = {{IDC_CLEAR_INPUT, "Clear"},
                                                {IDC_COPY_HOST, "Copy Host to Clipboard"},
                                                {IDC_COPY_IP, "Copy IP to Clipboard"},
                                                {IDC_PASTE_INPUT, "Paste"},
                                                {IDC_CLEAR_HISTORY, "Clear History"},
                                                {IDC_STOP, "Cancel"},
                                                {IDC_TOOLS_IP, "Tools"},
                                                {IDC_TOOLS_HOST, "Tools"},
                                                {IDC_TOOLS_INPUT, "Tools"}};
    for (const auto& [id, text] : tips) {
        QWidget* button = dialog->GetDlgItem(id);
        EXPECT_EQ(button->toolTip(), QLatin1String(text)) << id;
        EXPECT_EQ(button->accessibleName(), QLatin1String(text)) << id;
        EXPECT_FALSE(qobject_cast<IconButton*>(button)->icon().isNull()) << id;
    }
    for (int id : {IDC_LOOKUP, IDC_IPV4, IDC_IPV6})
        EXPECT_TRUE(dialog->GetDlgItem(id)->toolTip().isEmpty()) << id;
}

TEST_F(MainWindowTest, EveryControlSitsAtItsTemplatePlace)
{
    auto dialog = start();
    for (const ControlTemplate& control : MainDialogTemplate().controls) {
        if (control.id <= 0 || control.kind == ControlKind::DropDownCombo ||
            control.kind == ControlKind::UpDown || control.id == IDC_IP_TEXT)
            continue;
        EXPECT_EQ(dialog->GetDlgItem(control.id)->geometry(),
                  DialogUnitsToPixels(control.rect, dialog->BaseUnits()))
            << control.id;
    }
    // The spin arrows take the right end of the IP Address box.
    const QRect ipBox = DialogUnitsToPixels({10, 45, 137, 14}, dialog->BaseUnits());
    EXPECT_EQ(dialog->GetDlgItem(IDC_RECORD_SPIN)->geometry().right(), ipBox.right());
    EXPECT_EQ(dialog->GetDlgItem(IDC_IP_TEXT)->geometry().left(), ipBox.left());
    EXPECT_LT(dialog->GetDlgItem(IDC_IP_TEXT)->geometry().right(),
              dialog->GetDlgItem(IDC_RECORD_SPIN)->geometry().left());
}

TEST_F(MainWindowTest, EnterNeverClosesTheWindowAndEscDoes)
{
    auto dialog = start(QStringLiteral("fileserver"));
    QLineEdit* edit = dialog->m_cmbInput->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDCANCEL);
}

TEST_F(MainWindowTest, ConstructionSetsUpTheDataFolderAndMenuImages)
{
    CNimbrelDlg dialog;
    EXPECT_EQ(dialog.m_strDataFolder, home.appDataPath() + QStringLiteral("/Caldrimo/Nimbrel"));
    EXPECT_TRUE(QFileInfo(dialog.m_strDataFolder).isDir());
    EXPECT_EQ(dialog.m_iniHistory.GetFileName(), dialog.m_strHistoryPath);
    EXPECT_EQ(dialog.m_iniMenuConf.GetFileName(), dialog.m_strMenuConfPath);
    EXPECT_EQ(QSize(dialog.m_bmpMenuTool.width, dialog.m_bmpMenuTool.height), QSize(14, 14));
    EXPECT_EQ(QSize(dialog.m_bmpMenuCustomize.width, dialog.m_bmpMenuCustomize.height),
              QSize(16, 16));
    EXPECT_FALSE(dialog.m_bmpMenuTool.bitmap.isNull());
}

} // namespace
