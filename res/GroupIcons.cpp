#include "GroupIcons.h"

unsigned GetGroupIconId(int nIcon) {
    if (nIcon < kGroupIconFirst || nIcon > kGroupIconLast) {
        return 0;
    }
    // Three numbers were given resources of their own when the catalogue grew,
    // which left 171, 182 and 201 unused.
    switch (nIcon) {
        case 0:
            return 133;
        case 9:
            return 214;
        case 20:
            return 215;
        case 39:
            return 218;
        default:
            return 162 + static_cast<unsigned>(nIcon);
    }
}
