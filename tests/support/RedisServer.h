#pragma once
// A real redis-server for tests, on a free loopback port, with nothing saved to
// disk. Stop and Start keep the port, so clients see the same address go away
// and come back; Pause and Resume freeze the process, a server that stops
// answering without closing its connections.
#include <cstddef>
#include <string>

#include <sys/types.h>

namespace testing_support {

class RedisServer {
public:
    explicit RedisServer(std::string password = "");
    ~RedisServer();
    RedisServer(const RedisServer&) = delete;
    RedisServer& operator=(const RedisServer&) = delete;

    // False when redis-server could not start (the message says why).
    bool Start(std::string& error);
    void Stop();
    void Pause();
    void Resume();

    int port() const { return port_; }
    // Bytes clients sent that the server has not read yet (a paused server's
    // connections hold them), as the kernel counts them.
    size_t UnreadBytes() const;
    std::string Url() const;  // with the password, when there is one

private:
    std::string password_;
    int port_ = 0;
    pid_t pid_ = -1;
    bool paused_ = false;
};

}  // namespace testing_support
