// SPDX-License-Identifier: MIT
#pragma once

#include <QMetaType>
#include <QString>

#include <array>

// What one lookup produces: the result records and the two texts the result
// boxes show. A new result is what a lookup request starts from: every slot
// empty, no records, and both texts "Please Wait" (which an IPv6 lookup that
// finds no IPv6 address leaves in place).
struct LookupResult
{
    static constexpr int kSlots = 30;
    // A lookup stores at most this many records, in slots 0 to kMaxRecords - 1.
    static constexpr int kMaxRecords = 15;

    static QString pleaseWaitText() { return QStringLiteral("Please Wait"); }

    std::array<QString, kSlots> addresses;
    std::array<QString, kSlots> hostNames;
    int recordCount = 0;
    // How many addresses of the chosen IP version the resolver gave, before
    // the cut to kMaxRecords: recordCount is the smaller of it and
    // kMaxRecords.
    int addressesFound = 0;
    QString ipText = pleaseWaitText();
    QString hostText = pleaseWaitText();
    // Why the lookup failed where the client knows it (the helper could not
    // start, died, or sent a damaged answer); empty otherwise. Never sent
    // by the helper: only the client sets it.
    QString failureReason;
};

Q_DECLARE_METATYPE(LookupResult)
