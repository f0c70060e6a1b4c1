// SPDX-License-Identifier: MIT
#include "widgets/ProgressBar.h"

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{}

void ProgressBar::setProgress(int value)
{
    if (value == this->value())
        return;
    // With updates off, setValue's repaint does nothing; turning them on
    // again schedules an ordinary update.
    setUpdatesEnabled(false);
    setValue(value);
    setUpdatesEnabled(true);
}
