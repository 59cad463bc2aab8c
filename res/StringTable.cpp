/*
 * Turns a number into a short user-visible text through one switch, translated by Qt on each call,
 * so the result follows the translators installed at that moment.
 */
#include "StringTable.h"

#include <QCoreApplication>

QString LoadVelkorString(unsigned id) {
    switch (id) {
        case 1:
            return QCoreApplication::translate("StringTable", "Delete Item");
        case 2:
            return QCoreApplication::translate("StringTable", "Specify Arguments");
        case 3:
            return QCoreApplication::translate("StringTable", "Edit Program Path");
        case 4:
            return QCoreApplication::translate("StringTable", "Change Group Name");
        // Number 5 has no case: it reaches the default and gives a null QString, as 0 or 10 do.
        case 6:
            return QCoreApplication::translate("StringTable", "Accept Changes");
        case 7:
            return QCoreApplication::translate("StringTable", "Edit Program Group");
        case 8:
            return QCoreApplication::translate("StringTable", "Launch Program Group");
        case 9:
            return QCoreApplication::translate("StringTable", "Set Timer");
        default:
            return {};
    }
}
