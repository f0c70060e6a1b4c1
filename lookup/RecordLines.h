// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupResult.h"

#include <QString>
#include <QStringView>

#include <vector>

// A record's host name as printed and copied: empty when it has none, also
// where the host box shows the address's own text.
QString recordHostName(const LookupRecord& record);

// One line per record, in their order: the address, a tab and the host name
// (recordHostName), each ended by lineEnd. The lines nimbrel-lookup prints,
// and those the window copies as all its records.
QString recordLines(const std::vector<LookupRecord>& records, QStringView lineEnd);
