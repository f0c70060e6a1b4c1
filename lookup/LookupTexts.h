// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupResult.h"

#include <QString>

#include <string_view>

// The texts a finished lookup shows in the address and host boxes.
struct LookupTexts
{
    QString address;
    QString host;
};

// What the boxes show for result: the first record (both empty when an IPv4
// lookup found none), "Please Wait" in both while it runs and when an IPv6
// lookup found no IPv6 address (the boxes keep their waiting text), nothing
// after Stop, or the failure's text in both.
LookupTexts lookupTexts(const LookupResult& result);

// The failure's text for a result whose status is a failure, empty otherwise.
QString failureText(const LookupResult& result);

// The fixed text shown for a resolver failure: one of the five condition
// texts, or "Error #" and the code in unsigned decimal.
QString resolverErrorText(const ResolverError& error);

// Why the name servers failed, in words ("the name server failed
// (SERVFAIL)", ...); empty when that is not known.
QString failureDetailText(const FailureDetail& detail);

// The failure's text and its detail, "TEXT (DETAIL)", where the detail is
// known; empty otherwise.
QString failureWithDetail(const LookupResult& result);

// What the record count tells beside its number, for a lookup that ran to
// its end: "3 records in 12 ms", or "15 of 20 addresses shown in 40 ms" when
// addresses were left out; empty for any other.
QString recordCountDescription(const LookupResult& result);

// "15 of 20 addresses shown" when the cut to the records kept left some of
// the addresses found out; empty otherwise.
QString addressesShownText(int shown, int found);

// The boxes' text while a lookup runs.
QString pleaseWaitText();

// A record's UTF-8 text as shown.
QString recordText(std::string_view utf8);
