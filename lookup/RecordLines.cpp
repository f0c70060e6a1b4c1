// SPDX-License-Identifier: MIT
#include "lookup/RecordLines.h"

#include "lookup/LookupTexts.h"

// Formats records as tab-separated lines; a record whose hostIsAddress is set keeps its tab but
// has nothing after it, and no records give an empty text.
QString recordHostName(const LookupRecord& record)
{
    return record.hostIsAddress ? QString() : recordText(record.hostName);
}

QString recordLines(const std::vector<LookupRecord>& records, QStringView lineEnd)
{
    QString text;
    for (const LookupRecord& record : records) {
        text += recordText(record.address) + u'\t' + recordHostName(record);
        text += lineEnd;
    }
    return text;
}
