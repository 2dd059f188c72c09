#pragma once
// `mirefen progress list | get KEY | set KEY INT | set-text KEY TEXT`:
// shows and edits a save file.
#include <ostream>
#include <string>
#include <vector>

// args are the words after "progress". Returns the exit code: 0 done, 1 the
// save file could not be opened or written (missing, for list and get; in use
// by a running game, for set and set-text), 2 wrong usage (nothing written),
// which includes writing a key of the game with the other kind than its own.
int RunProgressCommand(const std::vector<std::string>& args, const std::string& savePath, std::ostream& out,
                       std::ostream& err);
