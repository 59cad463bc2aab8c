#pragma once

// An event nothing here needs; the Wayland protocol library calls every entry of a listener.
template <typename... Args>
void IgnoreEvent(void*, Args...) {}
