#pragma once

#include <QString>

// The string table by number; an empty text for a number that has none.
QString LoadVelkorString(unsigned id);
