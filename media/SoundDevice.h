#pragma once

#include "platform/tSoundDevice.h"

class tPlatform;

// The sound output of the whole program: made once when the main window is created, before any
// sound is loaded, and released when it is destroyed, after its sounds. Null while there is none,
// and for the whole run when the machine has no sound output: every sound is silent then.
// The device owns its output mix, so no primary buffer is kept beside it.
extern tSoundDevice* g_pDirectSound;

// Opens the machine's sound output into g_pDirectSound (releasing one opened before); false when
// there is none.
bool InitSoundDevice(tPlatform& platform);
// Releases the device and leaves g_pDirectSound null.
void ReleaseSoundDevice();
