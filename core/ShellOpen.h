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
    // False when nothing could be started; callers are free to ignore it.
    virtual bool Open(std::string_view file, std::string_view parameters,
                      std::string_view directory, int nShowCmd) = 0;
};
