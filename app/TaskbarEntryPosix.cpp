// SPDX-License-Identifier: MIT
#include "app/TaskbarEntry.h"

void GiveTaskbarEntry(QWidget&)
{}
