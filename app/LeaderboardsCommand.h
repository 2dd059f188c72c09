#pragma once
// `mirefen leaderboards [--save PATH] [--leaderboards URL]`: every board, best
// first, one entry a line as BOARD<TAB>PLAYER<TAB>VALUE. Without an address it
// reads the boards kept in the save and changes nothing in it.
#include <ostream>
#include <string>

#include "app/CommandLine.h"

int RunLeaderboardsCommand(const Options& options, const std::string& savePath, std::ostream& out, std::ostream& err);
