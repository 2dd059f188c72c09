#include "engine/services/RedisClient.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

struct RedisClient::Reply {
    redisReply* raw = nullptr;
    ~Reply() {
        if (raw != nullptr) freeReplyObject(raw);
    }
};

RedisClient::RedisClient() = default;
RedisClient::~RedisClient() { Close(); }

void RedisClient::Close() {
    if (context_ != nullptr) redisFree(context_);
    context_ = nullptr;
}

bool RedisClient::Connect(const RedisAddress& address, double timeoutSeconds, std::string& error) {
    Close();
    shown_ = address.Shown();
    timeval timeout{};
    timeout.tv_sec = long(timeoutSeconds);
    timeout.tv_usec = long((timeoutSeconds - double(timeout.tv_sec)) * 1e6);
    redisContext* c = redisConnectWithTimeout(address.host.c_str(), address.port, timeout);
    if (c == nullptr || c->err != 0) {
        error = "cannot reach the shared boards at " + shown_ + (c != nullptr ? ": " + std::string(c->errstr) : "");
        if (c != nullptr) redisFree(c);
        return false;
    }
    if (redisSetTimeout(c, timeout) != REDIS_OK) {
        error = "cannot set a timeout on the connection to " + shown_;
        redisFree(c);
        return false;
    }
    context_ = c;
    if (address.password.empty()) return true;
    std::vector<std::string> auth{"AUTH"};
    if (!address.user.empty()) auth.push_back(address.user);
    auth.push_back(address.password);
    std::string why;
    auto reply = Command(auth, why);
    if (!reply) {
        error = "the shared boards at " + shown_ + " refused the password: " + why;
        Close();
        return false;
    }
    return true;
}

std::unique_ptr<RedisClient::Reply> RedisClient::Command(const std::vector<std::string>& words, std::string& error) {
    if (context_ == nullptr) {
        error = "not connected to " + shown_;
        return nullptr;
    }
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& w : words) {
        argv.push_back(w.data());
        lengths.push_back(w.size());
    }
    auto reply = std::make_unique<Reply>();
    reply->raw = static_cast<redisReply*>(redisCommandArgv(context_, int(argv.size()), argv.data(), lengths.data()));
    if (reply->raw == nullptr) {
        error = "lost the connection to " + shown_ + ": " + context_->errstr;
        Close();
        return nullptr;
    }
    if (reply->raw->type == REDIS_REPLY_ERROR) {
        error = std::string(reply->raw->str, reply->raw->len);
        return nullptr;
    }
    return reply;
}

bool RedisClient::KeepBest(const std::string& board, const std::string& player, int64_t value, std::string& error) {
    return Command({"ZADD", KeyOf(board), "GT", std::to_string(value), player}, error) != nullptr;
}

bool RedisClient::Entries(const std::string& board, std::vector<BoardEntry>& out, std::string& error) {
    out.clear();
    auto reply = Command({"ZREVRANGE", KeyOf(board), "0", "-1", "WITHSCORES"}, error);
    if (!reply) return false;
    const redisReply* r = reply->raw;
    if (r->type != REDIS_REPLY_ARRAY || r->elements % 2 != 0) {
        error = "the shared boards at " + shown_ + " sent a reply of another shape";
        return false;
    }
    for (size_t i = 0; i + 1 < r->elements; i += 2) {
        const redisReply* member = r->element[i];
        const redisReply* score = r->element[i + 1];
        if (member->type != REDIS_REPLY_STRING) continue;
        double v = 0.0;
        if (score->type == REDIS_REPLY_STRING) v = std::strtod(std::string(score->str, score->len).c_str(), nullptr);
        if (!std::isfinite(v)) continue;  // someone else's entry; a board holds whole numbers
        v = std::clamp(v, -9.0e18, 9.0e18);
        out.push_back({std::string(member->str, member->len), int64_t(std::llround(v))});
    }
    std::stable_sort(out.begin(), out.end(), [](const BoardEntry& a, const BoardEntry& b) {
        return a.value != b.value ? a.value > b.value : a.player < b.player;
    });
    return true;
}

}  // namespace eng
