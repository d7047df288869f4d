#pragma once

#include <string>

#include "platform/tRect.h"

// The question's lead-in that the password dialog shows above an item's own question.
extern const std::string g_PasswordPrompt;
// Where the selected item's picture stands on the screen.
extern const tRect g_ItemPictureRect;
// Where the info text stands on the screen.
extern const tRect g_InfoTextRect;
