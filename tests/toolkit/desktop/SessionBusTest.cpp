// SPDX-License-Identifier: MIT
// A bus is taken when it answers all that Qt will wait for, and replaced by
// no bus at all when none is advertised or the one advertised stays silent,
// whether from the first byte, after the greeting, or before it lets anyone in.

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "toolkit/desktop/SessionBus.h"

namespace {

using namespace std::chrono_literals;

// Makes a unix socket address for path: in the file system, or abstract.
socklen_t localAddress(const std::string& path, bool abstract, sockaddr_un& address) {
    // Zeroing the whole address leaves sun_path[0] as NUL for an abstract name and ends a
    // file-system path with a NUL, since the copy below writes no terminator.
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    path.copy(address.sun_path + offset, path.size());
    // A file-system path counts its terminating NUL, while an abstract name counts its leading NUL
    // but no terminator, because abstract names match by exact length. For a 6-character path this
    // gives offset+7 either way, but the bytes differ.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() +
                                  (abstract ? 0 : 1));
}

// A socket that listens at path as a bus that never answers a call. Silent
// takes connections and never reads; Greets goes through the greeting as a
// bus does and then reads every message without answering; Full lets no
// connection in at all (its queue of new connections is full), so that
// connecting itself waits.
class FakeBus {
public:
    enum Behaviour { Silent, Greets, Full };

    FakeBus(const std::string& path, bool abstract, Behaviour behaviour) {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address;
        const socklen_t length = localAddress(path, abstract, address);
        // Listening stays false if bind or listen fails, and every test asserts on it before
        // asking the bus anything.
        listening_ = bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                     listen(socket_, behaviour == Full ? 0 : 4) == 0;
        if (listening_ && behaviour == Full) {
            // A backlog of 0 still queues one connection: fill it.
            for (int& filler : fillers_) {
                // Non-blocking, so a connect that finds the queue already full returns at once
                // instead of hanging the constructor. Once the queue is full, the code under
                // test's own connect has to wait.
                filler = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                connect(filler, reinterpret_cast<sockaddr*>(&address), length);
            }
        }
        if (listening_ && behaviour == Greets) {
            greeter_ = std::thread([this] { greetAll(); });
        }
    }
    // Shutting down the listening socket makes the blocked accept in greetAll fail, so the join
    // below returns. The close comes only after the join, so the thread never uses a closed
    // descriptor.
    ~FakeBus() {
        shutdown(socket_, SHUT_RDWR);
        if (greeter_.joinable()) {
            greeter_.join();
        }
        close(socket_);
        for (int filler : fillers_) {
            close(filler);
        }
    }
    FakeBus(const FakeBus&) = delete;
    FakeBus& operator=(const FakeBus&) = delete;
    bool Listening() const { return listening_; }

private:
    // Clients are greeted one at a time and kept open until the bus goes away, so they stay
    // connected but unanswered; closing one early would end its stream and count as a reply.
    void greetAll() {
        std::vector<int> clients;
        for (int client; (client = accept(socket_, nullptr, nullptr)) >= 0;) {
            clients.push_back(client);
            greet(client);
        }
        for (int client : clients) {
            close(client);
        }
    }
    // Answers the greeting's lines; after BEGIN come messages, never answered.
    static void greet(int client) {
        std::string heard;
        char data[256];
        // A return of 0 (the peer hung up) or an error ends the greeting.
        for (ssize_t got; (got = recv(client, data, sizeof data, 0)) > 0;) {
            heard.append(data, static_cast<std::size_t>(got));
            for (std::size_t end; (end = heard.find("\r\n")) != std::string::npos;) {
                const std::string line = heard.substr(0, end);
                heard.erase(0, end + 2);
                // AUTH is searched for anywhere in the line rather than at its start, so a first
                // line that begins with the byte a client sends before the greeting still matches.
                // Any other line gets an empty reply, which sends nothing.
                const std::string reply = line.find("NEGOTIATE_UNIX_FD") == 0 ? "AGREE_UNIX_FD\r\n"
                                          : line.find("AUTH") != std::string::npos
                                              ? "OK 0123456789abcdef0123456789abcdef\r\n"
                                              : "";
                // BEGIN is checked before sending, so it gets no reply, and greet returns leaving
                // the client connected.
                if (line == "BEGIN") {
                    return;
                }
                // MSG_NOSIGNAL keeps a client that has already hung up from raising SIGPIPE in the
                // test process.
                send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        }
    }

    int socket_ = -1;
    // Unused fillers stay -1, and closing -1 in the destructor just fails.
    int fillers_[3] = {-1, -1, -1};
    bool listening_ = false;
    std::thread greeter_;
};

// A real bus, Debian's dbus-daemon, listening at address.
class RealBus {
public:
    explicit RealBus(const std::string& address) {
        // --nofork keeps the daemon as this QProcess's child, so kill in the destructor ends it.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address"),
                       QStringLiteral("--address=") + QString::fromStdString(address)});
        // It prints its address once it listens.
        listening_ = daemon_.waitForReadyRead(10000);
    }
    ~RealBus() {
        daemon_.kill();
        // Waiting for it to finish reaps the daemon before the temporary folder holding its socket
        // is removed.
        daemon_.waitForFinished();
    }
    RealBus(const RealBus&) = delete;
    RealBus& operator=(const RealBus&) = delete;
    bool Listening() const { return listening_; }

private:
    QProcess daemon_;
    bool listening_ = false;
};

// Nothing means no socket is made at all.
enum class At { Nothing, RealBus, Silent, Greets, Full };

struct BusCase {
    const char* name;
    const char* address; // %1 stands for the path the bus listens at
    At listening;
    bool abstract;
    // The result Answers is expected to give for this address.
    bool answers;
};

// Lets gtest print a case by its name.
void PrintTo(const BusCase& row, std::ostream* os) {
    *os << row.name;
}

// A refused connection counts as answering: only a listener that takes the connection and then
// stays silent gives false. SilentAfterAnEntryWhereNothingListens shows that later entries are
// tried after one that fails.
const BusCase kBusCases[] = {
    {"AnsweringPath", "unix:path=%1", At::RealBus, false, true},
    {"AnsweringAbstract", "unix:abstract=%1", At::RealBus, true, true},
    {"SilentPath", "unix:path=%1", At::Silent, false, false},
    {"SilentAbstract", "unix:abstract=%1", At::Silent, true, false},
    {"SilentOnceGreeted", "unix:path=%1", At::Greets, false, false},
    {"NoRoomToConnect", "unix:path=%1", At::Full, false, false},
    {"SilentAfterAnEntryWhereNothingListens", "unix:path=%1.none;unix:path=%1", At::Silent, false,
     false},
    {"NothingListensAnywhere", "unix:path=%1.none", At::Silent, false, true},
    {"TcpWhereNothingListens", "tcp:host=localhost,port=1", At::Nothing, false, true},
    {"EscapedPath", "unix:path=%1%2dx", At::Silent, false, false},
};

class SessionBusAnswers : public testing::TestWithParam<BusCase> {};

TEST_P(SessionBusAnswers, AsTheBusAtTheAddressDoes) {
    const BusCase& row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::string path = folder.path().toStdString() + "/bus";
    std::string address = row.address;
    // Every %1 is replaced, since an address with two entries names the path twice.
    for (std::size_t at; (at = address.find("%1")) != std::string::npos;) {
        address.replace(at, 2, path);
    }
    const std::string listensAt =
        std::string(row.name) == "EscapedPath" ? path + "-x" : path; // %2d is "-"
    // Both are declared after folder, so a bus is torn down before its folder is deleted.
    std::optional<FakeBus> fake;
    std::optional<RealBus> real;
    if (row.listening == At::RealBus) {
        real.emplace((row.abstract ? "unix:abstract=" : "unix:path=") + listensAt);
        ASSERT_TRUE(real->Listening());
    } else if (row.listening != At::Nothing) {
        fake.emplace(listensAt, row.abstract,
                     row.listening == At::Greets ? FakeBus::Greets
                     : row.listening == At::Full ? FakeBus::Full
                                                 : FakeBus::Silent);
        ASSERT_TRUE(fake->Listening());
    }
    // Silent cases take up to this 300 ms deadline each.
    EXPECT_EQ(SessionBus::Answers(address, 300ms), row.answers) << address;
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Addresses, SessionBusAnswers, testing::ValuesIn(kBusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The variable is saved and restored because Check rewrites it, and the rewrite would otherwise
// leak into later tests.
class SessionBusCheck : public testing::Test {
protected:
    void SetUp() override {
        if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            saved_ = address;
        }
    }
    void TearDown() override {
        if (saved_) {
            setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
        } else {
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
    }
    static std::string address() {
        const char* value = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // "(unset)" tells an unset variable apart from an empty one in the comparison with kNoBus.
        return value ? value : "(unset)";
    }
    std::optional<std::string> saved_;
};

// An unset variable and an empty one must both end as kNoBus.
TEST_F(SessionBusCheck, NoAdvertisedBusMeansNoBus) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    SessionBus::Check();
    EXPECT_EQ(address(), SessionBus::kNoBus);
    setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    SessionBus::Check();
    EXPECT_EQ(address(), SessionBus::kNoBus);
}

TEST_F(SessionBusCheck, ASilentBusMeansNoBus) {
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/bus";
    // A greeting bus means the silence comes only after authentication, at the first message.
    FakeBus bus(path, false, FakeBus::Greets);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    SessionBus::Check();
    EXPECT_EQ(address(), SessionBus::kNoBus);
}

TEST_F(SessionBusCheck, AnAnsweringBusIsKept) {
    QTemporaryDir folder;
    const std::string value = "unix:path=" + folder.path().toStdString() + "/bus";
    RealBus bus(value);
    ASSERT_TRUE(bus.Listening());
    setenv("DBUS_SESSION_BUS_ADDRESS", value.c_str(), 1);
    SessionBus::Check();
    // An answering bus leaves the variable exactly as it was set.
    EXPECT_EQ(address(), value);
}

} // namespace
