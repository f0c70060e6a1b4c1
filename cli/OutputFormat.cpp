// SPDX-License-Identifier: MIT
#include "cli/OutputFormat.h"

#include "lookup/LookupTexts.h"
#include "lookup/RecordLines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The query as text output shows it: a control character (which only a
// refused query holds) as \xHH, so no raw NUL or escape sequence reaches a
// terminal or a line-based reader.
QByteArray printable(const QString& query)
{
    QString text;
    for (const QChar c : query) {
        // Only the digits are upper-cased, so the x stays small: ESC gives \x1B, and a tab, padded
        // to two digits, \x09.
        if (c.category() == QChar::Other_Control)
            text += u"\\x"_qs + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
        else
            text += c;
    }
    return text.toUtf8();
}

} // namespace

// A labelled query gets its own line even when it has no records; the reason for that comes from
// textError instead.
QByteArray textBlock(const QueryOutcome& outcome, bool labelled)
{
    QByteArray text;
    if (labelled)
        text += printable(outcome.query) + '\n';
    return text + recordLines(outcome.records, u"\n").toUtf8();
}

// Gives at most one line: a failure text takes precedence, and the note on left-out addresses is
// tried only without one.
QByteArray textError(const QueryOutcome& outcome)
{
    const QByteArray prefix = "nimbrel-lookup: " + printable(outcome.query) + ": ";
    if (!outcome.error.isEmpty()) {
        const QString detail =
            outcome.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(outcome.detail);
        return prefix + (outcome.error + detail).toUtf8() + '\n';
    }
    const QString leftOut =
        addressesShownText(static_cast<int>(outcome.records.size()), outcome.addressesFound);
    if (!leftOut.isEmpty())
        return prefix + leftOut.toUtf8() + '\n';
    return {};
}

// The query goes in as given, not through printable, since the JSON writer escapes control
// characters itself. QJsonObject keeps its keys sorted, so the order of the insertions here does
// not set the order in the output.
QByteArray jsonLine(const QueryOutcome& outcome)
{
    QJsonArray records;
    for (const LookupRecord& record : outcome.records)
        records.append(QJsonObject{{QStringLiteral("address"), recordText(record.address)},
                                   {QStringLiteral("host"), recordHostName(record)}});
    QJsonObject object{{QStringLiteral("query"), outcome.query},
                       {QStringLiteral("mode"), outcome.ipVersion == IpVersion::Ipv4
                                                    ? QStringLiteral("IPv4")
                                                    : QStringLiteral("IPv6")},
                       {QStringLiteral("records"), records}};
    // With 3 records kept of 10 found, "found" is 10. Refused and timed-out outcomes leave
    // addressesFound at 0 and so never get the key.
    if (static_cast<std::size_t>(outcome.addressesFound) > outcome.records.size())
        object.insert(QStringLiteral("found"), outcome.addressesFound);
    if (!outcome.error.isEmpty())
        object.insert(QStringLiteral("error"), outcome.error);
    if (!outcome.detail.isEmpty())
        object.insert(QStringLiteral("detail"), outcome.detail);
    // Tests whether a time is set, not its value, so a lookup that took 0 ms still reports it.
    if (outcome.elapsedMs)
        object.insert(QStringLiteral("ms"), *outcome.elapsedMs);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}
