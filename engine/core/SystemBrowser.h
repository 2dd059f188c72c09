#pragma once
// Opens a web address in the system's browser: xdg-open on the desktop
// (SystemBrowser.cpp), a new tab on the web (engine/web/SystemBrowser.cpp).
#include <string>

namespace eng {

// url: an http or https address (the caller checks). False when it could not be handed over.
bool OpenInSystemBrowser(const std::string& url);

}  // namespace eng
