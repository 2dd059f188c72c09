#pragma once
// The leaderboard screen: every board with its first entries, best first, and
// the player's own place on it. A tap anywhere or the back key closes it.
//
// What it shows is the game's: a clone of the prefab kPrefab, whose root
// carries this behaviour (with the screen's texts as its fields) and whose
// children it knows by name: Card/Note (a label that shows the note, hidden
// when there is none) and Card/Boards (where the boards are listed, from its
// position down).
#include <string>
#include <vector>

#include "engine/core/Link.h"
#include "engine/services/BoardBook.h"
#include "engine/services/ScreenKit.h"

namespace eng {

class TextLabel;
class World;

struct BoardView {
    std::string title;                // shown above the board
    std::vector<BoardEntry> entries;  // best first
};

class BoardScreen : public ScreenBehaviour {
public:
    static constexpr size_t kRowsShown = 4;  // entries listed per board
    static constexpr const char* kPrefab = "boards";

    // The line under the title: none, or one of the screen's notes below.
    enum class Note { kNone, kFetching, kUnreachable, kOwnBoards };

    // The screen's texts, from the prefab. {place} and {count} in place become
    // the player's place and the number of entries.
    std::string empty;        // a board without entries
    std::string place;        // the player's place on a board
    std::string absent;       // the player has no entry on a board
    std::string fetching;     // note: the shared boards are on their way
    std::string unreachable;  // note: the shared boards cannot be reached, the device's own are shown
    std::string ownBoards;    // note: these boards are only ever the device's own

    // Opens the screen on the world's view. Without the prefab nothing opens
    // (logged) and the result is nullptr.
    static BoardScreen* Open(World& world, const std::vector<BoardView>& boards, const std::string& player, Note note);
    // Shows these boards and note in place of those shown, e.g. when the shared
    // boards come in after the screen opened with this device's own.
    void Show(const std::vector<BoardView>& boards, Note note);

private:
    void Play() override;
    // The place text for this player on a board of these entries, or the absent text.
    std::string PlaceLine(const std::vector<BoardEntry>& entries, const std::string& player) const;
    const std::string& NoteText(Note note) const;
    void AddBoard(Object& list, const BoardView& board, float top) const;

    std::string player_;
    Link<TextLabel> note_;
    ObjectLink list_;    // where the boards go
    ObjectLink shown_;   // the boards now shown
};

}  // namespace eng
