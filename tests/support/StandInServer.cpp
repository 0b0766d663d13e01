/*
 * Plays the server side of a PostgreSQL login up to a refused password, on a loopback port. The
 * constructor binds the socket and starts a thread in serve(), which accepts clients one after
 * another and hands each to talk(); that reads through readExactly(), which stores the bytes as
 * they arrive. The test's thread reads the results through received() and tlsRequests(), so both
 * are guarded by mutex_, while stop_ is atomic and ends the loops.
 */
#include "StandInServer.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The protocol's request codes in a startup packet.
constexpr quint32 kSslRequest = 80877103;
constexpr quint32 kGssEncRequest = 80877104;
// A client that says nothing for this long is let go.
constexpr int kQuietLimitMs = 10000;

// Goes through quint8 because char may be signed: a byte of 0xff would otherwise widen to
// 0xffffffff and spoil the higher bytes. Bytes 0, 0, 1, 2 give 258.
quint32 bigEndian(const char* p) {
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) |
           (quint32(quint8(p[2])) << 8) | quint32(quint8(p[3]));
}

// send() may take only part of the buffer, hence the loop. MSG_NOSIGNAL turns a client that has
// hung up into an error return instead of a SIGPIPE that would end the test process.
void sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

QByteArray message(char type, const QByteArray& body) {
    QByteArray m(1, type);
    // The length counts its own four bytes but not the type byte: a 4-byte body gives length 8 and
    // 9 bytes on the wire.
    const quint32 length = quint32(body.size() + 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        m.append(char((length >> shift) & 0xff));
    return m + body;
}

} // namespace

StandInServer::StandInServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below then tells which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, so the thread sees listener_ already set and port_ is never written while it
    // runs.
    thread_ = std::thread([this] { serve(); });
}

// The thread is joined before the listener is closed, since serve() still polls that descriptor.
// The 100 ms poll timeouts bound how long a waiting thread takes to notice stop_.
StandInServer::~StandInServer() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
}

QByteArray StandInServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

int StandInServer::tlsRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tlsRequests_;
}

void StandInServer::keep(const char* data, int size) {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.append(data, size);
}

void StandInServer::serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        talk(client);
        ::close(client);
    }
}

// Gives true only once all `size` bytes are in. The quiet time grows by 100 ms per empty poll and
// returns to 0 with any data, so a slow client is kept as long as it keeps sending. Bytes of an
// incomplete read are still kept.
bool StandInServer::readExactly(int client, char* to, int size) {
    int got = 0, quietMs = 0;
    while (got < size && !stop_ && quietMs < kQuietLimitMs) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            quietMs += 100;
            continue;
        }
        const ssize_t n = ::recv(client, to + got, size_t(size - got), 0);
        if (n <= 0)
            return false;
        keep(to + got, int(n));
        got += int(n);
        quietMs = 0;
    }
    return got == size;
}

void StandInServer::talk(int client) {
    // The startup packet, after any requests for encryption, each refused.
    for (;;) {
        char head[8];
        if (!readExactly(client, head, 8))
            return;
        const quint32 length = bigEndian(head);
        const quint32 code = bigEndian(head + 4);
        // The length includes the 8 bytes already read, so the lower bound keeps `length - 8` from
        // wrapping around; the upper one limits the buffer a client can ask for.
        if (length < 8 || length > 10000)
            return;
        QByteArray rest(int(length - 8), '\0');
        if (!rest.isEmpty() && !readExactly(client, rest.data(), int(rest.size())))
            return;
        if (code == kSslRequest || code == kGssEncRequest) {
            // Both kinds of encryption request get the same refusal, but only the TLS one is
            // counted.
            if (code == kSslRequest) {
                std::lock_guard<std::mutex> lock(mutex_);
                ++tlsRequests_;
            }
            // The refusal is a bare byte without type or length, after which the client may go on
            // with a plain startup packet on the same connection.
            sendAll(client, QByteArray(1, 'N'));
            continue;
        }
        break;
    }
    // AuthenticationCleartextPassword, and the client's answer.
    sendAll(client, message('R', QByteArray("\0\0\0\3", 4)));
    // One type byte and the four-byte length of the client's answer.
    char head[5];
    if (!readExactly(client, head, 5))
        return;
    const quint32 length = bigEndian(head + 1);
    if (length >= 4 && length < 10000) {
        QByteArray body(int(length - 4), '\0');
        if (!body.isEmpty() && !readExactly(client, body.data(), int(body.size())))
            return;
    }
    // The fields of an ErrorResponse, the last one's end and the list's.
    static const char kRefusal[] = "SFATAL\0VFATAL\0C28P01\0Mpassword authentication failed\0";
    // sizeof also counts the literal's own closing zero, which serves as the end of the field
    // list; a strlen would stop after "SFATAL".
    sendAll(client, message('E', QByteArray(kRefusal, sizeof kRefusal)));
}
