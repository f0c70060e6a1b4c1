// SPDX-License-Identifier: MIT
#include "tools_menu/MenuConfig.h"

#include "ini/IniBatch.h"
#include "ini/IniFile.h"

#include <algorithm>

namespace {

const QString kMainSection = QStringLiteral("Main");
const QString kCountKey = QStringLiteral("nrows");
const QString kCaptionKey = QStringLiteral("Caption");
const QString kApplicationKey = QStringLiteral("Application");
const QString kParametersKey = QStringLiteral("Parameters");

QString rowSection(qsizetype row)
{
    return QStringLiteral("Row %1").arg(row);
}

} // namespace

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

MenuConfRows readMenuConfForCustomize(const IniFile& ini)
{
    const IniSnapshot file = ini.read();
    MenuConfRows result;
    // The same stored bits as the popup reads, seen as signed: -1 stays -1
    // here and lists nothing.
    result.count = static_cast<int32_t>(file.number(kMainSection, kCountKey));
    result.count = std::min<int32_t>(result.count, static_cast<int32_t>(kMaxToolMenuEntries));
    for (int32_t i = 0; i < result.count; ++i) {
        const QString section = rowSection(i);
        result.rows.append({file.value(section, kCaptionKey, {}),
                            file.value(section, kApplicationKey, {}),
                            file.value(section, kParametersKey, {})});
    }
    return result;
}

QString writeMenuConf(IniFile& ini, const QList<ToolMenuEntry>& rows)
{
    // One update, so a crash never leaves nrows counting rows not yet written.
    IniBatch batch;
    batch.setValue(kMainSection, kCountKey, QString::number(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString section = rowSection(i);
        batch.setValue(section, kCaptionKey, rows[i].caption);
        batch.setValue(section, kApplicationKey, rows[i].application);
        batch.setValue(section, kParametersKey, rows[i].parameters);
    }
    return ini.commitNow(batch);
}
