#pragma once
// Boards shared by a group of players on a Redis server. The player, the
// sign-in and this device's own bests are those of the local services; every
// report is also held in the save's outbox and carried to the server by a
// courier thread, and leaves the outbox only once the server has it. Reports
// held from an earlier launch go out first.
#include <memory>

#include "engine/services/LocalServices.h"
#include "engine/services/RedisAddress.h"
#include "engine/services/RedisCourier.h"

namespace eng {

class SharedGameServices : public LocalGameServices {
public:
    SharedGameServices(World& world, BoardBook& book, std::string player, std::vector<BoardTitle> boards,
                       RedisAddress address);

    void ReportScore(int64_t value, const std::string& board, Done done) override;
    // Shows the server's boards; while it cannot be reached, this device's own.
    void ShowLeaderboards() override;

    RedisCourier& courier() { return *courier_; }

private:
    void Delivered(const HeldReport& report);
    bool fetching_ = false;
    std::unique_ptr<RedisCourier> courier_;  // last: its thread stops before the rest goes
};

}  // namespace eng
