/* Preloaded into the sanitizer build's test runs: libraries loaded at run time stay loaded.
 *
 * SDL loads mesa's GL driver (swrast_dri, libGLX_mesa) when it makes a window and unloads it at
 * SDL_Quit. Blocks the driver allocated and only its own globals pointed to then look leaked, and
 * their stacks name an "<unknown module>" that no suppression can match. With dlclose left
 * undone, the driver's globals still point to them and LeakSanitizer reports nothing of the
 * libraries, while every leak of our own is reported as before. */
#include <stddef.h>

int dlclose(void* handle) {
  (void)handle;
  return 0;
}
