#include "app/Services.h"

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/services/LocalServices.h"
#include "engine/services/PlayerProfile.h"
#include "engine/services/SharedServices.h"
#include "game/shell/LeaderboardIds.h"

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

bool StartServices(const Options& options, const std::string& savePath, eng::World& world, ServiceSet& out,
                   std::string& error) {
    std::optional<eng::RedisAddress> shared;
    if (!SharedBoardsAddress(options, shared, error)) return false;
    out.book = eng::BoardBook::Open(savePath, error);
    if (!out.book) return false;
    std::string player = eng::LocalPlayerName();
    if (shared)
        out.game = std::make_unique<eng::SharedGameServices>(world, *out.book, player, game::LeaderboardIds::Boards(),
                                                             *shared);
    else
        out.game = std::make_unique<eng::LocalGameServices>(world, *out.book, player, game::LeaderboardIds::Boards());
    eng::VideoMode mode = options.video == "unready" ? eng::VideoMode::Unready
                          : options.video == "fail"  ? eng::VideoMode::Fail
                                                     : eng::VideoMode::Ready;
    out.video = std::make_unique<eng::LocalVideo>(world, mode);
    world.gameServices = out.game.get();
    world.rewardedVideo = out.video.get();
    return true;
}
