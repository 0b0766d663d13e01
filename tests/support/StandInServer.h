#pragma once

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <thread>

// A stand-in for a PostgreSQL server on 127.0.0.1, as someone on the office
// network could set one up to catch passwords: it refuses TLS (answers the
// client's SSLRequest with 'N'), then asks for the password in clear text
// (AuthenticationCleartextPassword) and keeps every byte a client sends. It
// answers in a thread of its own, since libpq connects without returning to
// the event loop.
class StandInServer {
public:
    // Listens at once on a free port of 127.0.0.1.
    StandInServer();
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    bool isListening() const { return listener_ >= 0; }
    int port() const { return port_; }
    // Everything the clients sent, in order.
    QByteArray received() const;
    // How many clients asked for TLS.
    int tlsRequests() const;

private:
    void serve();
    void talk(int client);
    bool readExactly(int client, char* to, int size);
    void keep(const char* data, int size);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    QByteArray received_;
    int tlsRequests_ = 0;
    std::thread thread_;
};
