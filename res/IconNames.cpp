#include "IconNames.h"

#include <algorithm>
#include <iterator>

namespace {

struct IconName {
    unsigned id;
    const char* name;
};

// Named after what each picture shows, not after the theme's file name: a user who cannot
// see the grid chooses by the same thing a sighted user sees.
constexpr IconName kIconNames[] = {
    {133, "empty slot"},
    // The group icon catalogue, numbers 1 to 50 in picker order.
    {163, "scissors and ruler"},
    {164, "pens in a cup"},
    {165, "web browser"},
    {166, "mail envelope"},
    {167, "clapperboard"},
    {168, "playing cards"},
    {169, "terminal"},
    {170, "paintbrush and paint"},
    {214, "music note"},
    {172, "film reel"},
    {173, "calculator"},
    {174, "calendar"},
    {175, "speech bubbles"},
    {176, "notepad and pencil"},
    {177, "filing cabinet"},
    {178, "folder"},
    {179, "home folder"},
    {180, "hard hat"},
    {181, "gear wheel"},
    {215, "screwdriver and spanner"},
    {183, "text document"},
    {184, "spreadsheet"},
    {185, "presentation"},
    {186, "drawing"},
    {187, "photo"},
    {188, "question mark"},
    {189, "system monitor"},
    {190, "computer"},
    {191, "hard disk"},
    {192, "compact disc"},
    {193, "printer"},
    {194, "photo camera"},
    {195, "video camera"},
    {196, "joystick"},
    {197, "media player"},
    {198, "microphone"},
    {199, "server"},
    {200, "wireless network"},
    {218, "newspaper"},
    {202, "address book"},
    {203, "two people"},
    {204, "font letters"},
    {205, "desktop wallpaper"},
    {206, "software update"},
    {207, "open box"},
    {208, "wastebasket"},
    {209, "heart"},
    {210, "sun and clouds"},
    {211, "magnifying glass"},
    {212, "clock"},
};

}  // namespace

QString LoadVelkorIconName(unsigned id) {
    const auto it = std::find_if(std::begin(kIconNames), std::end(kIconNames),
                                 [id](const IconName& entry) { return entry.id == id; });
    return it == std::end(kIconNames) ? QString() : QString::fromUtf8(it->name);
}
