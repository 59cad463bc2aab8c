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
    return menu;
}
