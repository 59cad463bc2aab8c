/*
 * Holds the program's six dialogs as constant tables and hands them out by number or all at once.
 * Each control array is tied to its dialog by a span in kTemplates, so nothing is copied at run
 * time and what the lookups hand out stays valid for the whole run. Captions and worded labels
 * stay in English in the tables, marked for extraction, and become the user's language only when a
 * caller passes them through TemplateText. Control numbers are unique within one dialog only: 1020
 * is a start button in the main window, an arguments button in the group editor and the first
 * button of the icon picker.
 */
#include "DialogTemplates.h"

#include "ControlIds.h"
#include "ProjectInfo.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

using namespace ControlStyle;
using namespace ControlId;
using K = ControlKind;

// Shared by all six templates. Dialog units are by definition fractions of the font's character
// size, so a change of face or point size can alter the size of whole dialogs and not just of
// their letters.
constexpr const char* kDialogFont = "MS Sans Serif";
constexpr int kDialogFontPoints = 8;

// Every secondary dialog: a modal tool window with caption and close box.
constexpr unsigned kToolDialog = DialogStyle::kPopup | DialogStyle::kCaption |
                                 DialogStyle::kSysMenu | DialogStyle::kModalFrame |
                                 DialogStyle::kSetFont | DialogStyle::kToolWindow;

// 102: the main window, five rows of name, time and start buttons.
constexpr DialogControl kMainControls[] = {
    {kMainName[0], K::PushButton, QT_TRANSLATE_NOOP("DialogTemplates", "Group name"), 0, 0, 110, 24,
     kTabStop},
    {kMainTime[0], K::PushButton, "00:00", 110, 0, 33, 24, kTabStop},
    {kMainLaunch[0], K::PushButton, "", 144, 0, 33, 24, kTabStop},
    {kMainName[1], K::PushButton, QT_TRANSLATE_NOOP("DialogTemplates", "Group name"), 0, 25, 110,
     24, kTabStop},
    {kMainTime[1], K::PushButton, "00:00", 110, 25, 33, 24, kTabStop},
    {kMainLaunch[1], K::PushButton, "", 144, 25, 33, 24, kTabStop},
    {kMainName[2], K::PushButton, QT_TRANSLATE_NOOP("DialogTemplates", "Group name"), 0, 51, 110,
     24, kTabStop},
    {kMainTime[2], K::PushButton, "00:00", 110, 51, 33, 24, kTabStop},
    {kMainLaunch[2], K::PushButton, "", 144, 51, 33, 24, kTabStop},
    {kMainName[3], K::PushButton, QT_TRANSLATE_NOOP("DialogTemplates", "Group name"), 0, 76, 110,
     24, kTabStop},
    {kMainTime[3], K::PushButton, "00:00", 110, 76, 33, 24, kTabStop},
    {kMainLaunch[3], K::PushButton, "", 144, 76, 33, 24, kTabStop},
    {kMainName[4], K::PushButton, QT_TRANSLATE_NOOP("DialogTemplates", "Group name"), 0, 102, 110,
     24, kTabStop},
    {kMainTime[4], K::PushButton, "00:00", 110, 102, 33, 24, kTabStop},
    {kMainLaunch[4], K::PushButton, "", 144, 102, 33, 24, kTabStop},
    {kNoControlId, K::EtchedHorzLine, "", 0, 24, 178, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 0, 50, 178, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 0, 75, 178, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 0, 101, 178, 1, 0},
};

// 129: the group editor.
constexpr DialogControl kGroupControls[] = {
    {kOk, K::DefPushButton, QT_TRANSLATE_NOOP("DialogTemplates", "OK"), 104, 152, 60, 20, kTabStop},
    {kNoControlId, K::StaticText, "1", 0, 9, 8, 10, kAlignRight},
    {kGroupPicture[0], K::IconStatic, "", 12, 3, 20, 20, 0},
    {kGroupPath[0], K::PushButton, "...", 37, 3, 68, 20, kTabStop},
    {kNoControlId, K::StaticText, "2", 0, 33, 8, 10, kAlignRight},
    {kGroupPicture[1], K::IconStatic, "", 12, 27, 20, 20, 0},
    {kGroupPath[1], K::PushButton, "...", 37, 27, 68, 20, kTabStop},
    {kNoControlId, K::StaticText, "3", 0, 57, 8, 10, kAlignRight},
    {kGroupPicture[2], K::IconStatic, "", 12, 51, 20, 20, 0},
    {kGroupPath[2], K::PushButton, "...", 37, 51, 68, 20, kTabStop},
    {kNoControlId, K::StaticText, "4", 0, 82, 8, 10, kAlignRight},
    {kGroupPicture[3], K::IconStatic, "", 12, 76, 20, 20, 0},
    {kGroupPath[3], K::PushButton, "...", 37, 76, 68, 20, kTabStop},
    {kNoControlId, K::StaticText, "5", 0, 107, 8, 10, kAlignRight},
    {kGroupPicture[4], K::IconStatic, "", 12, 101, 20, 20, 0},
    {kGroupPath[4], K::PushButton, "...", 37, 101, 68, 20, kTabStop},
    {kGroupIcon, K::IconStatic, "", 37, 138, 20, 20, kNotify},
    {kGroupArgs[0], K::PushButton, "( ... )", 106, 3, 41, 20, kTabStop},
    {kGroupArgs[1], K::PushButton, "( ... )", 106, 27, 41, 20, kTabStop},
    {kGroupArgs[2], K::PushButton, "( ... )", 106, 51, 41, 20, kTabStop},
    {kGroupArgs[3], K::PushButton, "( ... )", 106, 76, 41, 20, kTabStop},
    {kGroupArgs[4], K::PushButton, "( ... )", 106, 101, 41, 20, kTabStop},
    {kGroupName, K::PushButton, QT_TRANSLATE_NOOP("DialogTemplates", "Change Name"), 8, 161, 83, 15,
     kTabStop},
    {kGroupDelete[0], K::PushButton, "", 148, 3, 23, 20, kTabStop},
    {kGroupDelete[1], K::PushButton, "", 147, 27, 23, 20, kTabStop},
    {kGroupDelete[2], K::PushButton, "", 147, 51, 23, 20, kTabStop},
    {kGroupDelete[3], K::PushButton, "", 147, 76, 23, 20, kTabStop},
    {kGroupDelete[4], K::PushButton, "", 147, 101, 23, 20, kTabStop},
    {kNoControlId, K::GroupBox, QT_TRANSLATE_NOOP("DialogTemplates", "Change Icon and Name:"), 3,
     125, 93, 54, 0},
    {kNoControlId, K::EtchedHorzLine, "", 1, 25, 170, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 1, 49, 170, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 1, 73, 170, 1, 0},
    {kNoControlId, K::EtchedHorzLine, "", 1, 99, 170, 1, 0},
    {kGroupMinimized, K::AutoCheckBox, QT_TRANSLATE_NOOP("DialogTemplates", "Launch minimized"),
     101, 134, 70, 11, kTabStop},
};

// 213: the icon picker. Fifty text-less buttons in five rows of ten: button
// kFirstIconButton + 10 r + c stands for icon number 10 r + c + 1. The last row sits one unit lower
// than the pattern.
constexpr std::array<DialogControl, 51> MakeIconSelectControls() {
    // Tops are 22 units apart, the height of a button, so the first four rows touch; the step from
    // 68 to 91 is 23 and leaves a gap of one unit above the last row. That row ends at 113, clear
    // of the OK button at 117.
    constexpr int kRowTop[5] = {2, 24, 46, 68, 91};
    // One OK button plus 5 x 10 icon buttons makes 51. The size stands in the return type as well
    // and must change together with the loop bounds; because the result initialises a constexpr
    // variable, an index past the end stops the build instead of corrupting memory.
    std::array<DialogControl, 51> controls{};
    // Index 0 puts OK first in the tab order, ahead of the grid, although it is drawn below it.
    controls[0] = {kOk, K::DefPushButton, QT_TRANSLATE_NOOP("DialogTemplates", "OK"), 183, 117, 55,
                   18,  kTabStop};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 10; ++c) {
            // The array index equals the icon number, since index 0 is taken by OK. For r = 2 and
            // c = 3 the index is 1 + 20 + 3 = 24, the control number 1020 + 23 = 1043, and the
            // button sits at x = 2 + 72 = 74, y = 46; going back, 1043 - 1020 + 1 gives icon
            // number 24. The numbers run from 1020 to 1069.
            controls[1 + 10 * r + c] = {kFirstIconButton + 10 * r + c,
                                        K::PushButton,
                                        "",
                                        2 + 24 * c,
                                        kRowTop[r],
                                        24,
                                        22,
                                        kTabStop};
        }
    }
    return controls;
}
// The array needs a name and static storage because kTemplates keeps only a span of it; a span
// made straight from the function's result would point at a temporary that is already gone.
constexpr auto kIconSelectControls = MakeIconSelectControls();

// 219: the text entry.
constexpr DialogControl kTextEntryControls[] = {
    {kTextEntryText, K::Edit, "", 5, 6, 94, 12, kBorder | kTabStop | kAutoHScroll},
    {kOk, K::DefPushButton, QT_TRANSLATE_NOOP("DialogTemplates", "OK"), 45, 25, 55, 18, kTabStop},
};

// 221: the about box; %1 in its text is the version. The link's text is both what it shows and what
// it opens: the home page the build was configured with.
constexpr DialogControl kAboutControls[] = {
    {kOk, K::DefPushButton, QT_TRANSLATE_NOOP("DialogTemplates", "OK"), 55, 33, 60, 18, kTabStop},
    {kNoControlId, K::StaticText,
     QT_TRANSLATE_NOOP("DialogTemplates", "Program Velkor v%1\nby the Velkor developers"), 34, 6,
     99, 18, kCenter},
    {kNoControlId, K::BitmapStatic, "", 6, 6, 24, 30, 0, 222},
    {kAboutLink, K::StaticText, VELKOR_HOMEPAGE_URL, 45, 23, 77, 8, kCenter | kCenterImage},
};

// 225: the alarm time dialog.
constexpr unsigned kSpin =
    kSpinWrap | kSpinSetBuddyInt | kSpinAlignRight | kSpinAutoBuddy | kSpinArrowKeys;
constexpr unsigned kNumberField = kBorder | kTabStop | kAutoHScroll;
// Order matters here beyond tabbing: both spin controls carry kSpinAutoBuddy and so take the
// control just before them as partner. Each must directly follow its own edit field; a control
// inserted between the two would become the one the spin works on. Both spins have the same text,
// so only their numbers tell them apart.
constexpr DialogControl kAlarmControls[] = {
    {kAlarmHour, K::Edit, "", 30, 38, 27, 12, kNumberField},
    {kAlarmSpinHour, K::UpDown, "Spin1", 55, 39, 7, 11, kSpin},
    {kAlarmMinute, K::Edit, "", 86, 38, 27, 12, kNumberField},
    {kAlarmSpinMinute, K::UpDown, "Spin1", 113, 38, 9, 11, kSpin},
    {kAlarmSet, K::AutoCheckBox, QT_TRANSLATE_NOOP("DialogTemplates", "Set Alarm"), 8, 62, 47, 11,
     kTabStop},
    {kOk, K::DefPushButton, QT_TRANSLATE_NOOP("DialogTemplates", "OK"), 66, 59, 55, 18, kTabStop},
    {kAlarmLabel, K::StaticText, QT_TRANSLATE_NOOP("DialogTemplates", "Alarm Time: 00:00"), 6, 16,
     116, 14, kCenter | kCenterImage | kStaticEdge},
    {kAlarmTimeNow, K::StaticText, QT_TRANSLATE_NOOP("DialogTemplates", "Time now: 00:00"), 5, 3,
     60, 9, 0},
    {kNoControlId, K::StaticText, QT_TRANSLATE_NOOP("DialogTemplates", "Hour"), 7, 40, 20, 9,
     kAlignRight},
    {kNoControlId, K::StaticText, QT_TRANSLATE_NOOP("DialogTemplates", "Minute"), 60, 40, 23, 9,
     kAlignRight},
};

// Entries stand in ascending resource number, which AllDialogTemplates promises to its callers, so
// a new one goes in at its place by number. The control arrays convert to spans that carry their
// own length, so a control added to an array needs no count changed here. Only the main window has
// kVisible, a minimise box and kAppWindow; the others share kToolDialog.
constexpr DialogTemplate kTemplates[] = {
    {TemplateId::kMain, QT_TRANSLATE_NOOP("DialogTemplates", "Program Velkor"), 0, 0, 178, 126,
     kDialogFont, kDialogFontPoints,
     DialogStyle::kPopup | DialogStyle::kVisible | DialogStyle::kCaption | DialogStyle::kSysMenu |
         DialogStyle::kMinimizeBox | DialogStyle::kModalFrame | DialogStyle::kSetFont |
         DialogStyle::kAppWindow,
     kMainControls},
    {TemplateId::kGroup, QT_TRANSLATE_NOOP("DialogTemplates", "Group 1"), 0, 0, 171, 180,
     kDialogFont, kDialogFontPoints, kToolDialog, kGroupControls},
    {TemplateId::kIconSelect, QT_TRANSLATE_NOOP("DialogTemplates", "Select the new Icon:"), 0, 0,
     244, 137, kDialogFont, kDialogFontPoints, kToolDialog, kIconSelectControls},
    {TemplateId::kTextEntry, QT_TRANSLATE_NOOP("DialogTemplates", "Enter Group Name:"), 0, 0, 105,
     44, kDialogFont, kDialogFontPoints, kToolDialog, kTextEntryControls},
    {TemplateId::kAbout, QT_TRANSLATE_NOOP("DialogTemplates", "Info about"), 0, 0, 138, 52,
     kDialogFont, kDialogFontPoints, kToolDialog, kAboutControls},
    {TemplateId::kAlarm, QT_TRANSLATE_NOOP("DialogTemplates", "Set Timer"), 0, 0, 130, 81,
     kDialogFont, kDialogFontPoints, kToolDialog, kAlarmControls},
};

}  // namespace

// Searches the table from the front, so a number used twice would always give the first entry. The
// pointer leads into the static table: callers must not delete it, and asking twice for one number
// gives the same address. Number 213 finds the icon picker, while 214 finds nothing and gives
// nullptr, which has to be tested before use.
const DialogTemplate* FindDialogTemplate(unsigned id) {
    const auto it = std::find_if(std::begin(kTemplates), std::end(kTemplates),
                                 [id](const DialogTemplate& t) { return t.id == id; });
    // The end test comes before the dereference because the end position refers to no entry.
    return it == std::end(kTemplates) ? nullptr : &*it;
}

// The span views the same table that FindDialogTemplate searches, so an element's address here
// equals the pointer that function returns for its number.
std::span<const DialogTemplate> AllDialogTemplates() {
    return kTemplates;
}

// The English text itself is the lookup key, together with the context "DialogTemplates", which
// must match the context in the QT_TRANSLATE_NOOP marks above. Pass the text as the table holds
// it: one already translated or altered would not be found, and a text without a translation comes
// back as it is. The lookup runs on each call, so the result follows the translators installed at
// that moment.
QString TemplateText(const char* text) {
    // The placeholder is looked for in the translated text, since that is the string arg() works
    // on; a translation has to keep the %1 for the version to appear.
    const QString translated = QCoreApplication::translate("DialogTemplates", text);
    // Only the about box's text holds a %1, and Qt would warn of arg() on any other.
    return translated.contains(QLatin1String("%1")) ? translated.arg(QLatin1String(VELKOR_VERSION))
                                                    : translated;
}
