/*
 * Fills a prefab screen with leaderboard labels made at run time. Open finds the prefab's parts,
 * links them to the behaviour and calls Show, which builds one block of labels per board under a
 * single new object. A later Show replaces the whole listing by removing that object. Places are
 * taken from positions in the entries, so these must arrive sorted best first.
 */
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
// Must exceed the height of a full block: with four rows the place line lies 0.48 + 4 * 0.34 +
// 0.04 = 1.88 below the title. Six rows would need 2.56 and run into the next board.
constexpr float kBlockHeight = 2.4f;  // units from one board's title to the next
constexpr float kRowHeight = 0.34f;

// Names longer than this are cut so a row fits the card.
std::string Shortened(const std::string& name) {
    // Counted in bytes, not letters, so a name with multi-byte letters reaches the limit sooner.
    // The cut asks for 13 to leave room for the ellipsis.
    constexpr size_t kMax = 14;
    return name.size() <= kMax ? name : CutAtLetter(name, kMax - 1) + "…";
}

TextLabel& AddLabel(Object& parent, const std::string& name, Vec2 at, const std::string& text, float fontSize,
                    Color color) {
    Object& o = parent.world().CreateObject(name, &parent);
    o.SetLocalPosition(at);
    TextLabel& label = o.Add<TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

void ReplaceAll(std::string& text, const std::string& key, const std::string& value) {
    // The search resumes after the inserted value, so a value that contains the key is not
    // expanded again and the loop ends. The key must not be empty.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

}  // namespace

// top is the title's height within list, and y moves down from it; after the rows, y is the first
// free line, where the empty text or the place line goes.
void BoardScreen::AddBoard(Object& list, const BoardView& board, float top) const {
    AddLabel(list, "Board", {0.0f, top}, board.title, 40.0f, kInk);
    float y = top - 0.48f;
    for (size_t i = 0; i < board.entries.size() && i < kRowsShown; ++i, y -= kRowHeight) {
        const BoardEntry& e = board.entries[i];
        Color color = e.player == player_ ? kMine : kSoft;
        TextLabel& name = AddLabel(list, "Name", {-2.0f, y}, std::to_string(i + 1) + ".  " + Shortened(e.player), 28.0f, color);
        name.align = "left";
        name.bold = false;
        TextLabel& value = AddLabel(list, "Value", {2.0f, y}, std::to_string(e.value), 28.0f, color);
        value.align = "right";
    }
    if (board.entries.empty()) {
        AddLabel(list, "Empty", {0.0f, y}, empty, 26.0f, kSoft).bold = false;
        y -= kRowHeight;
    }
    // Uses all the entries, not just the rows listed, so a player in ninth place still sees it.
    AddLabel(list, "Place", {0.0f, y - 0.04f}, PlaceLine(board.entries, player_), 26.0f, kMine);
}

// The place is the index plus one: second of three entries gives 2 and 3. Players with equal
// values still get different places.
std::string BoardScreen::PlaceLine(const std::vector<BoardEntry>& entries, const std::string& player) const {
    auto mine = std::find_if(entries.begin(), entries.end(), [&](const BoardEntry& e) { return e.player == player; });
    if (mine == entries.end()) return absent;
    std::string line = place;
    ReplaceAll(line, "{place}", std::to_string(mine - entries.begin() + 1));
    ReplaceAll(line, "{count}", std::to_string(entries.size()));
    return line;
}

BoardScreen* BoardScreen::Open(World& world, const std::vector<BoardView>& boards, const std::string& player,
                               Note note) {
    RegisterScreenTypes();
    Object* screen = OpenScreenFromPrefab(world, kPrefab);
    BoardScreen* view = screen != nullptr ? screen->Get<BoardScreen>() : nullptr;
    Object* list = screen != nullptr ? screen->Find("Card/Boards") : nullptr;
    if (view == nullptr || list == nullptr) {
        world.log().Write(std::string("boards: the content has no prefab \"") + kPrefab +
                          "\" with a BoardScreen and Card/Boards");
        // The prefab may have opened without the parts needed, and would otherwise stay on screen.
        if (screen != nullptr) CloseScreen(*screen);
        return nullptr;
    }
    // Show reads the player and the list, so both are set before it is called.
    view->player_ = player;
    view->list_ = list;
    // The note label is optional: without it the link stays empty and Show skips the note.
    if (Object* line = screen->Find("Card/Note")) view->note_ = line->Get<TextLabel>();
    view->Show(boards, note);
    return view;
}

const std::string& BoardScreen::NoteText(Note note) const {
    // Static because the result is a reference and must outlive the call.
    static const std::string none;
    switch (note) {
        case Note::kFetching: return fetching;
        case Note::kUnreachable: return unreachable;
        case Note::kOwnBoards: return ownBoards;
        case Note::kNone: break;
    }
    return none;
}

void BoardScreen::Show(const std::vector<BoardView>& boards, Note note) {
    if (TextLabel* line = note_.get()) {
        line->text = NoteText(note);
        // Goes by the text, so a note whose text the prefab leaves empty is hidden as well.
        line->object().SetActive(!line->text.empty());
    }
    if (Object* shown = shown_.get()) world().Remove(*shown);
    Object* list = list_.get();
    if (list == nullptr) return;
    Object& boardsNow = world().CreateObject("Shown", list);
    shown_ = &boardsNow;
    float top = 0.0f;
    for (const BoardView& board : boards) {
        AddBoard(boardsNow, board, top);
        top -= kBlockHeight;
    }
}

void BoardScreen::Play() {
    if (input().tap() || input().back()) CloseScreen(object());
}

}  // namespace eng
