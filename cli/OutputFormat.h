// SPDX-License-Identifier: MIT
#pragma once

#include "cli/QueryOutcome.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// The text nimbrel-lookup prints for a query, UTF-8 encoded.

// For standard output: the record lines (lookup/RecordLines.h), ended by LF; when labelled, the
// query's own line first.
QByteArray textBlock(const QueryOutcome& outcome, bool labelled);

// For standard error: "nimbrel-lookup: QUERY: TEXT" and a line end when the
// lookup failed with a text (with " (DETAIL)" before the line end when the
// failure's detail is known), "nimbrel-lookup: QUERY: N of M addresses
// shown" when addresses were left out, else nothing.
QByteArray textError(const QueryOutcome& outcome);

// One JSON object on one line: "query", "mode" ("IPv4" or "IPv6"), "records"
// (objects with "address" and "host"), "found" (the addresses found) only
// when some were left out of the records, "error" only when the lookup
// failed with a text, "detail" only when the failure's detail is known, and
// "ms" (the lookup's time) when a lookup ran to its end.
QByteArray jsonLine(const QueryOutcome& outcome);
