#pragma once

#include <QColor>
#include <cstdint>

// A colour as the dialogs pass it around: 0x00BBGGRR, built with RGB(). Keeping the top
// byte clear leaves 0xFFFFFFFF free to mean "the system colour", which a QRgb (whose
// opaque white is 0xFFFFFFFF) could not.
using COLORREF = std::uint32_t;

inline constexpr COLORREF kSystemColor = 0xFFFFFFFFu;

constexpr COLORREF RGB(int red, int green, int blue) {
    return static_cast<COLORREF>(red & 0xFF) | (static_cast<COLORREF>(green & 0xFF) << 8) |
           (static_cast<COLORREF>(blue & 0xFF) << 16);
}

inline QColor ColorFromRef(COLORREF color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

inline COLORREF RefFromColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}
