/*
 * Serves sign-in, scores and boards from the device alone, with the book as storage and one fixed
 * player name. Completions are posted to the world's mailbox instead of being called directly.
 */
#include "engine/services/LocalServices.h"

#include "engine/core/World.h"
#include "engine/services/BoardScreen.h"
#include "engine/services/VideoClip.h"

namespace eng {

LocalGameServices::LocalGameServices(World& world, BoardBook& book, std::string player, std::vector<BoardTitle> boards)
    : world_(world), book_(book), player_(std::move(player)), boards_(std::move(boards)) {}

void LocalGameServices::Complete(const Done& done, bool success) {
    if (done) world_.mailbox().Post([done, success] { done(success); });
}

void LocalGameServices::SignIn(Done done) {
    // The flag changes when the message runs, so a score reported right after SignIn, before that,
    // is still refused. The wrapper is there because the message uses this object.
    world_.mailbox().Post(WhileAlive([this, done = std::move(done)] {
        signedIn_ = true;
        if (done) done(true);
    }));
}

void LocalGameServices::ReportScore(int64_t value, const std::string& board, Done done) {
    std::string error;
    // Before sign-in nothing is written or logged, and done hears false.
    bool kept = signedIn_ && book_.Keep(board, player_, value, error);
    if (!error.empty()) world_.log().Write(error);
    Complete(done, kept);
}

std::vector<BoardView> LocalGameServices::LocalBoards() const {
    std::vector<BoardView> views;
    for (const BoardTitle& board : boards_) views.push_back({board.title, book_.Entries(board.id)});
    return views;
}

void LocalGameServices::ShowLeaderboards() {
    if (world_.modal() != nullptr) return;
    BoardScreen::Open(world_, LocalBoards(), player_, screenNote);
}

void LocalVideo::Show(Done done) {
    // A refused video still reports Failed, so the caller is not left waiting.
    if (!Ready() || world_.modal() != nullptr) {
        if (done) world_.mailbox().Post([done = std::move(done)] { done(VideoResult::Failed); });
        return;
    }
    VideoClip::Open(world_, mode_ == VideoMode::Fail, std::move(done));
}

}  // namespace eng
