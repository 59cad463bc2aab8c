#pragma once

#include "MenuResource.h"

class QAction;
class QMenu;
class QWidget;

// A QMenu laid out from one popup of a menu resource; each item's action carries its
// command number, separators are separators. The caller owns the menu (or its parent does).
QMenu* BuildPopupMenu(const MenuResource::Popup& popup, QWidget* parent = nullptr);

// The command number of an item built by BuildPopupMenu; 0 for a separator.
unsigned MenuCommand(const QAction* action);

// The item of a command, for connecting it where the menu is built; null when the menu has
// none.
QAction* MenuItem(const QMenu& menu, unsigned nCommand);
