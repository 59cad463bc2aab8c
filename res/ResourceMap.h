#pragma once

#include <QIcon>
#include <QPixmap>

// Icons and bitmaps by their resource numbers. Each icon lives at
// ":/icons/<number>.png", with an optional small image at ":/icons/<number>-16.png";
// bitmaps at ":/bitmaps/<number>.png". An unknown number gives a null icon/pixmap.
QIcon LoadVelkorIcon(unsigned id);
QPixmap LoadVelkorBitmap(unsigned id);
