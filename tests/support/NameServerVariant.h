// SPDX-License-Identifier: MIT
#pragma once

// The name-server tests only mean something inside the namespace that
// tests/lookup/nameserver-fixture.sh makes; run anywhere else they would
// query the machine's own name servers. The fixture runs a test program once
// per name-server variant and names it in NIMBREL_NAMESERVER ("answering",
// "silent", "delayed", "failing"); each run takes the tests written for that
// variant (AnsweringNameServer..., SilentNameServer..., DelayedNameServer...,
// FailingNameServer...), possibly none.
//
// Sets Google Test's filter to the variant's tests; call it before
// InitGoogleTest. False, after telling program's user on standard error to
// run it through the fixture, when no known variant is named.
bool selectNameServerTests(const char* program);
