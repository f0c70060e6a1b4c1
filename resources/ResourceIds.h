// SPDX-License-Identifier: MIT
#pragma once

// Numbers of the program's resources and of the controls and commands in
// its dialogs and menus.

// Dialog templates and other resources.
inline constexpr int IDD_NIMBREL_DIALOG = 102;
inline constexpr int IDR_TOOLS_MENU = 140;
inline constexpr int IDD_HELP = 143;
inline constexpr int IDD_CUSTOMIZE_MENU = 144;
inline constexpr int IDD_ADD_EDIT_APP = 32784;

// Icons.
inline constexpr int IDR_MAINFRAME = 1;
inline constexpr int IDI_CLEAR = 130;
inline constexpr int IDI_COPY = 132;
inline constexpr int IDI_PASTE = 134;
inline constexpr int IDI_CLEAR_HISTORY = 137;
inline constexpr int IDI_STOP = 138;
inline constexpr int IDI_DROP_ARROW = 139;
inline constexpr int IDI_MENU_CUSTOMIZE = 145;
inline constexpr int IDI_MENU_TOOL = 146;
inline constexpr int IDI_CANCEL = 147;
inline constexpr int IDI_OK = 148;

// The OK and Cancel buttons of a dialog.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Main window.
inline constexpr int IDC_LOOKUP = 1001;
inline constexpr int IDC_IP_TEXT = 1002;
inline constexpr int IDC_HOME_LINK = 1003;
inline constexpr int IDC_RECORD_COUNT = 1004;
inline constexpr int IDC_HOST_TEXT = 1007;
inline constexpr int IDC_IPV4 = 1012;
inline constexpr int IDC_IPV6 = 1013;
inline constexpr int IDC_RECORD_SPIN = 1014;
inline constexpr int IDC_RECORD_INDEX = 1015;
inline constexpr int IDC_COPY_IP = 1018;
inline constexpr int IDC_COPY_HOST = 1019;
inline constexpr int IDC_CLEAR_INPUT = 1021;
inline constexpr int IDC_PASTE_INPUT = 1024;
inline constexpr int IDC_CLEAR_HISTORY = 1029;
inline constexpr int IDC_STOP = 1030;
inline constexpr int IDC_QUERY_LABEL = 1031;
inline constexpr int IDC_PROGRESS = 1035;
inline constexpr int IDC_INPUT = 1037;
inline constexpr int IDC_TOOLS_IP = 1039;
inline constexpr int IDC_TOOLS_HOST = 1040;
inline constexpr int IDC_TOOLS_INPUT = 1042;
inline constexpr int IDC_HELP_LINK = 1043;

// Help window.
inline constexpr int IDC_HELP_TEXT = 1044;

// Tools popup menu: the seven entries and "Customize".
inline constexpr int ID_TOOLS_CUSTOMIZE = 32777;
inline constexpr int ID_TOOLS_ENTRY_FIRST = 32778;
inline constexpr int ID_TOOLS_ENTRY_LAST = 32784;

// Customize Menu Items dialog.
inline constexpr int IDC_MENU_LIST = 32778;
inline constexpr int IDC_MENU_ADD = 32779;
inline constexpr int IDC_MENU_EDIT = 32780;
inline constexpr int IDC_MENU_DELETE = 32781;
inline constexpr int IDC_MENU_MOVE_UP = 32782;
inline constexpr int IDC_MENU_MOVE_DOWN = 32783;

// Add/Edit Menu Item dialog.
inline constexpr int IDC_ENTRY_CAPTION = 32785;
inline constexpr int IDC_ENTRY_APPLICATION = 32786;
inline constexpr int IDC_ENTRY_PARAMETERS = 32787;
inline constexpr int IDC_ENTRY_BROWSE = 32788;
