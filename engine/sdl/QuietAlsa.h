#pragma once
// SDL plays through ALSA, which prints its own errors on stderr: on a machine
// without a sound card that is eight lines of configuration trouble before the
// game's one line saying it plays without sound. This routes ALSA's messages
// nowhere; the game still reports the failure itself, once, with SDL's reason.

namespace eng::sdl {

// Installs a silent error handler in the ALSA library SDL will use (the same
// shared library, kept open for the life of the program). Does nothing where
// ALSA is not installed. Call before SDL starts its audio.
void QuietAlsa();

}  // namespace eng::sdl
