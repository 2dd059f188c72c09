#pragma once
// The leaderboard screen: every board with its first entries, best first, and
// the player's own place on it. A tap anywhere or the back key closes it.
#include <string>
#include <vector>

#include "engine/core/Link.h"
#include "engine/services/BoardBook.h"
#include "engine/services/ScreenKit.h"

namespace eng {

class World;

struct BoardView {
    std::string title;                // shown above the board
    std::vector<BoardEntry> entries;  // best first
};

class BoardScreen : public ScreenBehaviour {
public:
    static constexpr size_t kRowsShown = 4;  // entries listed per board

    // note, when not empty, is a line under the title (e.g. the shared boards
    // could not be reached and these are this device's own).
    static BoardScreen& Open(World& world, const std::vector<BoardView>& boards, const std::string& player,
                             const std::string& note);
    // Shows these boards and note in place of those shown, e.g. when the shared
    // boards come in after the screen opened with this device's own.
    void Show(const std::vector<BoardView>& boards, const std::string& note);

    // "Your place: 2 of 7", or that the player has no entry yet.
    static std::string PlaceLine(const std::vector<BoardEntry>& entries, const std::string& player);

private:
    void Play() override;
    std::string player_;
    ObjectLink card_;  // the card with the boards now shown
};

}  // namespace eng
