// A page plays through Web Audio: there is no ALSA to quieten.
#include "engine/sdl/QuietAlsa.h"

namespace eng::sdl {

void QuietAlsa() {}

}  // namespace eng::sdl
