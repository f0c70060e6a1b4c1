// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniBatch.h"
#include "ini/IniFile.h"

// Queues one key's value as a batch of its own, as IniFile::commit takes
// every write; its result.
inline bool commitValue(IniFile& ini, QString section, QString key, QString value)
{
    IniBatch batch;
    batch.setValue(std::move(section), std::move(key), std::move(value));
    return ini.commit(std::move(batch));
}
