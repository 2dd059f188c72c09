#pragma once
// The kind (integer or text) the game uses each saved key with. The store
// reads a cell of the other kind soundly and reports it; the progress command
// refuses to write a known key with the other kind.
#include <optional>
#include <string_view>

#include "engine/core/Store.h"

namespace game {

// The kind of a key of the game, or nothing for a key the game does not use.
std::optional<eng::ValueKind> KindOfKey(std::string_view key);

}  // namespace game
