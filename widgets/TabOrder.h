// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <initializer_list>

// Makes every control of chain a Tab stop, in the chain's order: Tab goes
// from each to the next (a disabled one is passed over).
void setTabChain(std::initializer_list<QWidget*> chain);
