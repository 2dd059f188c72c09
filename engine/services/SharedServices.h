#pragma once
// Boards shared by a group of players on a Redis server. The player, the
// sign-in and this device's own bests are those of the local services; every
// report is also held in the save's outbox and carried to the server by a
// courier thread, and leaves the outbox only once the server has it. Reports
// held from an earlier launch go out first.
//
// The boards screen opens at once with this device's own bests, saying the
// shared boards are on their way, and shows the server's when they come; while
// the server cannot be reached it keeps this device's own and says so.
#include <memory>

#include "engine/core/Link.h"
#include "engine/services/BoardScreen.h"
#include "engine/services/LocalServices.h"
#include "engine/services/RedisAddress.h"
#include "engine/services/RedisCourier.h"

namespace eng {

class SharedGameServices : public LocalGameServices {
public:
    // timeoutSeconds bounds each call to the server.
    SharedGameServices(World& world, BoardBook& book, std::string player, std::vector<BoardTitle> boards,
                       RedisAddress address, double timeoutSeconds = RedisCourier::kTimeoutSeconds);

    void ReportScore(int64_t value, const std::string& board, Done done) override;
    void ShowLeaderboards() override;

    RedisCourier& courier() { return *courier_; }

private:
    void Delivered(const HeldReport& report);
    void Fetched(bool ok, std::vector<std::vector<BoardEntry>> fetched);
    bool fetching_ = false;
    Link<BoardScreen> screen_;  // the boards screen the fetch on its way fills
    std::unique_ptr<RedisCourier> courier_;  // last: its thread stops before the rest goes
};

}  // namespace eng
