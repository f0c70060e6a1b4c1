#include "cli/OutputFormat.h"

#include "cli/QueryOutcome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray textBlock(const QueryOutcome& outcome, bool labelled)
{
    QByteArray text;
    if (labelled)
        text += outcome.query.toUtf8() + '\n';
    for (const QueryOutcome::Record& record : outcome.records)
        text += record.address.toUtf8() + '\t' + record.host.toUtf8() + '\n';
    return text;
}

QByteArray textError(const QueryOutcome& outcome)
{
    if (outcome.error.isEmpty())
        return {};
    return QStringLiteral("nimbrel-lookup: %1: %2\n").arg(outcome.query, outcome.error).toUtf8();
}

QByteArray jsonLine(const QueryOutcome& outcome)
{
    QJsonArray records;
    for (const QueryOutcome::Record& record : outcome.records)
        records.append(QJsonObject{{QStringLiteral("address"), record.address},
                                   {QStringLiteral("host"), record.host}});
    QJsonObject object{{QStringLiteral("query"), outcome.query},
                       {QStringLiteral("mode"),
                        outcome.ipv == 0 ? QStringLiteral("IPv4") : QStringLiteral("IPv6")},
                       {QStringLiteral("records"), records}};
    if (!outcome.error.isEmpty())
        object.insert(QStringLiteral("error"), outcome.error);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}
