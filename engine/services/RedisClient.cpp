#include "engine/services/RedisClient.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {

struct RedisClient::Reply {
    redisReply* raw = nullptr;
    ~Reply() {
        if (raw != nullptr) freeReplyObject(raw);
    }
};

namespace {

std::string Seconds(std::chrono::milliseconds ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", double(ms.count()) / 1000.0);
    return text;
}

}  // namespace

RedisClient::RedisClient(const StopSignal* stop) : socket_(stop) {}
RedisClient::~RedisClient() { Close(); }

void RedisClient::Close() {
    socket_.Close();
    if (reader_ != nullptr) redisReaderFree(reader_);
    reader_ = nullptr;
}

bool RedisClient::NeverPasses(const std::string& errorReply) {
    std::string code = errorReply.substr(0, errorReply.find(' '));
    if (code == "WRONGTYPE" || code == "NOPERM") return true;
    return code == "ERR" && errorReply.find("max number of clients") == std::string::npos;
}

bool RedisClient::Connect(const RedisAddress& address, double timeoutSeconds, std::string& error) {
    Close();
    shown_ = address.Shown();
    timeout_ = std::chrono::milliseconds(std::llround(timeoutSeconds * 1000.0));
    std::string why;
    auto outcome = socket_.Connect(address.host, address.port, DeadlineSocket::Clock::now() + timeout_, why);
    if (outcome != DeadlineSocket::Outcome::kDone) {
        trouble_ = outcome == DeadlineSocket::Outcome::kStopped ? Trouble::kStopped : Trouble::kNoAnswer;
        error = "cannot reach the shared boards at " + shown_ + ": " + why;
        return false;
    }
    reader_ = redisReaderCreate();
    if (address.password.empty()) return true;
    std::vector<std::string> auth{"AUTH"};
    if (!address.user.empty()) auth.push_back(address.user);
    auth.push_back(address.password);
    auto reply = Command(auth, REDIS_REPLY_STATUS, why);
    if (!reply || std::string(reply->raw->str, reply->raw->len) != "OK") {
        if (trouble_ != Trouble::kStopped) trouble_ = Trouble::kNoAnswer;
        error = "the shared boards at " + shown_ + " refused the password: " + (reply ? "not OK" : why);
        Close();
        return false;
    }
    return true;
}

std::unique_ptr<RedisClient::Reply> RedisClient::Lost(DeadlineSocket::Outcome outcome, const std::string& why,
                                                      std::string& error) {
    Close();
    switch (outcome) {
        case DeadlineSocket::Outcome::kStopped:
            trouble_ = Trouble::kStopped;
            error = "stopped";
            break;
        case DeadlineSocket::Outcome::kTimedOut:
            trouble_ = Trouble::kNoAnswer;
            error = "the shared boards at " + shown_ + " did not answer within " + Seconds(timeout_);
            break;
        case DeadlineSocket::Outcome::kClosed:
            trouble_ = Trouble::kDropped;
            error = "lost the connection to " + shown_ + ": " + why;
            break;
        default:
            trouble_ = Trouble::kNoAnswer;
            error = "lost the connection to " + shown_ + ": " + why;
            break;
    }
    return nullptr;
}

std::unique_ptr<RedisClient::Reply> RedisClient::Broken(const std::string& what, std::string& error) {
    Close();
    trouble_ = Trouble::kNoAnswer;
    error = "the shared boards at " + shown_ + " sent " + what;
    return nullptr;
}

std::unique_ptr<RedisClient::Reply> RedisClient::ReadReply(DeadlineSocket::Clock::time_point deadline,
                                                           std::string& error) {
    auto reply = std::make_unique<Reply>();
    size_t taken = 0;
    while (true) {
        void* raw = nullptr;
        if (redisReaderGetReply(reader_, &raw) != REDIS_OK) return Broken("something that is not a reply", error);
        if (raw != nullptr) {
            reply->raw = static_cast<redisReply*>(raw);
            return reply;
        }
        char buffer[16384];
        size_t got = 0;
        std::string why;
        if (auto outcome = socket_.Receive(buffer, sizeof buffer, got, deadline, why);
            outcome != DeadlineSocket::Outcome::kDone)
            return Lost(outcome, why, error);
        taken += got;
        if (taken > kMaxReplyBytes) return Broken("a reply larger than 1 MiB", error);
        redisReaderFeed(reader_, buffer, got);
    }
}

std::unique_ptr<RedisClient::Reply> RedisClient::Command(const std::vector<std::string>& words, int expected,
                                                         std::string& error) {
    trouble_ = Trouble::kNone;
    if (!socket_.open()) {
        trouble_ = Trouble::kNoAnswer;
        error = "not connected to " + shown_;
        return nullptr;
    }
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& w : words) {
        argv.push_back(w.data());
        lengths.push_back(w.size());
    }
    char* formatted = nullptr;
    int length = redisFormatCommandArgv(&formatted, int(argv.size()), argv.data(), lengths.data());
    if (length < 0) {
        trouble_ = Trouble::kNoAnswer;
        error = "cannot write a command for " + shown_;
        return nullptr;
    }
    auto deadline = DeadlineSocket::Clock::now() + timeout_;
    std::string why;
    auto sent = socket_.Send(std::string_view(formatted, size_t(length)), deadline, why);
    redisFreeCommand(formatted);
    if (sent != DeadlineSocket::Outcome::kDone) return Lost(sent, why, error);
    auto reply = ReadReply(deadline, error);
    if (!reply) return nullptr;
    if (reply->raw->type == REDIS_REPLY_ERROR) {
        error = std::string(reply->raw->str, reply->raw->len);
        trouble_ = NeverPasses(error) ? Trouble::kRefused : Trouble::kBusy;
        return nullptr;
    }
    if (reply->raw->type != expected) return Broken("a reply of another kind", error);
    return reply;
}

bool RedisClient::KeepBest(const std::string& board, const std::string& player, int64_t value, std::string& error) {
    return Command({"ZADD", KeyOf(board), "GT", std::to_string(value), player}, REDIS_REPLY_INTEGER, error) != nullptr;
}

bool RedisClient::Entries(const std::string& board, std::vector<BoardEntry>& out, std::string& error) {
    out.clear();
    auto reply = Command({"ZREVRANGE", KeyOf(board), "0", "-1", "WITHSCORES"}, REDIS_REPLY_ARRAY, error);
    if (!reply) return false;
    const redisReply* r = reply->raw;
    if (r->elements % 2 != 0) {
        Broken("a reply of another shape", error);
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
