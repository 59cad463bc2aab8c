#include "DialogTemplates.h"

#include <algorithm>
#include <array>

namespace {

using namespace ControlStyle;
using K = ControlKind;

constexpr const char* kDialogFont = "MS Sans Serif";
constexpr int kDialogFontPoints = 8;

// Every secondary dialog: a modal tool window with caption and close box.
constexpr unsigned kToolDialog = DialogStyle::kPopup | DialogStyle::kCaption |
                                 DialogStyle::kSysMenu | DialogStyle::kModalFrame |
                                 DialogStyle::kSetFont | DialogStyle::kToolWindow;

// 102: the main window, five rows of name, time and start buttons.
constexpr DialogControl kMainControls[] = {
    {1000, K::PushButton, "Group name", 0, 0, 110, 24, kTabStop},
    {1001, K::PushButton, "00:00", 110, 0, 33, 24, kTabStop},
    {1002, K::PushButton, "", 144, 0, 33, 24, kTabStop},
    {1015, K::PushButton, "Group name", 0, 25, 110, 24, kTabStop},
    {1016, K::PushButton, "00:00", 110, 25, 33, 24, kTabStop},
    {1017, K::PushButton, "", 144, 25, 33, 24, kTabStop},
    {1018, K::PushButton, "Group name", 0, 51, 110, 24, kTabStop},
    {1019, K::PushButton, "00:00", 110, 51, 33, 24, kTabStop},
    {1020, K::PushButton, "", 144, 51, 33, 24, kTabStop},
    {1021, K::PushButton, "Group name", 0, 76, 110, 24, kTabStop},
    {1022, K::PushButton, "00:00", 110, 76, 33, 24, kTabStop},
    {1023, K::PushButton, "", 144, 76, 33, 24, kTabStop},
    {1024, K::PushButton, "Group name", 0, 102, 110, 24, kTabStop},
    {1025, K::PushButton, "00:00", 110, 102, 33, 24, kTabStop},
    {1026, K::PushButton, "", 144, 102, 33, 24, kTabStop},
    {kNoControlId, K::EtchedHorzLine, "", 0, 24, 178, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 0, 50, 178, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 0, 75, 178, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 0, 101, 178, 1, 0},
};

// 129: the group editor.
constexpr DialogControl kGroupControls[] = {
    {1, K::DefPushButton, "OK", 104, 152, 60, 20, kTabStop},
    {kNoControlId, K::StaticText, "1", 0, 9, 8, 10, kAlignRight},
    {1004, K::IconStatic, "", 12, 3, 20, 20, 0},
    {1003, K::PushButton, "...", 37, 3, 68, 20, kTabStop},
    {kNoControlId, K::StaticText, "2", 0, 33, 8, 10, kAlignRight},
    {1005, K::IconStatic, "", 12, 27, 20, 20, 0},
    {1007, K::PushButton, "...", 37, 27, 68, 20, kTabStop},
    {kNoControlId, K::StaticText, "3", 0, 57, 8, 10, kAlignRight},
    {1014, K::IconStatic, "", 12, 51, 20, 20, 0},
    {1009, K::PushButton, "...", 37, 51, 68, 20, kTabStop},
    {kNoControlId, K::StaticText, "4", 0, 82, 8, 10, kAlignRight},
    {1015, K::IconStatic, "", 12, 76, 20, 20, 0},
    {1011, K::PushButton, "...", 37, 76, 68, 20, kTabStop},
    {kNoControlId, K::StaticText, "5", 0, 107, 8, 10, kAlignRight},
    {1016, K::IconStatic, "", 12, 101, 20, 20, 0},
    {1013, K::PushButton, "...", 37, 101, 68, 20, kTabStop},
    {1017, K::IconStatic, "", 37, 138, 20, 20, kNotify},
    {1019, K::PushButton, "( ... )", 106, 3, 41, 20, kTabStop},
    {1020, K::PushButton, "( ... )", 106, 27, 41, 20, kTabStop},
    {1021, K::PushButton, "( ... )", 106, 51, 41, 20, kTabStop},
    {1022, K::PushButton, "( ... )", 106, 76, 41, 20, kTabStop},
    {1023, K::PushButton, "( ... )", 106, 101, 41, 20, kTabStop},
    {1024, K::PushButton, "Change Name", 8, 161, 83, 15, kTabStop},
    {1025, K::PushButton, "", 148, 3, 23, 20, kTabStop},
    {1026, K::PushButton, "", 147, 27, 23, 20, kTabStop},
    {1027, K::PushButton, "", 147, 51, 23, 20, kTabStop},
    {1028, K::PushButton, "", 147, 76, 23, 20, kTabStop},
    {1029, K::PushButton, "", 147, 101, 23, 20, kTabStop},
    {kNoControlId, K::GroupBox, "Change Icon and Name:", 3, 125, 93, 54, 0},
    {kNoControlId, K::EtchedHorzLine, "", 1, 25, 170, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 1, 49, 170, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 1, 73, 170, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 1, 99, 170, 1, 0},
    {1030, K::AutoCheckBox, "Launch minimized", 101, 134, 70, 11, kTabStop},
};

// 213: the icon picker. Fifty text-less buttons in five rows of ten: button 1020 + 10 r + c
// stands for icon number 10 r + c + 1. The last row sits one unit lower than the pattern.
constexpr std::array<DialogControl, 51> MakeIconSelectControls() {
    constexpr int kRowTop[5] = {2, 24, 46, 68, 91};
    std::array<DialogControl, 51> controls{};
    controls[0] = {1, K::DefPushButton, "OK", 183, 117, 55, 18, kTabStop};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 10; ++c) {
            controls[1 + 10 * r + c] = {
                1020 + 10 * r + c, K::PushButton, "", 2 + 24 * c, kRowTop[r], 24, 22, kTabStop};
        }
    }
    return controls;
}
constexpr auto kIconSelectControls = MakeIconSelectControls();

// 219: the text entry.
constexpr DialogControl kTextEntryControls[] = {
    {1021, K::Edit, "", 5, 6, 94, 12, kBorder | kTabStop | kAutoHScroll},
    {1, K::DefPushButton, "OK", 45, 25, 55, 18, kTabStop},
};

// 221: the about box. The link's text is both what it shows and what it opens: the home
// page the build was configured with.
constexpr DialogControl kAboutControls[] = {
    {1, K::DefPushButton, "OK", 55, 33, 60, 18, kTabStop},
    {kNoControlId, K::StaticText, "Program Velkor v1.02\nby the Velkor developers", 34, 6, 99, 18,
     kCenter},
    {kNoControlId, K::BitmapStatic, "", 6, 6, 24, 30, 0, 222},
    {1028, K::StaticText, VELKOR_HOMEPAGE_URL, 45, 23, 77, 8, kCenter | kCenterImage},
};

// 225: the alarm time dialog.
constexpr unsigned kSpin =
    kSpinWrap | kSpinSetBuddyInt | kSpinAlignRight | kSpinAutoBuddy | kSpinArrowKeys;
constexpr unsigned kNumberField = kBorder | kTabStop | kAutoHScroll;
constexpr DialogControl kAlarmControls[] = {
    {1037, K::Edit, "", 30, 38, 27, 12, kNumberField},
    {1038, K::UpDown, "Spin1", 55, 39, 7, 11, kSpin},
    {1033, K::Edit, "", 86, 38, 27, 12, kNumberField},
    {1039, K::UpDown, "Spin1", 113, 38, 9, 11, kSpin},
    {1035, K::AutoCheckBox, "Set Alarm", 8, 62, 47, 11, kTabStop},
    {1, K::DefPushButton, "OK", 66, 59, 55, 18, kTabStop},
    {1036, K::StaticText, "Alarm Time: 00:00", 6, 16, 116, 14,
     kCenter | kCenterImage | kStaticEdge},
    {1031, K::StaticText, "Time now: 00:00", 5, 3, 60, 9, 0},
    {kNoControlId, K::StaticText, "Hour", 7, 40, 20, 9, kAlignRight},
    {kNoControlId, K::StaticText, "Minute", 60, 40, 23, 9, kAlignRight},
};

constexpr DialogTemplate kTemplates[] = {
    {102, "Program Velkor", 0, 0, 178, 126, kDialogFont, kDialogFontPoints,
     DialogStyle::kPopup | DialogStyle::kVisible | DialogStyle::kCaption | DialogStyle::kSysMenu |
         DialogStyle::kMinimizeBox | DialogStyle::kModalFrame | DialogStyle::kSetFont |
         DialogStyle::kAppWindow,
     kMainControls},
    {129, "Group 1", 0, 0, 171, 180, kDialogFont, kDialogFontPoints, kToolDialog, kGroupControls},
    {213, "Select the new Icon:", 0, 0, 244, 137, kDialogFont, kDialogFontPoints, kToolDialog,
     kIconSelectControls},
    {219, "Enter Group Name:", 0, 0, 105, 44, kDialogFont, kDialogFontPoints, kToolDialog,
     kTextEntryControls},
    {221, "Info about", 0, 0, 138, 52, kDialogFont, kDialogFontPoints, kToolDialog, kAboutControls},
    {225, "Set Timer", 0, 0, 130, 81, kDialogFont, kDialogFontPoints, kToolDialog, kAlarmControls},
};

}  // namespace

const DialogTemplate* FindDialogTemplate(unsigned id) {
    const auto it = std::find_if(std::begin(kTemplates), std::end(kTemplates),
                                 [id](const DialogTemplate& t) { return t.id == id; });
    return it == std::end(kTemplates) ? nullptr : &*it;
}

std::span<const DialogTemplate> AllDialogTemplates() {
    return kTemplates;
}
