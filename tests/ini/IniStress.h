// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

// What ini_stress_writer writes, shared with the stress tests that start it
// (and kill it) in other processes and then check the file.

// One churn round rewrites section "Data" whole (kChurnEntries entries whose
// values carry the round number), then sets "round" in section "Meta". So
// at any moment the file's Data belongs to round r or r + 1, where r is the
// Meta round (0 before the first round).
inline constexpr int kChurnEntries = 40;
QString churnKey(int entry);
QString churnValue(uint32_t round, int entry);

// A keys writer writes rounds 1 to n, each the key keySlotName(prefix, round
// % kKeySlots) in section "Shared" with the value keyValue(prefix, round).
inline constexpr int kKeySlots = 5;
QString keySlotName(const QString& prefix, int slot);
QString keyValue(const QString& prefix, int round);
