// SPDX-License-Identifier: MIT
#pragma once

#include "widgets/DialogTemplate.h"
#include "widgets/DialogUnits.h"

#include <QString>
#include <QWidget>

class QDialog;

// Builds dialog from its template: the template's font (dialogFont), frame, caption and
// fixed size, and one child widget per control in template order (which is
// also the tab order), placed in dialog units converted with that font
// (widened where a stand-in for the templates' font would not fit the texts
// of static texts and radio buttons otherwise). An
// up-down control attaches to the control before it; a static text that
// names a field becomes that field's buddy, which gives the field its
// accessible name and relation; radio buttons listed one after another form
// one RadioGroup (a new one at each GroupStart). Each control with an id is
// named after the id, so the dialog takes typed pointers to its controls
// with control<T>(). The first tab stop gets the focus. Returns what the
// placement used.
DialogMetrics buildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate);

// The control with this id that buildDialog made in dialog; null when there
// is none.
QWidget* findControl(const QWidget& dialog, int id);

// The control with this id that buildDialog made in dialog, as a T; null when
// there is none or it is not a T.
template <class T = QWidget> T* control(const QWidget& dialog, int id)
{
    return qobject_cast<T*>(findControl(dialog, id));
}

// Enables or disables control. Disabling the control that has the focus
// leaves the focus with its window, where Enter still presses the default
// button; Qt would hand it on to the next control, where Enter would press
// that one instead.
void setControlEnabled(QWidget* control, bool enabled);
