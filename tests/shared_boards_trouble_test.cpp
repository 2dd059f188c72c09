// Shared boards when the server misbehaves: errors that pass and errors that
// never will, a restart, an oversized reply, a server that answers OK to
// anything, and a frozen server while the game quits. All against a real
// redis-server on a loopback port, except the OK-to-anything server, which a
// real one never is: a stand-in below plays it.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "engine/services/RedisClient.h"
#include "engine/services/StopSignal.h"
#include "tests/support/BoardsPlayer.h"
#include "tests/support/LoopbackPort.h"

namespace {

using testing_support::OnServer;
using testing_support::RedisServer;
using Player = testing_support::BoardsPlayer;

// A loopback server that answers every command with the same reply and counts
// the ZADDs it was sent.
class OneReplyServer {
public:
    // The zeroed address leaves the port at 0, which asks the system for a free one; getsockname
    // then reads back which it gave. Test runs side by side thus need no agreed port.
    explicit OneReplyServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 8);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        // Started last, once the socket listens and the port is known, because Serve uses the
        // listener at once.
        thread_ = std::thread([this] { Serve(); });
    }
    // Raising the signal wakes a poll that has no timeout of its own. The join comes before the
    // close, so Serve is done with the listener when its descriptor goes away.
    ~OneReplyServer() {
        stop_.Raise();
        thread_.join();
        ::close(listener_);
    }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    int zadds() const { return zadds_; }

private:
    // The reader keeps a half-received command between reads, so each connection needs its own. It
    // is freed with the Client, but the descriptor is not: Serve closes that as it ends.
    struct Client {
        int fd;
        std::unique_ptr<redisReader, void (*)(redisReader*)> reader{redisReaderCreate(), redisReaderFree};
    };
    // Runs on thread_ and is the sole user of the client list, which therefore needs no lock.
    void Serve() {
        std::vector<Client> clients;
        while (true) {
            // Slots 0 and 1 are fixed, and client number n sits in slot n + 2. The list is rebuilt
            // each round so that new connections are watched as well.
            std::vector<pollfd> watched{{stop_.fd(), POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const Client& c : clients) watched.push_back({c.fd, POLLIN, 0});
            ::poll(watched.data(), watched.size(), -1);
            if (watched[0].revents != 0) break;
            // The new client has no slot yet in this round. With two clients watched has four
            // slots, so the loop below answers clients 0 and 1, and the third is first looked at
            // after the next poll.
            if (watched[1].revents != 0) clients.push_back({::accept(listener_, nullptr, nullptr)});
            for (size_t i = 2; i < watched.size(); ++i)
                if (watched[i].revents != 0) Answer(clients[i - 2]);
        }
        for (const Client& c : clients) ::close(c.fd);
    }
    void Answer(Client& c) {
        char buffer[4096];
        ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        // A Redis client sends its commands as arrays in the same format replies use, so hiredis's
        // reply reader can take them apart.
        redisReaderFeed(c.reader.get(), buffer, size_t(got));
        void* command = nullptr;
        // One read may bring several commands or only part of one. Each complete command gets its
        // own reply; when the rest is incomplete the reader gives null, and the bytes wait for the
        // next feed.
        while (redisReaderGetReply(c.reader.get(), &command) == REDIS_OK && command != nullptr) {
            auto* words = static_cast<redisReply*>(command);
            // The name of the command is the first word. The count goes up before the reply is
            // sent, so a client that has its answer has already been counted.
            if (words->elements > 0 && std::string(words->element[0]->str) == "ZADD") ++zadds_;
            freeReplyObject(command);
            ::send(c.fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        }
    }

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    // Raised on the serving thread while the test's thread polls it through zadds().
    std::atomic<int> zadds_{0};
    eng::StopSignal stop_;
    // Declared after the members Serve uses, so they are all constructed before a thread can touch
    // them.
    std::thread thread_;
};

TEST(SharedBoardsReplies, OnlyTheReplyOfSuccessCountsAsDelivered) {
    OneReplyServer server("+OK\r\n");
    Player ann("ann", server.Url());
    ann.Report(40);
    // ZADD is answered with an integer, so +OK is no proof of a stored score. A second ZADD shows
    // that the first reply was not taken for success.
    ASSERT_TRUE(ann.RunUntil([&] { return server.zadds() >= 2; })) << "tried again";
    ann.tw.Run(1);  // the completions posted so far are in
    EXPECT_EQ(ann.book->Held(), (std::vector<eng::HeldReport>{{"highscore", "ann", 40}})) << "still held";
    // Trying again keeps the one report in the queue and does not add another.
    EXPECT_EQ(ann.services->courier().waiting(), 1u);
    EXPECT_TRUE(ann.Logged("sent a reply of another kind")) << "said once";
}

TEST(SharedBoardsReplies, AnErrorReplySetsAReportAsideOnlyWhenItCanNeverPass) {
    struct Case {
        const char* reply;
        bool neverPasses;
    };
    // Waiting cures neither a wrong type, a missing permission nor an unknown command, while load,
    // memory and a replica's role can change. The ERR prefix alone does not decide: a syntax error
    // is final, too many clients is not. An unknown code counts as passing, so its report is tried
    // again.
    const Case cases[] = {
        {"WRONGTYPE Operation against a key holding the wrong kind of value", true},
        {"NOPERM this user has no permissions to access one of the keys used as arguments", true},
        {"ERR unknown command 'ZADD'", true},
        {"ERR syntax error", true},
        {"ERR max number of clients reached", false},
        {"BUSY Redis is busy running a script.", false},
        {"LOADING Redis is loading the dataset in memory", false},
        {"OOM command not allowed when used memory > 'maxmemory'.", false},
        {"READONLY You can't write against a read only replica.", false},
        {"MASTERDOWN Link with MASTER is down", false},
        {"SOMENEWCODE from a later server", false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::RedisClient::NeverPasses(c.reply), c.neverPasses) << c.reply;
}

// A connection of the test's own to the server, for setting it up.
struct Admin {
    redisContext* c;
    explicit Admin(const RedisServer& server) : c(redisConnect("127.0.0.1", server.port())) {}
    ~Admin() { redisFree(c); }
    // Sends one command and returns the text of its reply. Errors come back as text just like
    // statuses, which lets a caller look for BUSY; integers, arrays and a lost connection give an
    // empty string.
    std::string Do(const std::vector<std::string>& words) {
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const std::string& w : words) {
            // Pointers into the caller's strings, which stay alive through the call. The lengths
            // go along, so a word may hold spaces or zero bytes.
            argv.push_back(w.data());
            lengths.push_back(w.size());
        }
        auto* reply = static_cast<redisReply*>(redisCommandArgv(c, int(argv.size()), argv.data(), lengths.data()));
        std::string text = reply != nullptr && reply->str != nullptr ? std::string(reply->str, reply->len) : "";
        freeReplyObject(reply);
        return text;
    }
};

class SharedBoardsTrouble : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!server.Start(error)) FAIL() << error;
    }
    RedisServer server;
};

TEST_F(SharedBoardsTrouble, ErrorsThatMayPassAreTriedAgainUntilTheyDo) {
    // Each makes the real server answer reports with an error that lasts a while.
    struct Case {
        const char* code;
        std::function<void(Admin&)> make, lift;
        // The server turns connections away before reading them, so the courier
        // may first see only a closed connection: the server's count tells.
        bool turnedAway = false;
    };
    // Kept outside the lambdas because the connection has to stay open from make until lift.
    std::unique_ptr<Admin> script;  // the connection that runs the long script
    const Case cases[] = {
        {"OOM", [](Admin& a) { a.Do({"CONFIG", "SET", "maxmemory", "1"}); },
         [](Admin& a) { a.Do({"CONFIG", "SET", "maxmemory", "0"}); }},
        {"READONLY", [](Admin& a) { a.Do({"REPLICAOF", "127.0.0.1", "1"}); },
         [](Admin& a) { a.Do({"REPLICAOF", "NO", "ONE"}); }},
        {"max number of clients", [](Admin& a) { a.Do({"CONFIG", "SET", "maxclients", "1"}); },
         [](Admin& a) { a.Do({"CONFIG", "SET", "maxclients", "100"}); }, true},
        {"BUSY",
         [&](Admin& a) {
             // In milliseconds: after one of them, the server begins to answer other connections
             // with BUSY.
             a.Do({"CONFIG", "SET", "busy-reply-threshold", "1"});
             // The script's own connection gets no answer until the script ends, so the admin
             // connection is left free to ping and to kill it.
             script = std::make_unique<Admin>(server);
             // Only queued here, then written out by the next line. Waiting for the reply to an
             // endless loop would hang the test.
             redisAppendCommand(script->c, "EVAL %s 0", "while true do end");
             for (int done = 0; !done;) redisBufferWrite(script->c, &done);
             // PING brings PONG until the threshold has passed, so a reply that starts with BUSY
             // shows the trouble has begun.
             while (a.Do({"PING"}).rfind("BUSY", 0) != 0) {}  // the script runs
         },
         [&](Admin& a) {
             // The server can kill this script because it has written no data.
             a.Do({"SCRIPT", "KILL"});
             script.reset();
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Connected before the trouble starts: with maxclients at 1 this connection holds the one
        // place, and the player is the one turned away.
        Admin admin(server);
        c.make(admin);
        // All cases share one server, so the players are p0 to p3 and none finds its 40 already
        // there from an earlier case.
        std::string name = "p";
        name += std::to_string(n++);
        Player p(name, server.Url());
        p.Report(40);
        ASSERT_TRUE(p.RunUntil([&] {
            return c.turnedAway ? admin.Do({"INFO", "stats"}).find("rejected_connections:0") == std::string::npos
                                : p.Logged(c.code);
        })) << "the error was met";
        c.lift(admin);
        ASSERT_TRUE(p.Settle()) << "and the report went once it passed";
        auto held = OnServer(server, "highscore");
        // The board also holds the players of earlier cases, so this looks for one entry instead
        // of comparing the whole.
        EXPECT_NE(std::find(held.begin(), held.end(), eng::BoardEntry{name, 40}), held.end());
        EXPECT_TRUE(p.Logged("answer again"));
    }
}

TEST_F(SharedBoardsTrouble, ARestartedServerIsReachedAgainWithoutAWordOfLostConnection) {
    Player ann("ann", server.Url());
    ann.Report(10);
    ASSERT_TRUE(ann.Settle());  // the courier now holds an open connection
    server.Stop();
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ann.Report(20);
    ASSERT_TRUE(ann.Settle());
    // 20 beats 10, so the result is the same whether or not the old board survived the restart.
    EXPECT_EQ(OnServer(server, "highscore"), (std::vector<eng::BoardEntry>{{"ann", 20}}));
    // The message is evaluated only on failure, when there is a first line to show.
    EXPECT_TRUE(ann.tw.world.log().lines().empty()) << ann.tw.world.log().lines().front();
}

TEST_F(SharedBoardsTrouble, ABoardLargerThanTheReplyLimitIsRefusedUnread) {
    Admin admin(server);
    std::vector<std::string> zadd{"ZADD", eng::RedisClient::KeyOf("highscore")};
    const std::string longName(1000, 'n');
    for (int i = 0; i < 1100; ++i) {  // some 1.1 MB of names
        zadd.push_back(std::to_string(i));
        // The number makes each name a different member; equal names would leave a single entry.
        // 1100 names of over 1000 bytes pass the limit of 1,048,576.
        zadd.push_back(longName + std::to_string(i));
    }
    admin.Do(zadd);
    std::string error;
    eng::RedisClient client;
    ASSERT_TRUE(client.Connect(*eng::RedisAddress::Parse(server.Url(), error), 2.0, error)) << error;
    std::vector<eng::BoardEntry> entries;
    EXPECT_FALSE(client.Entries("highscore", entries, error));
    EXPECT_NE(error.find("larger than 1 MiB"), std::string::npos) << error;
    EXPECT_FALSE(client.connected()) << "the rest of it is never read";
    // Ranks 0 to 99 are the hundred lowest scores. The 1000 names left, at 1003 or 1004 bytes
    // each, come to about 1.0 MB, and their lengths and scores still fit below the limit.
    admin.Do({"ZREMRANGEBYRANK", eng::RedisClient::KeyOf("highscore"), "0", "99"});  // now under the limit
    // The refusal closed the connection, so the client has to connect anew before it can ask
    // again.
    ASSERT_TRUE(client.Connect(*eng::RedisAddress::Parse(server.Url(), error), 2.0, error)) << error;
    EXPECT_TRUE(client.Entries("highscore", entries, error)) << error;
    EXPECT_EQ(entries.size(), 1000u);
}

TEST_F(SharedBoardsTrouble, AServerNamedByItsHostNameIsReachedOnEachOfItsAddresses) {
    // localhost may name ::1 first, where this server does not listen.
    Player ann("ann", "redis://localhost:" + std::to_string(server.port()));
    ann.Report(5);
    ASSERT_TRUE(ann.Settle());
    EXPECT_EQ(OnServer(server, "highscore"), (std::vector<eng::BoardEntry>{{"ann", 5}}));
}

TEST_F(SharedBoardsTrouble, QuittingDoesNotWaitForAFrozenServer) {
    // With an hour to answer, only giving up on the reply lets the game quit.
    auto ann = std::make_unique<Player>("ann", server.Url(), ":memory:", 3600.0);
    ann->Report(1);
    ASSERT_TRUE(ann->Settle());
    server.Pause();
    ann->Report(90);
    // Bytes the server has not read show the report was sent, so the quit below falls into the
    // wait for its reply and not before it.
    ASSERT_TRUE(ann->RunUntil([&] { return server.UnreadBytes() > 0; })) << "the report is on the wire";
    // Taken out first, since the player would destroy the book with itself. Moving the pointer
    // leaves the book where it is in memory.
    std::unique_ptr<eng::BoardBook> book = std::move(ann->book);
    ann.reset();  // stops the courier
    EXPECT_EQ(book->Held(), (std::vector<eng::HeldReport>{{"highscore", "ann", 90}})) << "kept for the next launch";
    server.Resume();
}

}  // namespace
