#pragma once

#include <memory>

class ScopedStarts;
class ShellOpen;

// The desktop's shell open, made where its process and X11 code stay out of the caller's
// includes. It starts programs through `starts`, which must outlive it.
std::unique_ptr<ShellOpen> MakeDesktopShellOpen(ScopedStarts& starts);
