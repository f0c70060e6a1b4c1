// SPDX-License-Identifier: MIT
#pragma once

#include "widgets/DialogTemplate.h"
#include "widgets/DialogUnits.h"

class QWidget;

// Builds the widget for one control of a template, placed in parent at the
// template's position converted to pixels, with its text, styles and focus
// behaviour, and named after the control's id (when it has one).
QWidget* createControl(const ControlTemplate& control, DialogBaseUnits base, QWidget* parent);
