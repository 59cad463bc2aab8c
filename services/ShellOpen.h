#pragma once

#include <string_view>

// Show commands a started program is asked to honour; neither takes the focus.
inline constexpr int SW_SHOWNOACTIVATE = 4;   // normal size and place
inline constexpr int SW_SHOWMINNOACTIVE = 7;  // minimised

// Opens a file the way the desktop shell does: runs a program, or opens a document
// with the program that handles its type.
class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    // Names the group the following opens belong to (its number, 0 to 4, and name), so that
    // a failure reported later, even after the open has returned, can say which.
    virtual void BeginGroup(int /*nGroup*/, std::string_view /*groupName*/) {}
    // False when nothing could be started; callers are free to ignore it.
    virtual bool Open(std::string_view file, std::string_view parameters,
                      std::string_view directory, int nShowCmd) = 0;
};
