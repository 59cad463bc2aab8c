#pragma once

#include <QString>

// Reads a whole number as a dialog's number field takes it: signed decimal with blanks or
// tabs around it and nothing else. A number an int cannot hold is refused, not wrapped.
// Leaves value alone when it refuses.
bool ParseWholeNumber(const QString& text, int& value);
