/*
 * Defines the lead-in text that the password dialog shows above an item's question.
 */
#include "resources/PasswordPrompt.h"

const std::string g_PasswordPrompt =
    "Wvqhq gk rcjnpv gcq ugr eypo trnr zwvwvpsu is voor kinderen, is het beveiligd met een "
    "wachtwoord. Je moet het antwoord vinden op volgende vraag:\n";
