#pragma once

#include <QString>

// What an icon resource shows, in a few words, as a screen reader says it in place of the
// picture. Empty for a number that has no icon or no name.
QString LoadVelkorIconName(unsigned id);
