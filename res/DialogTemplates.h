#pragma once

#include <QString>
#include <span>

// The dialog templates of the resource script as plain data. Positions and sizes are in
// dialog units; controls are listed in template order, which is also the tab and
// stacking order. The widgets are made from these by DialogBuilder (controls/).

// Number of a control that has none (labels, lines, group boxes), as IDC_STATIC.
inline constexpr int kNoControlId = -1;

enum class ControlKind {
    PushButton,
    DefPushButton,  // the dialog's default button (Enter)
    StaticText,
    IconStatic,    // a picture holding an icon, set at run time
    BitmapStatic,  // a picture holding the bitmap resource DialogControl::image
    EtchedHorzLine,
    GroupBox,
    AutoCheckBox,
    Edit,
    UpDown,  // a spin control working on its partner field
};

// Style bits of a control.
namespace ControlStyle {
inline constexpr unsigned kTabStop = 1u << 0;
inline constexpr unsigned kAlignRight = 1u << 1;   // static text, right-aligned
inline constexpr unsigned kCenter = 1u << 2;       // static text, centred
inline constexpr unsigned kCenterImage = 1u << 3;  // static text, one line centred vertically
inline constexpr unsigned kNotify = 1u << 4;       // a static that reports clicks
inline constexpr unsigned kStaticEdge = 1u << 5;   // sunken edge
inline constexpr unsigned kBorder = 1u << 6;
inline constexpr unsigned kAutoHScroll = 1u << 7;  // edit: scrolls as the user types
inline constexpr unsigned kSpinWrap = 1u << 8;
inline constexpr unsigned kSpinSetBuddyInt = 1u << 9;
inline constexpr unsigned kSpinAlignRight = 1u << 10;
inline constexpr unsigned kSpinAutoBuddy = 1u << 11;  // partner: the control before it
inline constexpr unsigned kSpinArrowKeys = 1u << 12;
}  // namespace ControlStyle

// Style bits of a dialog window.
namespace DialogStyle {
inline constexpr unsigned kPopup = 1u << 0;
inline constexpr unsigned kVisible = 1u << 1;
inline constexpr unsigned kCaption = 1u << 2;
inline constexpr unsigned kSysMenu = 1u << 3;  // system menu and close box
inline constexpr unsigned kMinimizeBox = 1u << 4;
inline constexpr unsigned kModalFrame = 1u << 5;  // fixed size, no maximise box
inline constexpr unsigned kSetFont = 1u << 6;
inline constexpr unsigned kToolWindow = 1u << 7;  // small caption, no taskbar button
inline constexpr unsigned kAppWindow = 1u << 8;   // taskbar button while shown
}  // namespace DialogStyle

struct DialogControl {
    int id;  // kNoControlId for an unnumbered control
    ControlKind kind;
    const char* text;  // UTF-8
    int x;
    int y;
    int cx;
    int cy;
    unsigned style;      // ControlStyle bits
    unsigned image = 0;  // bitmap resource of a BitmapStatic
};

struct DialogTemplate {
    unsigned id;
    const char* caption;  // UTF-8
    int x;
    int y;
    int cx;
    int cy;
    const char* fontFace;
    int fontPointSize;
    unsigned style;  // DialogStyle bits
    std::span<const DialogControl> controls;
};

// The template with resource number `id`, or nullptr when there is none.
const DialogTemplate* FindDialogTemplate(unsigned id);

// Every template, in resource number order.
std::span<const DialogTemplate> AllDialogTemplates();

// A template's caption or a control's text in the user's language; "%1" in the about box's
// text is the program's version.
QString TemplateText(const char* text);
