// SDL's own Emscripten code calls these helpers of the Emscripten library,
// which Emscripten's SDL port would bring in. The web build links SDL built
// from Debian's source instead, so this names them for the linker.
mergeInto(LibraryManager.library, {
  mirefen_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  mirefen_sdl_helpers: function () {},
});
