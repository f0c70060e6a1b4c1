// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

struct QueryOutcome;

// The text nimbrel-lookup prints for a query, UTF-8 encoded.

// For standard output: one line per record, the address, a tab and the host
// name (empty when there is none); when labelled, the query's own line first.
QByteArray textBlock(const QueryOutcome& outcome, bool labelled);

// For standard error: "nimbrel-lookup: QUERY: TEXT" and a line end when the
// lookup failed with a text, else nothing.
QByteArray textError(const QueryOutcome& outcome);

// One JSON object on one line: "query", "mode" ("IPv4" or "IPv6"), "records"
// (objects with "address" and "host"), and "error" only when the lookup
// failed with a text.
QByteArray jsonLine(const QueryOutcome& outcome);
