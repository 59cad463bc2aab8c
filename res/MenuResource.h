#pragma once

#include <QString>
#include <vector>

// Menu resources by number. A menu is a list of popups; each popup is a list of
// items in order. The tray icon takes popup 0 of the menu whose number equals
// its icon number and makes the popup's first item the default one itself, so
// the items carry no flags.
inline constexpr unsigned kTrayMenuId = 223;

// Commands of the tray menu.
inline constexpr unsigned kCmdTrayShow = 40001;
inline constexpr unsigned kCmdTrayAbout = 1027;
inline constexpr unsigned kCmdTrayExit = 40003;

// The main window's own menu, standing in for the system menu the window manager keeps:
// the two window commands under their system-menu numbers, a separator and our items.
inline constexpr unsigned kWindowMenuId = 300;
inline constexpr unsigned kCmdSysMinimize = 61472;  // SC_MINIMIZE
inline constexpr unsigned kCmdSysClose = 61536;     // SC_CLOSE
inline constexpr unsigned kCmdAbout = 301;
inline constexpr unsigned kCmdStartIconized = 302;
inline constexpr unsigned kCmdPlaySound = 303;
inline constexpr unsigned kCmdStartAtLogin = 304;  // our own: the XDG autostart entry

struct MenuResource {
    struct Item {
        unsigned nCommand = 0;  // 0 with an empty text is a separator
        QString strText;

        bool isSeparator() const { return nCommand == 0 && strText.isEmpty(); }
    };
    struct Popup {
        QString strName;
        std::vector<Item> items;
    };

    std::vector<Popup> popups;

    bool isNull() const { return popups.empty(); }
};

// The menu resource of a number; a null menu for a number that has none.
MenuResource LoadVelkorMenu(unsigned id);
