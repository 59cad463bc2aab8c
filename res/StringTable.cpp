#include "StringTable.h"

QString LoadVelkorString(unsigned id) {
    switch (id) {
        case 1:
            return QStringLiteral("Delete Item");
        case 2:
            return QStringLiteral("Specify Arguments");
        case 3:
            return QStringLiteral("Edit Program Path");
        case 4:
            return QStringLiteral("Change Group Name");
        case 6:
            return QStringLiteral("Accept Changes");
        case 7:
            return QStringLiteral("Edit Program Group");
        case 8:
            return QStringLiteral("Launch Program Group");
        case 9:
            return QStringLiteral("Set Timer");
        default:
            return {};
    }
}
