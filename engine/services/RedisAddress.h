#pragma once
// A shared-boards address: redis://HOST[:PORT], with an optional password
// (redis://:PASSWORD@HOST:PORT) or user and password (redis://USER:PASSWORD@HOST:PORT),
// percent-escapes allowed in both. The port defaults to 6379. The password is
// used to sign in to the server and never shown: Shown() leaves it out, and
// parse errors never repeat the address.
#include <optional>
#include <string>

namespace eng {

struct RedisAddress {
    std::string host;
    int port = 6379;
    std::string user;
    std::string password;

    // "redis://HOST:PORT", for messages.
    std::string Shown() const;
    static std::optional<RedisAddress> Parse(const std::string& url, std::string& error);
};

}  // namespace eng
