// SPDX-License-Identifier: MIT
// Which accessibility events are kept from assistive tools, and when. (Qt
// sends none to the offscreen platform, which has no screen reader, so each
// test asks about the events Qt sends after a change; the Orca test hears
// the whole path.)

#include "widgets/UntoldChanges.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

void noHandler(QAccessibleEvent*)
{}

class UntoldChangesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        combo.setEditable(true);
        combo.addItem(QStringLiteral("entry"));
        combo.view(); // the hidden list exists, as once the box has been opened
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* widget : {static_cast<QWidget*>(&combo), static_cast<QWidget*>(&edit),
                                static_cast<QWidget*>(&other), static_cast<QWidget*>(&button)})
            layout->addWidget(widget);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    static bool keptBack(QAccessibleEvent&& event) { return UntoldChanges::keepsBack(event); }

    static QAccessibleStateChangeEvent enabledChange(QObject* object)
    {
        QAccessible::State enabled;
        enabled.disabled = true;
        return QAccessibleStateChangeEvent(object, enabled);
    }

    QWidget window;
    QComboBox combo{&window};
    QLineEdit edit{&window};
    QLineEdit other{&window};
    QPushButton button{&window};
};

// Disabled, a control takes no focus; enabled again it is told, so a reader
// that looked at it meanwhile is put right. The closed list is never told.
TEST_F(UntoldChangesTest, DisablingIsKeptBackEnablingToldAndAHiddenListNeither)
{
    QObject* const parts[] = {&combo, combo.lineEdit(), combo.view(), &button};
    for (const bool enabled : {false, true}) {
        combo.setEnabled(enabled);
        button.setEnabled(enabled);
        {
            const UntoldChanges untold({&combo, &button});
            for (QObject* part : parts)
                EXPECT_EQ(keptBack(enabledChange(part)), !enabled || part == combo.view())
                    << part->metaObject()->className() << (enabled ? " enabled" : " disabled");
        }
        for (QObject* part : parts)
            EXPECT_FALSE(keptBack(enabledChange(part))) << "after the scope";
    }
}

// Only the scope's widgets, only while it lives; the focus is always told.
TEST_F(UntoldChangesTest, TextChangesOfTheScopesWidgetsOnlyWhileItLives)
{
    button.setEnabled(false);
    {
        const UntoldChanges untold({&edit});
        EXPECT_TRUE(keptBack(QAccessibleTextUpdateEvent(&edit, 0, {}, QStringLiteral("a"))));
        EXPECT_TRUE(keptBack(QAccessibleTextInsertEvent(&edit, 0, QStringLiteral("a"))));
        EXPECT_TRUE(keptBack(QAccessibleTextCursorEvent(&edit, 0)));
        EXPECT_FALSE(keptBack(QAccessibleTextUpdateEvent(&other, 0, {}, QStringLiteral("b"))));
        EXPECT_FALSE(keptBack(enabledChange(&button)));
        EXPECT_FALSE(keptBack(QAccessibleEvent(&edit, QAccessible::Focus)));
        EXPECT_FALSE(keptBack(QAccessibleEvent(&edit, QAccessible::DescriptionChanged)));
    }
    EXPECT_FALSE(keptBack(QAccessibleTextUpdateEvent(&edit, 0, {}, QStringLiteral("c"))));
}

// Nested scopes keep back until the last has ended, which puts the handler
// that was there before back in place.
TEST_F(UntoldChangesTest, HidingIsKeptBackShowingToldAndNestedScopesEndTogether)
{
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&noHandler);
    {
        const UntoldChanges outer({&button});
        {
            const UntoldChanges inner({&edit});
            EXPECT_TRUE(keptBack(QAccessibleEvent(&edit, QAccessible::ObjectHide)));
        }
        EXPECT_FALSE(keptBack(QAccessibleEvent(&edit, QAccessible::ObjectHide)));
        EXPECT_TRUE(keptBack(QAccessibleEvent(&button, QAccessible::ObjectHide)));
        EXPECT_FALSE(keptBack(QAccessibleEvent(&button, QAccessible::ObjectShow)));
        const QAccessible::UpdateHandler during = QAccessible::installUpdateHandler(nullptr);
        QAccessible::installUpdateHandler(during);
        EXPECT_NE(during, &noHandler);
    }
    EXPECT_EQ(QAccessible::installUpdateHandler(before), &noHandler);
}

} // namespace
