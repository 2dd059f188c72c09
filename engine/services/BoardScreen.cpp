#include "engine/services/BoardScreen.h"

#include <algorithm>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/services/PlayerProfile.h"

namespace eng {
namespace {

constexpr Color kInk{0.12f, 0.36f, 0.36f, 1.0f};
constexpr Color kSoft{0.23f, 0.44f, 0.44f, 1.0f};
constexpr Color kMine{0.55f, 0.35f, 0.0f, 1.0f};
constexpr float kBlockHeight = 2.4f;  // units from one board's title to the next
constexpr float kRowHeight = 0.34f;

// Names longer than this are cut so a row fits the card.
std::string Shortened(const std::string& name) {
    constexpr size_t kMax = 14;
    return name.size() <= kMax ? name : CutAtLetter(name, kMax - 1) + "…";
}

void AddBoard(Object& card, const BoardView& board, const std::string& player, float top) {
    AddLabel(card, "Board", {0.0f, top}, board.title, 40.0f, kInk);
    float y = top - 0.48f;
    for (size_t i = 0; i < board.entries.size() && i < BoardScreen::kRowsShown; ++i, y -= kRowHeight) {
        const BoardEntry& e = board.entries[i];
        Color color = e.player == player ? kMine : kSoft;
        TextLabel& name = AddLabel(card, "Name", {-2.0f, y}, std::to_string(i + 1) + ".  " + Shortened(e.player), 28.0f, color);
        name.align = "left";
        name.bold = false;
        TextLabel& value = AddLabel(card, "Value", {2.0f, y}, std::to_string(e.value), 28.0f, color);
        value.align = "right";
    }
    if (board.entries.empty()) {
        AddLabel(card, "Empty", {0.0f, y}, "No entries yet", 26.0f, kSoft).bold = false;
        y -= kRowHeight;
    }
    AddLabel(card, "Place", {0.0f, y - 0.04f}, BoardScreen::PlaceLine(board.entries, player), 26.0f, kMine);
}

}  // namespace

std::string BoardScreen::PlaceLine(const std::vector<BoardEntry>& entries, const std::string& player) {
    auto mine = std::find_if(entries.begin(), entries.end(), [&](const BoardEntry& e) { return e.player == player; });
    if (mine == entries.end()) return "You are not on this board yet";
    return "Your place: " + std::to_string(mine - entries.begin() + 1) + " of " + std::to_string(entries.size());
}

BoardScreen& BoardScreen::Open(World& world, const std::vector<BoardView>& boards, const std::string& player,
                               const std::string& note) {
    RegisterScreenTypes();
    Object& screen = OpenScreen(world, "Leaderboards", {0.0f, 0.0f, 0.0f, 0.6f});
    BoardScreen& view = screen.Add<BoardScreen>();
    view.player_ = player;
    view.Show(boards, note);
    return view;
}

void BoardScreen::Show(const std::vector<BoardView>& boards, const std::string& note) {
    if (Object* shown = card_.get()) world().Remove(*shown);
    // The card's labels sit beside its stretched picture, not below it, so they keep their size.
    Object& card = world().CreateObject("Card", &object());
    card_ = &card;
    AddPicture(card, "Panel", {}, "panel", {1.12f, 1.5f});
    // The title and the note sit in the card's top band; the boards below it.
    AddLabel(card, "Title", {0.0f, 3.8f}, "Leaderboards", 54.0f, kInk);
    if (!note.empty()) AddLabel(card, "Note", {0.0f, 3.25f}, note, 22.0f, kSoft).bold = false;
    float top = 2.45f;
    for (const BoardView& board : boards) {
        AddBoard(card, board, player_, top);
        top -= kBlockHeight;
    }
    AddLabel(card, "Close", {0.0f, -4.75f}, "Tap to close", 24.0f, {1, 1, 1, 0.85f}).bold = false;
}

void BoardScreen::Play() {
    if (input().tap() || input().back()) CloseScreen(object());
}

}  // namespace eng
