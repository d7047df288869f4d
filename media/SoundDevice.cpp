/*
 * Holds one global sound device opened through the platform; reopening deletes the previous device
 * first, and a failed open leaves the global null.
 */
#include "media/SoundDevice.h"

#include "platform/tPlatform.h"

tSoundDevice* g_pDirectSound = nullptr;

bool InitSoundDevice(tPlatform& platform) {
  ReleaseSoundDevice();
  // The global takes ownership from the smart pointer, and ReleaseSoundDevice deletes it.
  g_pDirectSound = platform.OpenSoundDevice().release();
  return g_pDirectSound != nullptr;
}

void ReleaseSoundDevice() {
  if (g_pDirectSound != nullptr) {
    delete g_pDirectSound;
    g_pDirectSound = nullptr;
  }
}
