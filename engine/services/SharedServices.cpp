/*
 * A score goes from ReportScore into the book's outbox and on to the courier, whose delivered
 * event comes back through Delivered so that the book can strike it off. Opening the boards takes
 * a second path: ShowLeaderboards shows the local boards and asks the courier for the shared ones,
 * and Fetched puts the answer on whatever screen is open by then. fetching_ ties the two together
 * and keeps a single fetch under way.
 */
#include "engine/services/SharedServices.h"

#include "engine/core/World.h"

namespace eng {

SharedGameServices::SharedGameServices(World& world, BoardBook& book, std::string player,
                                       std::vector<BoardTitle> boards, RedisAddress address, double timeoutSeconds)
    : LocalGameServices(world, book, std::move(player), std::move(boards)) {
    RedisCourier::Events events;
    events.delivered = WhileAlive([this](const HeldReport& report) { Delivered(report); });
    events.note = WhileAlive([this](const std::string& message) { world_.log().Write(message); });
    courier_ = std::make_unique<RedisCourier>(std::move(address), world.mailbox(), std::move(events), timeoutSeconds);
    for (const HeldReport& held : book_.Held()) courier_->Send(held);
}

void SharedGameServices::ReportScore(int64_t value, const std::string& board, Done done) {
    if (!signedIn_) return Complete(done, false);
    std::string error;
    HeldReport report{board, player_, value};
    // done hears whether the book kept the report, not whether the server has it; a report that
    // could not be kept is still sent.
    bool kept = book_.KeepAndHold(report, error);
    if (!error.empty()) world_.log().Write(error);
    courier_->Send(report);
    Complete(done, kept);
}

void SharedGameServices::Delivered(const HeldReport& report) {
    std::string error;
    if (!book_.Delivered(report, error)) world_.log().Write(error);
}

void SharedGameServices::ShowLeaderboards() {
    if (world_.modal() != nullptr) return;
    screen_ = BoardScreen::Open(world_, LocalBoards(), player_, BoardScreen::Note::kFetching);
    if (!screen_ || fetching_) return;  // the fetch on its way fills this screen
    fetching_ = true;
    std::vector<std::string> ids;
    for (const BoardTitle& b : boards_) ids.push_back(b.id);
    courier_->Fetch(ids, WhileAlive([this](bool ok, std::vector<std::vector<BoardEntry>> fetched) {
        Fetched(ok, std::move(fetched));
    }));
}

void SharedGameServices::Fetched(bool ok, std::vector<std::vector<BoardEntry>> fetched) {
    // Cleared before the screen check, so that a fetch whose screen was closed does not stop the
    // next opening from fetching.
    fetching_ = false;
    BoardScreen* screen = screen_.get();
    if (screen == nullptr) return;  // closed meanwhile
    if (!ok) return screen->Show(LocalBoards(), BoardScreen::Note::kUnreachable);
    std::vector<BoardView> views;
    // The ids went out in the order of boards_, so the same index pairs a title with its entries.
    for (size_t i = 0; i < boards_.size(); ++i) views.push_back({boards_[i].title, std::move(fetched[i])});
    screen->Show(views, BoardScreen::Note::kNone);
}

}  // namespace eng
