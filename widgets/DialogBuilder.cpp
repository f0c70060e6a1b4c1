// SPDX-License-Identifier: MIT
#include "widgets/DialogBuilder.h"

#include "widgets/AccessibleControls.h"
#include "widgets/ControlFactory.h"
#include "widgets/RadioGroup.h"
#include "widgets/UpDownControl.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QRadioButton>

namespace {

Qt::WindowFlags FlagsFor(DialogFrame frame)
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

} // namespace

DialogBaseUnits BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(dialogTemplate.fontPointSize);
    dialog.setFont(font);
    const DialogBaseUnits base = DialogBaseUnitsForFont(font);

    dialog.setWindowFlags(FlagsFor(dialogTemplate.frame));
    dialog.setWindowTitle(dialogTemplate.caption);
    dialog.setFixedSize(DialogUnitsToPixelsX(dialogTemplate.size.width(), base),
                        DialogUnitsToPixelsY(dialogTemplate.size.height(), base));

    InstallAccessibleControls();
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
            CreateControl(control, base, group ? group : static_cast<QWidget*>(&dialog));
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
        label->setBuddy(FindControl(dialog, field));
    if (firstTabStop)
        firstTabStop->setFocus(Qt::TabFocusReason);
    return base;
}

// Radio buttons sit one level down, in their group.
QWidget* FindControl(const QWidget& dialog, int id)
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

void SetControlEnabled(QWidget* control, bool enabled)
{
    QWidget* focused = QApplication::focusWidget();
    if (!enabled && focused && (focused == control || control->isAncestorOf(focused)))
        control->window()->setFocus(Qt::OtherFocusReason);
    control->setEnabled(enabled);
}
