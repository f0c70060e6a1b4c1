// SPDX-License-Identifier: MIT
#pragma once

#include "EventPump.h"
#include "main_dialog/MainWindow.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTest>

// Looking up from the main window as a user does, for the window's tests.

inline QLineEdit* queryEdit(const MainWindow& dialog)
{
    return control<QComboBox>(dialog, IDC_INPUT)->lineEdit();
}

// Types query over whatever the query box holds (an empty query empties it),
// leaving the focus there.
inline void typeQuery(const MainWindow& dialog, const QString& query)
{
    QLineEdit* edit = queryEdit(dialog);
    edit->setFocus();
    edit->selectAll();
    if (query.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, query);
}

// Whether no lookup runs: "Nimbrel" is enabled again.
inline bool lookupIdle(const MainWindow& dialog)
{
    return control(dialog, IDC_LOOKUP)->isEnabled();
}

// Types query and presses Enter, without waiting.
inline void startLookup(const MainWindow& dialog, const QString& query)
{
    typeQuery(dialog, query);
    QTest::keyClick(queryEdit(dialog), Qt::Key_Return);
}

// Types query, presses Enter and waits for the lookup's end; false when it
// did not end within timeoutMs.
[[nodiscard]] inline bool lookUp(const MainWindow& dialog, const QString& query,
                                 int timeoutMs = 10000)
{
    startLookup(dialog, query);
    return pumpUntil([&] { return lookupIdle(dialog); }, timeoutMs);
}
