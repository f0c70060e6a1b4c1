// SPDX-License-Identifier: MIT
#include "tools_menu/MenuConfig.h"

#include "ini/IniBatch.h"
#include "ini/IniFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace {

const QString kMainSection = QStringLiteral("Main");
const QString kCountKey = QStringLiteral("nrows");
const QString kCaptionKey = QStringLiteral("Caption");
const QString kApplicationKey = QStringLiteral("Application");
const QString kParametersKey = QStringLiteral("Parameters");

// Sections count from 0: the first entry is under "Row 0", the last under nrows - 1.
QString rowSection(qsizetype row)
{
    return QStringLiteral("Row %1").arg(row);
}

QList<ToolMenuEntry> customizeRows(const IniSnapshot& file)
{
    // A larger stored count is cut to the limit, so a file claiming 50 rows yields seven at most.
    const std::size_t count =
        std::min<std::size_t>(file.number(kMainSection, kCountKey), kMaxToolMenuEntries);
    QList<ToolMenuEntry> rows;
    for (std::size_t i = 0; i < count; ++i) {
        const QString section = rowSection(static_cast<qsizetype>(i));
        rows.append({file.value(section, kCaptionKey, {}), file.value(section, kApplicationKey, {}),
                     file.value(section, kParametersKey, {})});
    }
    return rows;
}

// What to store when a dialog that showed shown ends with rows, and the file
// now holds stored; nothing when that would be more than seven rows.
std::optional<QList<ToolMenuEntry>> mergeRows(const QList<ToolMenuEntry>& shown,
                                              const QList<ToolMenuEntry>& rows,
                                              const QList<ToolMenuEntry>& stored)
{
    // With the file unchanged the dialog's rows are taken as they are, which keeps a reordering;
    // below, the order comes from stored.
    if (stored == shown)
        return rows;
    // The rows this dialog took away and the ones it brought, each counted
    // as often as it stands there.
    QList<ToolMenuEntry> removed = shown;
    QList<ToolMenuEntry> added;
    for (const ToolMenuEntry& row : rows) {
        if (!removed.removeOne(row))
            added.append(row);
    }
    // Stored rows keep their order and additions go last. With shown A B, rows A C and stored A B
    // D, removed is B and added is C, so the result is A D C. An edited row counts as its old text
    // removed and its new text added, so it moves to the end.
    QList<ToolMenuEntry> merged;
    for (const ToolMenuEntry& row : stored) {
        if (!removed.removeOne(row))
            merged.append(row);
    }
    merged.append(added);
    if (merged.size() > static_cast<qsizetype>(kMaxToolMenuEntries))
        return std::nullopt;
    return merged;
}

} // namespace

// Fills entries from the front and returns how many were filled; elements from that index on keep
// what they held. A missing caption falls back to "Empty" here but to empty text in customizeRows,
// so the placeholder is not saved back as a caption.
std::size_t readMenuConfForPopup(const IniFile& ini,
                                 std::array<ToolMenuEntry, kMaxToolMenuEntries>& entries)
{
    const IniSnapshot file = ini.read();
    const uint32_t stored = file.number(kMainSection, kCountKey);
    const std::size_t count = std::min<std::size_t>(stored, kMaxToolMenuEntries);
    for (std::size_t j = 0; j < count; ++j) {
        const QString section = rowSection(static_cast<qsizetype>(j));
        entries[j].caption = file.value(section, kCaptionKey, u"Empty");
        entries[j].application = file.value(section, kApplicationKey, {});
        entries[j].parameters = file.value(section, kParametersKey, {});
    }
    return count;
}

QList<ToolMenuEntry> readMenuConfForCustomize(const IniFile& ini)
{
    return customizeRows(ini.read());
}

QString writeMenuConf(IniFile& ini, const QList<ToolMenuEntry>& shown,
                      const QList<ToolMenuEntry>& rows)
{
    QString refused;
    // One update, so a crash never leaves nrows counting rows not yet written.
    IniBatch batch;
    // The merge runs on the document being updated, so it compares with the rows present at the
    // save and not with those read when the dialog opened.
    batch.edit([&](IniDocument& doc) {
        const std::optional<QList<ToolMenuEntry>> merged =
            mergeRows(shown, rows, customizeRows(IniSnapshot(doc)));
        if (!merged) {
            refused = QCoreApplication::translate(
                "MenuConf", "with the entries another window saved meanwhile there would be "
                            "more than seven");
            return false;
        }
        // Both always run: each may change the file on its own.
        bool changed = doc.setValue(kMainSection, kCountKey, QString::number(merged->size()));
        // Sections past the new count are not touched: going from three rows to two leaves "Row 2"
        // as it was, and the readers ignore it because they stop at nrows.
        for (qsizetype i = 0; i < merged->size(); ++i) {
            const QString section = rowSection(i);
            const ToolMenuEntry& row = merged->at(i);
            changed |= doc.setValue(section, kCaptionKey, row.caption);
            changed |= doc.setValue(section, kApplicationKey, row.application);
            changed |= doc.setValue(section, kParametersKey, row.parameters);
        }
        return changed;
    });
    const QString failure = ini.commitNow(batch);
    // A failed commit is reported ahead of a refusal; empty text means neither happened.
    return failure.isEmpty() ? refused : failure;
}
