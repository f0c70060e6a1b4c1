// SPDX-License-Identifier: MIT
#include "app/TaskbarEntry.h"

void giveTaskbarEntry(QWidget&)
{}
