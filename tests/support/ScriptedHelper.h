// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A script for the scripted lookup helper (ScriptedHelperMain.cpp), in a
// temporary folder of its own. The helper reads it anew at the start of
// every lookup, so a test may rewrite it between lookups. Directives, one a
// line:
//   a4 ADDRESS [NAME]    an IPv4 address of the forward answer, and its name
//   a6 ADDRESS [NAME]    an IPv6 entry of the forward answer, and its name
//   error CONDITION      the forward lookup fails (HostNotFound, NoData, ...)
//   detail CAUSE [S]     what the name servers say of that failure
//                        (ServerFailed, Refused, NoAnswer with S seconds, ...)
//   hold FILE            the forward lookup makes FILE.held, then waits
//                        until FILE exists
//   reverse-delay MS     every reverse lookup takes MS milliseconds
//   crash                the helper dies of SIGSEGV in the forward lookup
//   exit STATUS          the helper exits in the forward lookup
//   reply HEX            the helper writes these bytes and then hangs
//   reply-exit HEX       the helper writes these bytes and then exits
//   describe FILE        the helper writes "pid N", "fds ..." (its open
//                        descriptors), its NoNewPrivs line and
//                        "DeathSignal: N" (its parent-death signal) to FILE
class ScriptedHelper
{
public:
    ScriptedHelper();

    // The program and arguments to give LookupClient::setHelperProgram.
    QString program() const;
    QStringList arguments() const;

    // Replaces the script.
    void write(const QString& script) const;
    // A path in the script's folder, for hold and describe.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The pid a describe directive wrote to file; -1 before it did.
    static qint64 describedPid(const QString& file);
    // Whether the helper has reached the hold directive of holdFile.
    bool isHolding(const QString& holdFile) const;
    // Creates the file a hold directive waits for.
    void release(const QString& holdFile) const;

private:
    QTemporaryDir m_dir;
};

// The answer most tests look up: three IPv4 addresses, the second without a
// name.
inline const QString kThreeAddresses = QStringLiteral("a4 192.0.2.1 one.nimbrel.test\n"
                                                      "a4 192.0.2.2\n"
                                                      "a4 192.0.2.3 three.nimbrel.test\n");
