/*
 * Turns a popup of a menu resource into a QMenu, storing each command number as its action's data,
 * from which the lookups read it back.
 */
#include "PopupMenu.h"

#include <QAction>
#include <QMenu>

QMenu* BuildPopupMenu(const MenuResource::Popup& popup, QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (const MenuResource::Item& item : popup.items) {
        if (item.isSeparator())
            menu->addSeparator();
        else
            menu->addAction(item.strText)->setData(item.nCommand);
    }
    return menu;
}

unsigned MenuCommand(const QAction* action) {
    return action->data().toUInt();
}

QAction* MenuItem(const QMenu& menu, unsigned nCommand) {
    for (QAction* action : menu.actions()) {
        // A separator's empty data also reads as 0, so without this test a search for command 0
        // could return one.
        if (!action->isSeparator() && MenuCommand(action) == nCommand)
            return action;
    }
    return nullptr;
}
