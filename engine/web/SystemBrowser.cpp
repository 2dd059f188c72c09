// On the web an address opens in a new tab, without access back to the game's page.
#include "engine/core/SystemBrowser.h"

#include <emscripten.h>

namespace {

EM_JS(int, mirefen_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
});

}  // namespace

namespace eng {

bool OpenInSystemBrowser(const std::string& url) { return mirefen_open_tab(url.c_str()) != 0; }

}  // namespace eng
