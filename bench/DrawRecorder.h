#pragma once
// Records the SDL calls a program makes into a drawbench::Recording, one frame at
// a time. The program is linked with `--wrap` for each call recorded (see
// bench/CMakeLists.txt), so its calls pass through here on their way to SDL. While
// no frame is being recorded or timed they go straight through.
#include "bench/DrawRecording.h"

namespace drawbench {

// Starts recording a frame into `into`, which must outlive EndFrame. A texture is
// added to `into` (its pixels read back) the first time a call uses it; textures
// stay known across frames until they are destroyed.
void BeginFrame(Recording& into);
// Ends the frame; its present (if any) noted the window's pixel hash.
void EndFrame();
// Forgets the textures seen so far, for a new recording.
void ForgetTextures();

// Starts adding up the time spent inside the wrapped calls (while no frame is recorded).
void BeginTiming();
// Stops; the seconds spent inside them since BeginTiming.
double EndTiming();

}  // namespace drawbench
