#pragma once

#include <string>

// The question's lead-in that the password dialog shows above an item's own question.
extern const std::string g_PasswordPrompt;
