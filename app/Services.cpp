/*
 * Builds the board book, the game services on top of it and the rewarded video, in that order, and
 * stops with false when the address or the book fails.
 */
#include "app/Services.h"

#include "engine/core/World.h"
#include "engine/services/LocalServices.h"
#include "engine/services/PlayerProfile.h"

bool StartServices(const Options& options, const std::string& savePath, eng::World& world, ServiceSet& out,
                   std::string& error) {
    std::optional<eng::RedisAddress> shared;
    if (!SharedBoardsAddress(options, shared, error)) return false;
    out.book = eng::BoardBook::Open(savePath, error);
    if (!out.book) return false;
    out.game = MakeGameServices(world, *out.book, eng::LocalPlayerName(), shared);
    // Any word other than "unready" and "fail" gives Ready.
    eng::VideoMode mode = options.video == "unready" ? eng::VideoMode::Unready
                          : options.video == "fail"  ? eng::VideoMode::Fail
                                                     : eng::VideoMode::Ready;
    out.video = std::make_unique<eng::LocalVideo>(world, mode);
    // The world gets plain pointers; `out` stays the owner.
    world.gameServices = out.game.get();
    world.rewardedVideo = out.video.get();
    return true;
}
