#pragma once

// The numbers of the dialog templates and of their controls, shared by the templates
// (DialogTemplates.cpp) and the dialogs that attach their members to them.

namespace TemplateId {
inline constexpr unsigned kMain = 102;
inline constexpr unsigned kGroup = 129;
inline constexpr unsigned kIconSelect = 213;
inline constexpr unsigned kTextEntry = 219;
inline constexpr unsigned kAbout = 221;
inline constexpr unsigned kAlarm = 225;
}  // namespace TemplateId

namespace ControlId {

// Every secondary dialog's OK button.
inline constexpr int kOk = 1;

// The main window's rows, top to bottom.
inline constexpr int kMainName[] = {1000, 1015, 1018, 1021, 1024};
inline constexpr int kMainTime[] = {1001, 1016, 1019, 1022, 1025};
inline constexpr int kMainLaunch[] = {1002, 1017, 1020, 1023, 1026};

// The group editor's program rows, top to bottom, and the group's own controls.
inline constexpr int kGroupPicture[] = {1004, 1005, 1014, 1015, 1016};
inline constexpr int kGroupPath[] = {1003, 1007, 1009, 1011, 1013};
inline constexpr int kGroupArgs[] = {1019, 1020, 1021, 1022, 1023};
inline constexpr int kGroupDelete[] = {1025, 1026, 1027, 1028, 1029};
inline constexpr int kGroupIcon = 1017;
inline constexpr int kGroupName = 1024;
inline constexpr int kGroupMinimized = 1030;

// The icon picker: icon number n is button kFirstIconButton + n - 1.
inline constexpr int kFirstIconButton = 1020;

inline constexpr int kTextEntryText = 1021;

inline constexpr int kAboutLink = 1028;

inline constexpr int kAlarmTimeNow = 1031;
inline constexpr int kAlarmMinute = 1033;
inline constexpr int kAlarmSet = 1035;
inline constexpr int kAlarmLabel = 1036;
inline constexpr int kAlarmHour = 1037;
inline constexpr int kAlarmSpinHour = 1038;
inline constexpr int kAlarmSpinMinute = 1039;

}  // namespace ControlId
