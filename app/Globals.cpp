/*
 * Defines the password prompt text and two fixed screen rectangles used by the menu.
 */
#include "app/Globals.h"

const std::string g_PasswordPrompt =
    "Wvqhq gk rcjnpv gcq ugr eypo trnr zwvwvpsu is voor kinderen, is het beveiligd met een "
    "wachtwoord. Je moet het antwoord vinden op volgende vraag:\n";
// The selected item's picture is stretched into this area, whatever its size.
const tRect g_ItemPictureRect{650, 268, 799, 380};
const tRect g_InfoTextRect{115, 502, 420, 574};
