// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupRequest.h"

#include <QString>

#include <string>

// Turns the query as typed into the bytes given to the resolvers. A query
// with non-ASCII characters (an internationalized domain name) becomes its
// ASCII form, so it resolves as a browser would resolve it; one that cannot
// be converted goes as its UTF-8 bytes. The result is at most
// kMaxQueryBytes long, cut only at a UTF-8 character boundary; an
// embedded NUL ends the query, as it would for the resolver.
std::string narrowQuery(const QString& query);

// narrowQuery() without its cut: the bytes the resolver would need to be
// given to look up the whole of query, which holds no NUL.
std::string wholeNarrowQuery(const QString& query);
