#pragma once

#include <memory>

class ShellOpen;

// The desktop's shell open, made where its process and X11 code stay out of the caller's
// includes.
std::unique_ptr<ShellOpen> MakeDesktopShellOpen();
