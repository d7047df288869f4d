#pragma once

// The screen's fixed places and the password prompt, where the tools look for them.
#include "render/ScreenTable.h"
#include "resources/PasswordPrompt.h"
