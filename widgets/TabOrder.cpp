// SPDX-License-Identifier: MIT
#include "widgets/TabOrder.h"

// Gives each control StrongFocus and links it after the one before; controls must not be null.
void setTabChain(std::initializer_list<QWidget*> chain)
{
    QWidget* previous = nullptr;
    for (QWidget* control : chain) {
        control->setFocusPolicy(Qt::StrongFocus);
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}
