/*
 * Gives the icons of the group catalogue short descriptions in the user's language. One constant
 * table pairs resource numbers with English texts; the lookup finds the entry by number and
 * translates its text on the way out. The numbers must agree with those GetGroupIconId returns:
 * catalogue number 9 becomes resource 214, which is described here as a music note.
 */
#include "IconNames.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>

namespace {

// The table's entries follow the catalogue, so the position of an entry equals its catalogue
// number: 133 is at 0, 214 at 9, 215 at 20. The lookup compares numbers and does not rely on this.
struct IconName {
    // The resource number, not the catalogue number: 163 for catalogue number 1.
    unsigned id;
    // English source text and translation key in one, so rewording it detaches the translations
    // made for the old wording.
    const char* name;
};

// Named after what each picture shows, not after the theme's file name: a user who cannot
// see the grid chooses by the same thing a sighted user sees.
constexpr IconName kIconNames[] = {
    {133, QT_TRANSLATE_NOOP("IconNames", "empty slot")},
    // The group icon catalogue, numbers 1 to 50 in picker order.
    {163, QT_TRANSLATE_NOOP("IconNames", "scissors and ruler")},
    {164, QT_TRANSLATE_NOOP("IconNames", "pens in a cup")},
    {165, QT_TRANSLATE_NOOP("IconNames", "web browser")},
    {166, QT_TRANSLATE_NOOP("IconNames", "mail envelope")},
    {167, QT_TRANSLATE_NOOP("IconNames", "clapperboard")},
    {168, QT_TRANSLATE_NOOP("IconNames", "playing cards")},
    {169, QT_TRANSLATE_NOOP("IconNames", "terminal")},
    {170, QT_TRANSLATE_NOOP("IconNames", "paintbrush and paint")},
    {214, QT_TRANSLATE_NOOP("IconNames", "music note")},
    {172, QT_TRANSLATE_NOOP("IconNames", "film reel")},
    {173, QT_TRANSLATE_NOOP("IconNames", "calculator")},
    {174, QT_TRANSLATE_NOOP("IconNames", "calendar")},
    {175, QT_TRANSLATE_NOOP("IconNames", "speech bubbles")},
    {176, QT_TRANSLATE_NOOP("IconNames", "notepad and pencil")},
    {177, QT_TRANSLATE_NOOP("IconNames", "filing cabinet")},
    {178, QT_TRANSLATE_NOOP("IconNames", "folder")},
    {179, QT_TRANSLATE_NOOP("IconNames", "home folder")},
    {180, QT_TRANSLATE_NOOP("IconNames", "hard hat")},
    {181, QT_TRANSLATE_NOOP("IconNames", "gear wheel")},
    {215, QT_TRANSLATE_NOOP("IconNames", "screwdriver and spanner")},
    {183, QT_TRANSLATE_NOOP("IconNames", "text document")},
    {184, QT_TRANSLATE_NOOP("IconNames", "spreadsheet")},
    {185, QT_TRANSLATE_NOOP("IconNames", "presentation")},
    {186, QT_TRANSLATE_NOOP("IconNames", "drawing")},
    {187, QT_TRANSLATE_NOOP("IconNames", "photo")},
    {188, QT_TRANSLATE_NOOP("IconNames", "question mark")},
    {189, QT_TRANSLATE_NOOP("IconNames", "system monitor")},
    {190, QT_TRANSLATE_NOOP("IconNames", "computer")},
    {191, QT_TRANSLATE_NOOP("IconNames", "hard disk")},
    {192, QT_TRANSLATE_NOOP("IconNames", "compact disc")},
    {193, QT_TRANSLATE_NOOP("IconNames", "printer")},
    {194, QT_TRANSLATE_NOOP("IconNames", "photo camera")},
    {195, QT_TRANSLATE_NOOP("IconNames", "video camera")},
    {196, QT_TRANSLATE_NOOP("IconNames", "joystick")},
    {197, QT_TRANSLATE_NOOP("IconNames", "media player")},
    {198, QT_TRANSLATE_NOOP("IconNames", "microphone")},
    {199, QT_TRANSLATE_NOOP("IconNames", "server")},
    {200, QT_TRANSLATE_NOOP("IconNames", "wireless network")},
    {218, QT_TRANSLATE_NOOP("IconNames", "newspaper")},
    {202, QT_TRANSLATE_NOOP("IconNames", "address book")},
    {203, QT_TRANSLATE_NOOP("IconNames", "two people")},
    {204, QT_TRANSLATE_NOOP("IconNames", "font letters")},
    {205, QT_TRANSLATE_NOOP("IconNames", "desktop wallpaper")},
    {206, QT_TRANSLATE_NOOP("IconNames", "software update")},
    {207, QT_TRANSLATE_NOOP("IconNames", "open box")},
    {208, QT_TRANSLATE_NOOP("IconNames", "wastebasket")},
    {209, QT_TRANSLATE_NOOP("IconNames", "heart")},
    {210, QT_TRANSLATE_NOOP("IconNames", "sun and clouds")},
    {211, QT_TRANSLATE_NOOP("IconNames", "magnifying glass")},
    {212, QT_TRANSLATE_NOOP("IconNames", "clock")},
};

}  // namespace

// Expects a resource number. The 0 that GetGroupIconId returns for a number outside the catalogue
// matches no entry and so gives an empty string. Translation happens at each call, so a caller
// that keeps the result holds the language of that moment.
QString LoadVelkorIconName(unsigned id) {
    const auto it = std::find_if(std::begin(kIconNames), std::end(kIconNames),
                                 [id](const IconName& entry) { return entry.id == id; });
    // The context must stay the same as in the table's QT_TRANSLATE_NOOP marks, or the
    // translations are not found.
    return it == std::end(kIconNames) ? QString()
                                      : QCoreApplication::translate("IconNames", it->name);
}
