#pragma once

// The group icon catalogue: numbers 0 to 50 select one of 51 icon resources.
inline constexpr int kGroupIconFirst = 0;
inline constexpr int kGroupIconLast = 50;

// The icon resource of a catalogue number, or 0 for a number outside 0..50.
unsigned GetGroupIconId(int nIcon);
