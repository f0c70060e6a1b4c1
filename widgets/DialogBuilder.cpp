// SPDX-License-Identifier: MIT
#include "widgets/DialogBuilder.h"

#include "widgets/AccessibleControls.h"
#include "widgets/ControlFactory.h"
#include "widgets/DialogFont.h"
#include "widgets/RadioGroup.h"
#include "widgets/UpDownControl.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>

namespace {

Qt::WindowFlags flagsFor(DialogFrame frame)
{
    const Qt::WindowFlags frameHints = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (frame) {
    case DialogFrame::MainWindow:
        // A plain top-level window, not a dialog: the window manager gives it
        // a taskbar entry and never treats it as transient for another.
        return Qt::Window | frameHints | Qt::WindowMinimizeButtonHint;
    case DialogFrame::Plain:
        return Qt::Dialog | frameHints;
    case DialogFrame::ToolWindow:
        return Qt::Tool | frameHints;
    }
    return Qt::Dialog | frameHints;
}

// Dialog units follow the font's average letter, and the templates' texts
// were fitted to the dialog font they were made for. A stand-in whose texts
// run wider than its letters average, or a radio button's indicator, which
// keeps its pixel size while the text gets smaller, would cut them: there
// the horizontal unit grows until every static text and radio button holds
// its text, so the dialog widens as a whole and keeps its proportions.
DialogBaseUnits baseUnitsHoldingTexts(const DialogTemplate& dialogTemplate, const QFont& font)
{
    DialogBaseUnits base = dialogBaseUnitsForFont(font);
    if (!kDialogFontStandsIn)
        return base;
    const QFontMetrics metrics(font);
    for (const ControlTemplate& control : dialogTemplate.controls) {
        int needed = 0;
        if (control.kind == ControlKind::StaticText) {
            needed = metrics.horizontalAdvance(control.text);
        } else if (control.kind == ControlKind::RadioButton) {
            QRadioButton probe(control.text);
            probe.setFont(font);
            needed = probe.sizeHint().width();
        }
        while (control.rect.width() > 0 &&
               needed > dialogUnitsToPixelsX(control.rect.width(), base))
            ++base.charWidth;
    }
    return base;
}

} // namespace

DialogMetrics buildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate)
{
    const QFont font = dialogFont(dialogTemplate.fontPointSize);
    dialog.setFont(font);
    const DialogBaseUnits base = baseUnitsHoldingTexts(dialogTemplate, font);

    dialog.setWindowFlags(flagsFor(dialogTemplate.frame));
    dialog.setWindowTitle(dialogTemplate.caption);
    dialog.setFixedSize(dialogUnitsToPixelsX(dialogTemplate.size.width(), base),
                        dialogUnitsToPixelsY(dialogTemplate.size.height(), base));

    installAccessibleControls();
    QWidget* previous = nullptr;
    QWidget* firstTabStop = nullptr;
    RadioGroup* group = nullptr;
    std::vector<std::pair<QLabel*, int>> labels;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        const bool radio = control.kind == ControlKind::RadioButton;
        if (radio && (!group || (control.styles & GroupStart)))
            group = new RadioGroup(&dialog);
        else if (!radio)
            group = nullptr;
        QWidget* widget =
            createControl(control, base, group ? group : static_cast<QWidget*>(&dialog));
        if (group)
            group->addButton(static_cast<QRadioButton*>(widget), widget->geometry());
        if (auto* upDown = qobject_cast<UpDownControl*>(widget))
            upDown->setBuddy(previous, control.styles & AlignRight, control.styles & ArrowKeys);
        if (control.labelFor != 0)
            labels.emplace_back(static_cast<QLabel*>(widget), control.labelFor);
        if (!firstTabStop && (control.styles & TabStop))
            firstTabStop = widget;
        previous = widget;
    }
    for (const auto& [label, field] : labels)
        label->setBuddy(findControl(dialog, field));
    if (firstTabStop)
        firstTabStop->setFocus(Qt::TabFocusReason);
    return {base, font.pointSizeF() / dialogTemplate.fontPointSize};
}

// Radio buttons sit one level down, in their group.
QWidget* findControl(const QWidget& dialog, int id)
{
    const QString name = QString::number(id);
    if (auto* control = dialog.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        return control;
    for (const RadioGroup* group : dialog.findChildren<RadioGroup*>(Qt::FindDirectChildrenOnly)) {
        if (auto* control = group->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
            return control;
    }
    return nullptr;
}

void setControlEnabled(QWidget* control, bool enabled)
{
    QWidget* focused = QApplication::focusWidget();
    if (!enabled && focused && (focused == control || control->isAncestorOf(focused)))
        control->window()->setFocus(Qt::OtherFocusReason);
    control->setEnabled(enabled);
}
