// SPDX-License-Identifier: MIT
#include "widgets/ControlFactory.h"

#include "widgets/DropDownComboBox.h"
#include "widgets/IconButton.h"
#include "widgets/LimitedLineEdit.h"
#include "widgets/LinkControl.h"
#include "widgets/ProgressBar.h"
#include "widgets/UpDownControl.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// The edit field of a drop-down combo box is as high as a text line; the
// rest of the template's height is the list below it.
constexpr int kComboEditHeightUnits = 13;

// Every widget made here belongs to parent.
QWidget* makeWidget(const ControlTemplate& control, QWidget* parent)
{
    // Nothing here depends on neighbouring controls, because a template entry describes one
    // control alone; buildDialog ties up-downs, labels and radio groups together afterwards.
    switch (control.kind) {
    case ControlKind::StaticText: {
        auto* label = new QLabel(control.text, parent);
        // QLabel otherwise guesses whether its text is rich text; plain format shows a template's
        // angle brackets as they stand.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::Edit: {
        auto* edit = new LimitedLineEdit(parent);
        edit->setText(control.text);
        edit->setReadOnly(control.styles & ReadOnly);
        // QLineEdit draws a frame by default, so a template without Border has to switch it off.
        edit->setFrame(control.styles & Border);
        // The sense is reversed: the style permits scrolling, the call forbids typing past what
        // the field shows.
        edit->stopAtVisibleWidth(!(control.styles & AutoHScroll));
        return edit;
    }
    case ControlKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(control.text, parent);
        edit->setReadOnly(control.styles & ReadOnly);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Lines scroll sideways with the caret; no bar is shown for it.
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy((control.styles & VScroll) ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAsNeeded);
        // Tab would otherwise be typed into the text, and the keyboard could not leave the field
        // with it.
        edit->setTabChangesFocus(true);
        return edit;
    }
    case ControlKind::UpDown:
        return new UpDownControl(parent);
    case ControlKind::Link: {
        auto* link = new LinkControl(parent);
        link->setMarkup(control.text);
        return link;
    }
    case ControlKind::RadioButton:
        // Qt makes radio buttons under one parent exclude each other, so the caller's choice of
        // parent matters: buildDialog passes a RadioGroup here, not the dialog.
        return new QRadioButton(control.text, parent);
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(control.text, parent);
        button->setDefault(control.kind == ControlKind::DefaultPushButton);
        return button;
    }
    case ControlKind::IconPushButton:
        // Its template text is never shown.
        return new IconButton(parent);
    case ControlKind::ProgressBar: {
        auto* bar = new ProgressBar(parent);
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->setValue(0);
        return bar;
    }
    case ControlKind::DropDownCombo: {
        auto* combo = new DropDownComboBox(parent);
        // Setting the edit text needs an editable box; the DropDownComboBox constructor has
        // already given it a line edit.
        combo->setEditText(control.text);
        return combo;
    }
    case ControlKind::ListView: {
        auto* list = new QTreeWidget(parent);
        // A flat list: no branch arrows and nothing to expand. Uniform heights let the view
        // measure one row for all, and the last column keeps its own width instead of filling the
        // rest.
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setItemsExpandable(false);
        list->header()->setStretchLastSection(false);
        return list;
    }
    }
    // Reached only by a value outside the enumerators. createControl uses the result unchecked, so
    // a new kind needs its own case above.
    return nullptr;
}

QRect placementFor(const ControlTemplate& control, DialogBaseUnits base)
{
    // The height is replaced while still in dialog units. At a character height of 16 pixels, 13
    // units from the top edge become 26 pixels, whatever list height the template gives.
    QRect units = control.rect;
    if (control.kind == ControlKind::DropDownCombo)
        units.setHeight(kComboEditHeightUnits);
    return dialogUnitsToPixels(units, base);
}

Qt::FocusPolicy focusPolicyFor(const ControlTemplate& control)
{
    // The first three kinds never take the focus, even with TabStop set. The others without
    // TabStop can still be focused by a click, but Tab passes them by.
    switch (control.kind) {
    case ControlKind::StaticText:
    case ControlKind::ProgressBar:
    case ControlKind::UpDown:
        return Qt::NoFocus;
    default:
        return (control.styles & TabStop) ? Qt::StrongFocus : Qt::ClickFocus;
    }
}

} // namespace

QWidget* createControl(const ControlTemplate& control, DialogBaseUnits base, QWidget* parent)
{
    QWidget* widget = makeWidget(control, parent);
    // Relative to parent; buildDialog reads this geometry back when it hands a radio button to its
    // group.
    widget->setGeometry(placementFor(control, base));
    widget->setFocusPolicy(focusPolicyFor(control));
    // findControl looks controls up by this decimal name, so id 101 becomes "101"; an id of -1
    // leaves the widget unnamed.
    if (control.id > 0)
        widget->setObjectName(QString::number(control.id));
    return widget;
}
