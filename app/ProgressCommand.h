#pragma once
// `mirefen progress list | get KEY | set KEY INT | set-text KEY TEXT`:
// shows and edits a save file.
#include <ostream>
#include <string>
#include <vector>

// args are the words after "progress". Returns the exit code: 0 done, 1 the
// save file could not be opened or written, 2 wrong usage (nothing written).
int RunProgressCommand(const std::vector<std::string>& args, const std::string& savePath, std::ostream& out,
                       std::ostream& err);
