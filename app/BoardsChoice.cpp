// The desktop's boards: shared ones on a Redis server when an address is
// given, else the local ones in the save.
#include <cstdlib>

#include "app/Services.h"
#include "engine/services/LocalServices.h"
#include "engine/services/SharedServices.h"
#include "game/shell/LeaderboardIds.h"

// Settles where the boards live in two steps: the first turns the option, or failing that the
// environment variable, into a parsed address, and the second builds the matching services from
// it. Finding no address in either place counts as success and leaves `address` as it came, so a
// false return means only that a given address did not parse. The message then opens with the
// place the address came from.
bool SharedBoardsAddress(const Options& options, std::optional<eng::RedisAddress>& address, std::string& error) {
    std::string url = options.leaderboardsUrl;
    const char* source = "--leaderboards";
    if (url.empty()) {
        const char* env = std::getenv("MIREFEN_LEADERBOARDS");
        if (env == nullptr || *env == '\0') return true;
        url = env;
        source = "MIREFEN_LEADERBOARDS";
    }
    std::string why;
    address = eng::RedisAddress::Parse(url, why);
    if (!address) error = std::string(source) + ": " + why;
    return address.has_value();
}

std::unique_ptr<eng::GameServices> MakeGameServices(eng::World& world, eng::BoardBook& book, const std::string& player,
                                                    const std::optional<eng::RedisAddress>& shared) {
    if (shared)
        return std::make_unique<eng::SharedGameServices>(world, book, player, game::LeaderboardIds::Boards(), *shared);
    return std::make_unique<eng::LocalGameServices>(world, book, player, game::LeaderboardIds::Boards());
}
