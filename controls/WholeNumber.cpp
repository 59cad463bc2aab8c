/*
 * Parses in one pass, blanks, sign, digits, blanks, and succeeds only when that uses up the whole
 * text.
 */
#include "WholeNumber.h"

#include <climits>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

}  // namespace

bool ParseWholeNumber(const QString& text, int& value) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    // Wider than int and unsigned in meaning, so it can reach 2147483648, the magnitude of
    // INT_MIN; the check in the loop returns before this type could overflow.
    long long magnitude = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        // A number the field cannot hold is refused rather than wrapped.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
        ++i;
    }
    // Refuses empty text, blanks alone and a sign without digits.
    if (i == firstDigit)
        return false;
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i != n)
        return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    // Only 2147483648 without a minus sign is refused here.
    if (signedValue > INT_MAX)
        return false;
    value = static_cast<int>(signedValue);
    return true;
}
