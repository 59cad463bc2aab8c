#pragma once

#include <QIcon>
#include <QPixmap>

// Icons and bitmaps by their resource numbers. Each icon lives at
// ":/icons/<number>.png", with an optional small image at ":/icons/<number>-16.png";
// bitmaps at ":/bitmaps/<number>.png". Each picture may have a twice-as-large copy named
// "<name>@2x.png" that high-resolution screens draw from. An unknown number gives a null
// icon/pixmap.
QIcon LoadVelkorIcon(unsigned id);
QPixmap LoadVelkorBitmap(unsigned id);
