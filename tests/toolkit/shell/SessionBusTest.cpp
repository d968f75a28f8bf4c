// SPDX-License-Identifier: MIT
// A bus is taken when it answers, and replaced by no bus at all when none is
// advertised or the one advertised never answers.

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "toolkit/shell/SessionBus.h"

namespace {

using namespace std::chrono_literals;

// A socket that listens at path; with answer, each client's first line is
// answered as a bus does; without, connections are taken and never read.
class FakeBus {
public:
    FakeBus(const std::string& path, bool abstract, bool answer) {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        path.copy(address.sun_path + offset, path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                   path.size() + (abstract ? 0 : 1));
        listening_ = bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                     listen(socket_, 4) == 0;
        if (answer && listening_) {
            answerer_ = std::thread([this] {
                const int client = accept(socket_, nullptr, nullptr);
                if (client >= 0) {
                    char heard[128];
                    if (recv(client, heard, sizeof heard, 0) > 0) {
                        const char ok[] = "OK 0123456789abcdef0123456789abcdef\r\n";
                        send(client, ok, sizeof ok - 1, MSG_NOSIGNAL);
                    }
                    close(client);
                }
            });
        }
    }
    ~FakeBus() {
        shutdown(socket_, SHUT_RDWR);
        if (answerer_.joinable()) {
            answerer_.join();
        }
        close(socket_);
    }
    FakeBus(const FakeBus&) = delete;
    FakeBus& operator=(const FakeBus&) = delete;
    bool Listening() const { return listening_; }

private:
    int socket_ = -1;
    bool listening_ = false;
    std::thread answerer_;
};

struct BusCase {
    const char* name;
    const char* address; // %1 stands for the fake bus's path
    bool fakeAnswers;
    bool fakeAbstract;
    bool answers;
};

void PrintTo(const BusCase& row, std::ostream* os) {
    *os << row.name;
}

const BusCase kBusCases[] = {
    {"AnsweringPath", "unix:path=%1", true, false, true},
    {"SilentPath", "unix:path=%1", false, false, false},
    {"SilentAbstract", "unix:abstract=%1", false, true, false},
    {"AnsweringAbstract", "unix:abstract=%1,guid=0123", true, true, true},
    {"SilentAfterAnEntryWhereNothingListens", "unix:path=%1.none;unix:path=%1", false, false,
     false},
    {"NothingListensAnywhere", "unix:path=%1.none", false, false, true},
    {"OtherKindOfBusIsNotOursToJudge", "tcp:host=localhost,port=1", false, false, true},
    {"EscapedPath", "unix:path=%1%2dx", false, false, false},
};

class SessionBusAnswers : public testing::TestWithParam<BusCase> {};

TEST_P(SessionBusAnswers, AsTheBusAtTheAddressDoes) {
    const BusCase& row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::string path = folder.path().toStdString() + "/bus";
    const std::string listensAt =
        std::string(row.name) == "EscapedPath" ? path + "-x" : path; // %2d is "-"
    FakeBus bus(listensAt, row.fakeAbstract, row.fakeAnswers);
    ASSERT_TRUE(bus.Listening());
    std::string address = row.address;
    for (std::size_t at; (at = address.find("%1")) != std::string::npos;) {
        address.replace(at, 2, path);
    }
    EXPECT_EQ(SessionBus::Answers(address, 300ms), row.answers) << address;
}

INSTANTIATE_TEST_SUITE_P(Addresses, SessionBusAnswers, testing::ValuesIn(kBusCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
        return value ? value : "(unset)";
    }
    std::optional<std::string> saved_;
};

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
    FakeBus bus(path, false, false);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    SessionBus::Check();
    EXPECT_EQ(address(), SessionBus::kNoBus);
}

TEST_F(SessionBusCheck, AnAnsweringBusIsKept) {
    QTemporaryDir folder;
    const std::string value = "unix:path=" + folder.path().toStdString() + "/bus";
    FakeBus bus(folder.path().toStdString() + "/bus", false, true);
    setenv("DBUS_SESSION_BUS_ADDRESS", value.c_str(), 1);
    SessionBus::Check();
    EXPECT_EQ(address(), value);
}

} // namespace
