#include "engine/services/SharedServices.h"

#include "engine/core/World.h"
#include "engine/services/BoardScreen.h"

namespace eng {

SharedGameServices::SharedGameServices(World& world, BoardBook& book, std::string player,
                                       std::vector<BoardTitle> boards, RedisAddress address)
    : LocalGameServices(world, book, std::move(player), std::move(boards)) {
    RedisCourier::Events events;
    events.delivered = WhileAlive([this](const HeldReport& report) { Delivered(report); });
    events.note = WhileAlive([this](const std::string& message) { world_.log().Write(message); });
    courier_ = std::make_unique<RedisCourier>(std::move(address), world.mailbox(), std::move(events));
    for (const HeldReport& held : book_.Held()) courier_->Send(held);
}

void SharedGameServices::ReportScore(int64_t value, const std::string& board, Done done) {
    if (!signedIn_) return Complete(done, false);
    std::string error;
    HeldReport report{board, player_, value};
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
    if (fetching_ || world_.modal() != nullptr) return;
    fetching_ = true;
    std::vector<std::string> ids;
    for (const BoardTitle& b : boards_) ids.push_back(b.id);
    courier_->Fetch(ids, WhileAlive([this](bool ok, std::vector<std::vector<BoardEntry>> fetched) {
        fetching_ = false;
        if (world_.modal() != nullptr) return;
        if (!ok) {
            BoardScreen::Open(world_, LocalBoards(), player_, "The shared boards cannot be reached: your own bests");
            return;
        }
        std::vector<BoardView> views;
        for (size_t i = 0; i < boards_.size(); ++i) views.push_back({boards_[i].title, std::move(fetched[i])});
        BoardScreen::Open(world_, views, player_, "");
    }));
}

}  // namespace eng
