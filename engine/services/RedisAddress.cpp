#include "engine/services/RedisAddress.h"

#include <charconv>

namespace eng {
namespace {

bool Unescape(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        int value = 0;
        if (i + 2 >= in.size()) return false;
        auto [end, ec] = std::from_chars(in.data() + i + 1, in.data() + i + 3, value, 16);
        if (ec != std::errc() || end != in.data() + i + 3) return false;
        out += char(value);
        i += 2;
    }
    return true;
}

}  // namespace

std::string RedisAddress::Shown() const {
    bool v6 = host.find(':') != std::string::npos;
    return "redis://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<RedisAddress> RedisAddress::Parse(const std::string& url, std::string& error) {
    const std::string scheme = "redis://";
    if (url.rfind(scheme, 0) != 0) {
        error = "a leaderboards address starts with redis://";
        return std::nullopt;
    }
    std::string rest = url.substr(scheme.size());
    if (size_t slash = rest.find('/'); slash != std::string::npos) {
        if (slash + 1 != rest.size()) {
            error = "a leaderboards address has no path: redis://HOST:PORT";
            return std::nullopt;
        }
        rest.resize(slash);
    }
    RedisAddress a;
    if (size_t at = rest.rfind('@'); at != std::string::npos) {
        std::string credentials = rest.substr(0, at);
        rest = rest.substr(at + 1);
        size_t colon = credentials.find(':');
        std::string user = colon == std::string::npos ? "" : credentials.substr(0, colon);
        std::string password = colon == std::string::npos ? credentials : credentials.substr(colon + 1);
        if (!Unescape(user, a.user) || !Unescape(password, a.password)) {
            error = "the password or user of the leaderboards address has a bad %-escape";
            return std::nullopt;
        }
    }
    std::string port;
    if (!rest.empty() && rest.front() == '[') {
        size_t close = rest.find(']');
        if (close == std::string::npos) {
            error = "the leaderboards address has an unclosed [";
            return std::nullopt;
        }
        a.host = rest.substr(1, close - 1);
        std::string after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                error = "the leaderboards address has text after its host";
                return std::nullopt;
            }
            port = after.substr(1);
        }
    } else {
        size_t colon = rest.find(':');
        a.host = rest.substr(0, colon);
        if (colon != std::string::npos) port = rest.substr(colon + 1);
    }
    if (a.host.empty()) {
        error = "the leaderboards address names no host";
        return std::nullopt;
    }
    if (!port.empty()) {
        int value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
            error = "the port of the leaderboards address is not a number from 1 to 65535";
            return std::nullopt;
        }
        a.port = value;
    }
    return a;
}

}  // namespace eng
