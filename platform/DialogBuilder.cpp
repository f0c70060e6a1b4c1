/*
 * Sets up a given QDialog from a template and enables or disables single controls. BuildDialog
 * fixes the font first, because the base units measured from it scale the window and the controls;
 * it then creates the controls in template order and returns the units to the caller.
 */
#include "platform/DialogBuilder.h"

#include "platform/ControlFactory.h"
#include "platform/UpDownControl.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>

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

    QWidget* previous = nullptr;
    QWidget* firstTabStop = nullptr;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = CreateControl(control, base, &dialog);
        // Relies on template order: the buddy is the control created just before.
        if (auto* upDown = qobject_cast<UpDownControl*>(widget))
            upDown->setBuddy(previous, control.styles & AlignRight, control.styles & ArrowKeys);
        if (!firstTabStop && (control.styles & TabStop))
            firstTabStop = widget;
        previous = widget;
    }
    // Without a tab stop in the template, no focus is set here.
    if (firstTabStop)
        firstTabStop->setFocus(Qt::TabFocusReason);
    return base;
}

void SetControlEnabled(QWidget* control, bool enabled)
{
    QWidget* focused = QApplication::focusWidget();
    // Must run before the control is disabled, as Qt would then pass the focus on to the next
    // control. The ancestor test covers a control whose inner child, such as a combo box's edit,
    // has the focus.
    if (!enabled && focused && (focused == control || control->isAncestorOf(focused)))
        control->window()->setFocus(Qt::OtherFocusReason);
    control->setEnabled(enabled);
}
