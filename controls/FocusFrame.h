#pragma once

class QWidget;

// Draws the dotted frame the dialog's buttons show around their focus, inside `widget`'s
// rectangle in its text colour; call it from the widget's paintEvent while it has the focus.
void DrawFocusFrame(QWidget& widget);
