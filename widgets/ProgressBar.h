// SPDX-License-Identifier: MIT
#pragma once

#include <QProgressBar>

// A progress bar whose steps are painted with the window's next paint,
// together with whatever else changed. QProgressBar::setValue repaints at
// once: each step would paint and flush the window on its own, and a step
// taken right after other controls changed would paint those too, out of
// turn, before the code that changed them has finished.
class ProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    // Sets the value as setValue does (its accessibility event included);
    // only the repaint waits.
    void setProgress(int value);
};
