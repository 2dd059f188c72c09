#pragma once
// Which game services and rewarded video the game gets: the local boards in the
// save, or shared boards on a Redis server (--leaderboards, else the
// MIREFEN_LEADERBOARDS variable), and the video that --video asks for.
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/services/BoardBook.h"
#include "engine/services/GameServices.h"
#include "engine/services/RedisAddress.h"

namespace eng {
class World;
}

// The services hold the book, so it goes after them.
struct ServiceSet {
    std::unique_ptr<eng::BoardBook> book;
    std::unique_ptr<eng::GameServices> game;
    std::unique_ptr<eng::RewardedVideo> video;

    ServiceSet() = default;
    ServiceSet(const ServiceSet&) = delete;
    ServiceSet& operator=(const ServiceSet&) = delete;
    ~ServiceSet() { Close(); }
    // Destroys the services, then the book. Shared boards stop at once: what
    // the server has not confirmed stays in the save's outbox.
    void Close() {
        game.reset();
        video.reset();
        book.reset();
    }
};

// The shared-boards address asked for, if any; false with a message (never the
// address itself, which may hold a password) when it cannot be read.
bool SharedBoardsAddress(const Options& options, std::optional<eng::RedisAddress>& address, std::string& error);

// The game services: shared boards at `shared` when set and the platform has
// them, else the local boards in `book`. (app/BoardsChoice.cpp; the web's in app/web/.)
std::unique_ptr<eng::GameServices> MakeGameServices(eng::World& world, eng::BoardBook& book, const std::string& player,
                                                    const std::optional<eng::RedisAddress>& shared);

// Builds the services and hands them to the world. The set must be destroyed
// before the world.
bool StartServices(const Options& options, const std::string& savePath, eng::World& world, ServiceSet& out,
                   std::string& error);
