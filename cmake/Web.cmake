# The web build: the same engine and game compiled with Emscripten into
# mirefen.js + mirefen.wasm, against the libraries scripts/web builds from
# Debian's sources into MIREFEN_WEB_PREFIX. Platform code lives in engine/web/
# and app/web/; those files replace the desktop's few that load libraries at
# run time, find fonts through fontconfig, rasterise SVG with librsvg or talk
# to a Redis server.
set(MIREFEN_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH "The web libraries' prefix")
foreach(lib SDL2 SDL2_ttf freetype sqlite3)
  if(NOT EXISTS "${MIREFEN_WEB_PREFIX}/lib/lib${lib}.a")
    message(FATAL_ERROR "${MIREFEN_WEB_PREFIX}/lib/lib${lib}.a is missing: scripts/web builds the web libraries")
  endif()
endforeach()

# nlohmann-json is headers only: the system's copy, without the rest of /usr/include.
set(WEB_SYSTEM_HEADERS "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${WEB_SYSTEM_HEADERS}")
file(CREATE_LINK /usr/include/nlohmann "${WEB_SYSTEM_HEADERS}/nlohmann" SYMBOLIC)

add_library(web_libs INTERFACE)
target_include_directories(web_libs SYSTEM INTERFACE "${WEB_SYSTEM_HEADERS}" "${MIREFEN_WEB_PREFIX}/include"
                           "${MIREFEN_WEB_PREFIX}/include/SDL2")
target_link_libraries(web_libs INTERFACE "${MIREFEN_WEB_PREFIX}/lib/libSDL2_ttf.a" "${MIREFEN_WEB_PREFIX}/lib/libfreetype.a"
                      "${MIREFEN_WEB_PREFIX}/lib/libSDL2.a" "${MIREFEN_WEB_PREFIX}/lib/libsqlite3.a")

file(GLOB_RECURSE WEB_ENGINE_SOURCES CONFIGURE_DEPENDS engine/core/*.cpp engine/store/*.cpp engine/services/*.cpp
     engine/sdl/*.cpp engine/web/*.cpp)
# Replaced on the web (see engine/web/) or not part of it (shared boards need a TCP connection).
list(FILTER WEB_ENGINE_SOURCES EXCLUDE REGEX
     "/engine/(services/(Redis[A-Za-z]*|SharedServices|DeadlineSocket|StopSignal)|core/SystemBrowser|sdl/(LocalLibrary|QuietAlsa|TextLibrary|VectorLibrary|FontFinder|SvgPicture|Screenshot))\\.cpp$")
file(GLOB WEB_GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp game/*/*.cpp game/*/*/*.cpp)
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS app/*.cpp app/program/*.cpp app/web/*.cpp)
list(FILTER WEB_APP_SOURCES EXCLUDE REGEX "/app/(main|BoardsChoice|LeaderboardsCommand)\\.cpp$")

# Everything but the page's main loop, which the game and the web benchmarks link.
list(REMOVE_ITEM WEB_APP_SOURCES "${CMAKE_SOURCE_DIR}/app/web/main.cpp")
add_library(mirefen_web STATIC ${WEB_ENGINE_SOURCES} ${WEB_GAME_SOURCES} ${WEB_APP_SOURCES})
target_include_directories(mirefen_web BEFORE PUBLIC "${CMAKE_SOURCE_DIR}/engine/web/include")
target_include_directories(mirefen_web PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(mirefen_web PUBLIC MIREFEN_ASSETS_DIR="/assets")
target_link_libraries(mirefen_web PUBLIC web_libs)
# Exceptions are caught (a bad scene file is a load error, not a crash). This
# clang warns of its own coroutine library (see engine/web/include/coroutine),
# takes a routine that starts its own next round for endless recursion, and
# names the fields that the game's behaviours keep, unused, for their scene files.
target_compile_options(mirefen_web PUBLIC -fexceptions -Wno-deprecated-experimental-coroutine
                       -Wno-infinite-recursion -Wno-unused-private-field)
add_executable(mirefen app/web/main.cpp)
target_link_libraries(mirefen PRIVATE mirefen_web)

# The bundle's files: the game's assets and the fonts, packed into mirefen.data.
set(WEB_FONT_DIR /usr/share/fonts/truetype/quicksand)
set(WEB_FONTS "${CMAKE_BINARY_DIR}/fonts")
file(MAKE_DIRECTORY "${WEB_FONTS}")
foreach(font Quicksand-Regular.ttf Quicksand-Bold.ttf)
  configure_file("${WEB_FONT_DIR}/${font}" "${WEB_FONTS}/${font}" COPYONLY)
endforeach()
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET mirefen APPEND PROPERTY LINK_DEPENDS ${WEB_ASSET_FILES} "${CMAKE_SOURCE_DIR}/engine/web/sdl_helpers.js")
# SDL's Emscripten code needs a few of Emscripten's own helpers (see sdl_helpers.js).
set(WEB_SDL_LINK_OPTIONS "SHELL:--js-library ${CMAKE_SOURCE_DIR}/engine/web/sdl_helpers.js"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=mirefen_sdl_helpers -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0)
target_link_options(mirefen PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  ${WEB_SDL_LINK_OPTIONS}
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${WEB_FONTS}@/fonts")

# The web benchmarks (scripts/web_bench.py builds them; the bundle has neither):
# bare_window, the smallest SDL2 program that opens the game's window, built as
# the game is; and web_pond_feed, the pond's frame step during a feed with a full
# pond, run in the page without drawing.
add_executable(bare_window EXCLUDE_FROM_ALL bench/bare_window.cpp)
target_link_libraries(bare_window PRIVATE web_libs)
target_link_options(bare_window PRIVATE -sENVIRONMENT=web ${WEB_SDL_LINK_OPTIONS})
add_executable(web_pond_feed EXCLUDE_FROM_ALL bench/web_pond_feed.cpp)
target_link_libraries(web_pond_feed PRIVATE mirefen_web)
set_property(TARGET web_pond_feed APPEND PROPERTY LINK_DEPENDS ${WEB_ASSET_FILES})
target_link_options(web_pond_feed PRIVATE -fexceptions -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
                    -sINITIAL_MEMORY=64MB "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
