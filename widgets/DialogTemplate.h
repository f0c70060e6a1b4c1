// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

// A dialog described as data: caption, size and font, and its controls in
// template order (which is also the tab order). Positions and sizes are in
// dialog units; DialogUnits turns them into pixels for the font in use and
// buildDialog makes the widgets.

enum class ControlKind {
    StaticText,
    Edit,
    MultiLineEdit,
    UpDown,
    Link,
    RadioButton,
    PushButton,
    DefaultPushButton,
    IconPushButton,
    ProgressBar,
    DropDownCombo,
    ListView,
};

// Style bits that change how a control is built or behaves.
enum ControlStyle : unsigned {
    NoStyle = 0,
    TabStop = 1u << 0,
    ReadOnly = 1u << 1,
    Border = 1u << 2,
    AutoHScroll = 1u << 3,
    VScroll = 1u << 4,
    GroupStart = 1u << 5, // radio button: starts a new group
    AlignRight = 1u << 6, // up-down: sits at the right edge of its buddy
    ArrowKeys = 1u << 7,  // up-down: Up/Down keys in the buddy step it
};

// Kinds of window frame a template asks for.
enum class DialogFrame {
    MainWindow, // the application's own window: caption, minimise box, taskbar entry
    Plain,      // caption and system menu only
    ToolWindow, // small caption with a close box
};

struct ControlTemplate
{
    int id; // -1 for static texts nobody addresses
    ControlKind kind;
    QString text;
    QRect rect; // dialog units
    unsigned styles = NoStyle;
    int labelFor = 0; // a static text: the id of the field it names (its buddy)
};

struct DialogTemplate
{
    int id;
    QString caption;
    QSize size; // dialog units
    int fontPointSize;
    DialogFrame frame;
    std::vector<ControlTemplate> controls;
};
