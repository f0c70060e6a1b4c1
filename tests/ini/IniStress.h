#pragma once

#include <QString>

#include <cstdint>

// Write loops shared by the stress tests and by ini_stress_writer, the
// program those tests start (and kill) in other processes.

// One churn round rewrites section "Data" whole (kChurnEntries entries whose
// values carry the round number), then sets "round" in section "Meta". So
// at any moment the file's Data belongs to round r or r + 1, where r is the
// Meta round (0 before the first round).
inline constexpr int kChurnEntries = 40;
QString churnKey(int entry);
QString churnValue(uint32_t round, int entry);

// Runs churn rounds on path forever, going on from the round the file holds,
// and prints "ready" on standard output once the first round is written.
// Returns only when a write fails.
void runChurn(const QString& path);

// Writes rounds 1 to rounds, each the key keySlotName(prefix, round %
// kKeySlots) in section "Shared" with the value keyValue(prefix, round), as
// separate writes through its own CIniFile. False at the first failed write.
inline constexpr int kKeySlots = 5;
QString keySlotName(const QString& prefix, int slot);
QString keyValue(const QString& prefix, int round);
bool writeKeys(const QString& path, const QString& prefix, int rounds);
