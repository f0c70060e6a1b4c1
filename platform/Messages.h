#pragma once

#include <QString>

#include <cstdint>

// The message vocabulary the dialogs' message maps are written in: command
// ids, notification codes and private messages, with the values the program
// has always used so ids and codes read the same everywhere.

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

inline constexpr unsigned WM_USER = 0x0400;

// Notification codes carried by commands from buttons, combo boxes and edits.
inline constexpr int BN_CLICKED = 0;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DROPDOWN = 7;
inline constexpr int EN_SETFOCUS = 0x0100;

// Notification codes carried by notifications from common controls.
inline constexpr int NM_CLICK = -2;
inline constexpr int UDN_DELTAPOS = -722;
inline constexpr int LVN_ITEMCHANGED = -101;

// Header shared by every notification; the specific records below start with
// it, so a handler may look at the record that matches the code.
struct NMHDR
{
    int idFrom = 0;
    int code = 0;
};

// Up-down control: a step of iDelta (-1 up, +1 down) was requested.
struct NMUPDOWN
{
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// Link control: the link with index iLink and href szUrl was clicked.
struct NMLINK
{
    NMHDR hdr;
    struct
    {
        int iLink = 0;
        QString szUrl;
    } item;
};

// List control: the state of row iItem changed (-1: all rows).
struct NMLISTVIEW
{
    NMHDR hdr;
    int iItem = -1;
    unsigned uNewState = 0;
    unsigned uOldState = 0;
};
