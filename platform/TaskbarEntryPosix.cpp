// SPDX-License-Identifier: MIT
#include "platform/TaskbarEntry.h"

void GiveTaskbarEntry(QWidget&)
{}
