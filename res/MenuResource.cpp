/*
 * Builds the tray menu or the main window's menu afresh on each call, chosen by number, with its
 * texts translated at that moment.
 */
#include "MenuResource.h"

#include <QCoreApplication>

MenuResource LoadVelkorMenu(unsigned id) {
    MenuResource menu;
    // Show has to stay the first item, because the tray icon makes that one the default. The empty
    // braces make an item with command 0 and no text, which isSeparator() recognises.
    if (id == kTrayMenuId) {
        menu.popups.push_back(
            {QStringLiteral("TRAY_MENU"),
             {
                 {kCmdTrayShow,
                  QCoreApplication::translate("MenuResource", "&Show Program Velkor")},
                 {kCmdTrayAbout, QCoreApplication::translate("MenuResource", "&Info about...")},
                 {},
                 {kCmdTrayExit, QCoreApplication::translate("MenuResource", "&Exit")},
             }});
    }
    if (id == kWindowMenuId) {
        menu.popups.push_back(
            {QStringLiteral("WINDOW_MENU"),
             {
                 {kCmdSysMinimize, QCoreApplication::translate("MenuResource", "Minimize")},
                 {kCmdSysClose, QCoreApplication::translate("MenuResource", "Close")},
                 {},
                 {kCmdAbout, QCoreApplication::translate("MenuResource", "Info &about...")},
                 {kCmdStartIconized,
                  QCoreApplication::translate("MenuResource", "Start &Iconized")},
                 {kCmdPlaySound, QCoreApplication::translate("MenuResource", "Play &Sound")},
                 {kCmdStartAtLogin, QCoreApplication::translate("MenuResource", "Start at &Login")},
             }});
    }
    // Any other number arrives here with no popups, so isNull() is true.
    return menu;
}
