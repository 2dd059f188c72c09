/*
 * Runs redis-server as a child process and controls it with signals. The port is chosen once, at
 * construction, and each Start reuses it. Start returns only when the port accepts a connection or
 * the wait has run out, and pid_ is positive just while there is a child to signal and reap. The
 * count of unread bytes comes from Linux's /proc tables, so it needs no answer from the server and
 * works while it is paused.
 */
#include "tests/support/RedisServer.h"

#include "tests/support/LoopbackPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {
namespace {

// A completed connect is the sign that the server is listening; the probe connection is closed at
// once.
bool Accepts(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

}  // namespace

RedisServer::RedisServer(std::string password) : password_(std::move(password)), port_(FreeLoopbackPort()) {}

RedisServer::~RedisServer() { Stop(); }

std::string RedisServer::Url() const {
    return "redis://" + (password_.empty() ? "" : ":" + password_ + "@") + "127.0.0.1:" + std::to_string(port_);
}

bool RedisServer::Start(std::string& error) {
    if (pid_ > 0) return true;
    std::vector<std::string> words{"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                   "--save", "", "--appendonly", "no", "--loglevel", "warning", "--dir", "/tmp"};
    if (!password_.empty()) {
        words.push_back("--requirepass");
        words.push_back(password_);
    }
    std::vector<char*> argv;
    // argv points into the strings of words, so words must be complete before this loop and must
    // outlive the spawn call. Adding a word later could move the strings and leave these pointers
    // dangling.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid_, "redis-server", &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0) {
        // A failed spawn leaves pid_ unspecified, and Stop must not signal some unrelated process.
        pid_ = -1;
        error = "cannot start redis-server (is it installed?)";
        return false;
    }
    // Up to 30 s: a loaded machine can be slow to start it.
    for (int i = 0; i < 3000; ++i) {
        if (Accepts(port_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    error = "redis-server did not open port " + std::to_string(port_);
    Stop();
    return false;
}

void RedisServer::Stop() {
    if (pid_ <= 0) return;
    // Resuming also clears paused_, so a later Start does not begin with a stale flag.
    if (paused_) Resume();
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Makes a second Stop do nothing and lets Start spawn again.
    pid_ = -1;
}

size_t RedisServer::UnreadBytes() const {
    // Each line of /proc/net/tcp: slot, local address:port, remote address:port,
    // state, transmit:receive queues, all in hex; 01 is an open connection.
    size_t unread = 0;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream lines(table);
        std::string line;
        std::getline(lines, line);  // the heading
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues;
            fields >> slot >> local >> remote >> state >> queues;
            size_t colon = local.rfind(':');
            // Only rows whose local port is the server's count; the client's end of the same
            // connection has that port in the remote column. The port is in hex: a local field
            // ending in :1F90 means port 8080.
            if (state != "01" || colon == std::string::npos || std::stoi(local.substr(colon + 1), nullptr, 16) != port_)
                continue;
            // The receive queue follows the colon, so 00000000:0000001A adds 26 bytes.
            unread += std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16);
        }
    }
    return unread;
}

void RedisServer::Pause() {
    if (pid_ > 0 && ::kill(pid_, SIGSTOP) == 0) paused_ = true;
}

void RedisServer::Resume() {
    if (pid_ > 0 && ::kill(pid_, SIGCONT) == 0) paused_ = false;
}

}  // namespace testing_support
