#include "MenuResource.h"

MenuResource LoadVelkorMenu(unsigned id) {
    MenuResource menu;
    if (id == kTrayMenuId) {
        menu.popups.push_back({QStringLiteral("TRAY_MENU"),
                               {
                                   {kCmdTrayShow, QStringLiteral("&Show Program Velkor")},
                                   {kCmdTrayAbout, QStringLiteral("&Info about...")},
                                   {},
                                   {kCmdTrayExit, QStringLiteral("&Exit")},
                               }});
    }
    if (id == kWindowMenuId) {
        menu.popups.push_back({QStringLiteral("WINDOW_MENU"),
                               {
                                   {kCmdSysMinimize, QStringLiteral("Minimize")},
                                   {kCmdSysClose, QStringLiteral("Close")},
                                   {},
                                   {kCmdAbout, QStringLiteral("Info &about...")},
                                   {kCmdStartIconized, QStringLiteral("Start &Iconized")},
                                   {kCmdPlaySound, QStringLiteral("Play &Sound")},
                                   {kCmdStartAtLogin, QStringLiteral("Start at &Login")},
                               }});
    }
    return menu;
}
