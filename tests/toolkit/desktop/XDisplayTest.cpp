// SPDX-License-Identifier: MIT
// An X server is asked before Qt connects: one that takes the connection and
// never answers is told apart from one that answers, even with a refusal, and
// from a display where nothing listens.

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "toolkit/desktop/XDisplay.h"

namespace {

using namespace std::chrono_literals;

// A server at a free display number, listening where X clients look first
// (the abstract socket). Silent takes connections and never answers; a
// refusing one answers each with a failed greeting, as a server does to a
// client it does not let in.
class FakeXServer {
public:
    explicit FakeXServer(bool refuses) {
        for (int number = 700; number < 1000 && socket_ < 0; ++number) {
            struct stat file = {};
            if (stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &file) == 0) {
                continue;
            }
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            path.copy(address.sun_path + 1, path.size());
            const int candidate = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const auto length =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (bind(candidate, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                listen(candidate, 4) == 0) {
                socket_ = candidate;
                display_ = ":" + std::to_string(number);
            } else {
                close(candidate);
            }
        }
        if (refuses && socket_ >= 0) {
            refuser_ = std::thread([this] { refuseAll(); });
        }
    }
    ~FakeXServer() {
        shutdown(socket_, SHUT_RDWR);
        if (refuser_.joinable()) {
            refuser_.join();
        }
        close(socket_);
    }
    FakeXServer(const FakeXServer&) = delete;
    FakeXServer& operator=(const FakeXServer&) = delete;
    const std::string& Display() const { return display_; }

private:
    void refuseAll() {
        for (int client; (client = accept(socket_, nullptr, nullptr)) >= 0;) {
            char request[256];
            if (recv(client, request, sizeof request, 0) > 0) {
                // Failed, a reason of 4 bytes, protocol 11.0, 1 word of reason.
                const unsigned char failed[] = {0, 4, 11, 0, 0, 0, 1, 0, 'n', 'o', 'p', 'e'};
                send(client, failed, sizeof failed, MSG_NOSIGNAL);
            }
            close(client);
        }
    }

    int socket_ = -1;
    std::string display_;
    std::thread refuser_;
};

TEST(XDisplay, AServerThatNeverAnswersIsSilent) {
    FakeXServer silent(false);
    ASSERT_FALSE(silent.Display().empty());
    EXPECT_FALSE(XDisplay::Answers(silent.Display(), 300ms));
}

TEST(XDisplay, ARefusalIsAnAnswer) {
    FakeXServer refusing(true);
    ASSERT_FALSE(refusing.Display().empty());
    EXPECT_TRUE(XDisplay::Answers(refusing.Display(), 5s));
}

TEST(XDisplay, WhereNothingListensQtIsLeftToSaySo) {
    EXPECT_TRUE(XDisplay::Answers(":1999", 5s));
}

} // namespace
