#pragma once

#include <cstdint>

#include "render/tSurface.h"

// Bitmap 137, the picture beside the password question: a closed padlock on black.
constexpr int32_t kPasswordPictureWidth = 71;
constexpr int32_t kPasswordPictureHeight = 110;

// The picture, drawn anew in a handful of colours (any 256-colour display shows it as drawn).
tSurface DrawPasswordPicture();
