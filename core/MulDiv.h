#pragma once

// Windows' MulDiv: number * numerator / denominator with a 64-bit product, rounded to the
// nearest integer, halves away from zero; -1 for a denominator of 0.
constexpr int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    const bool negative = (product < 0) != (denominator < 0);
    return static_cast<int>(negative ? (product - half) / denominator
                                     : (product + half) / denominator);
}
