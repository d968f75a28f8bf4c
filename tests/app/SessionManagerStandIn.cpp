// SPDX-License-Identifier: MIT
// A session manager reduced to what a test needs: it listens on a local ICE
// socket only, prints the SESSION_MANAGER value to set, and takes one client.
//   SessionManagerStandIn save    asks the client to save its state, prints the
//                                 restart command and program it gives, then
//                                 "saved" and waits (a test may kill it there)
//   SessionManagerStandIn logout  the same save; then, once a line comes on
//                                 standard input, a logout: a save with
//                                 shutdown, and "die" once the client is done
// Every line it prints is flushed at once.

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

namespace {

std::string mode;
int savesDone = 0;
SmsConn session = nullptr;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Only clients on this machine's local sockets.
Bool localOnly(char* hostName) {
    return hostName != nullptr &&
           (std::strncmp(hostName, "local/", 6) == 0 || std::strncmp(hostName, "unix/", 5) == 0);
}

Status registerClient(SmsConn connection, SmPointer, char*) {
    session = connection;
    char* id = SmsGenerateClientID(connection);
    const Status done = SmsRegisterClientReply(connection, id);
    std::free(id);
    say("registered");
    // A new client is asked to save at once, as real session managers do.
    SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
    return done;
}

void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i) {
        const SmProp& property = *properties[i];
        if (std::strcmp(property.name, SmRestartCommand) == 0 ||
            std::strcmp(property.name, SmProgram) == 0) {
            std::string line = property.name;
            for (int v = 0; v < property.num_vals; ++v) {
                line += '\t';
                line.append(static_cast<const char*>(property.vals[v].value),
                            static_cast<std::size_t>(property.vals[v].length));
            }
            say(line);
        }
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}

void saveDone(SmsConn connection, SmPointer, Bool success) {
    ++savesDone;
    say(success ? "saved" : "save failed");
    if (mode == "logout" && savesDone > 1) {
        say("die");
        SmsDie(connection);
    } else {
        SmsSaveComplete(connection);
    }
}

void interactRequest(SmsConn, SmPointer, int) {
    say("the client asks to interact");
}

void closed(SmsConn connection, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    SmsCleanUp(connection);
    say("closed");
    std::exit(0);
}

void ignoreRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void ignoreDone(SmsConn, SmPointer, Bool) {}
void ignorePhase2(SmsConn, SmPointer) {}
void ignoreDelete(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) {
        std::free(names[i]);
    }
    std::free(names);
}
void ignoreGet(SmsConn, SmPointer) {}

Status newClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = ignoreDone;
    callbacks->save_yourself_request.callback = ignoreRequest;
    callbacks->save_yourself_phase2_request.callback = ignorePhase2;
    callbacks->save_yourself_done.callback = saveDone;
    callbacks->close_connection.callback = closed;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = ignoreDelete;
    callbacks->get_properties.callback = ignoreGet;
    return 1;
}

// The manager's end of a broken link: the client is gone, which the loop reports.
void keepGoing(IceConn) {}

} // namespace

int main(int argc, char** argv) {
    mode = argc > 1 ? argv[1] : "save";
    IceSetIOErrorHandler(keepGoing);
    char error[256] = {};
    if (!SmsInitialize("test", "1", newClient, nullptr, localOnly, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 2;
    }
    int count = 0;
    IceListenObj* listening = nullptr;
    if (!IceListenForConnections(&count, &listening, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 2;
    }
    std::vector<IceListenObj> local;
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listening[i], localOnly);
        char* id = IceGetListenConnectionString(listening[i]);
        if (std::strncmp(id, "local/", 6) == 0 || std::strncmp(id, "unix/", 5) == 0) {
            local.push_back(listening[i]);
        }
        std::free(id);
    }
    char* ids = IceComposeNetworkIdList(static_cast<int>(local.size()), local.data());
    say(std::string("SESSION_MANAGER=") + ids);
    std::free(ids);

    IceConn client = nullptr;
    bool input = true;
    for (;;) {
        std::vector<pollfd> watched;
        watched.push_back({input ? 0 : -1, POLLIN, 0});
        for (IceListenObj listener : local) {
            watched.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
        }
        if (client != nullptr) {
            watched.push_back({IceConnectionNumber(client), POLLIN, 0});
        }
        if (poll(watched.data(), watched.size(), -1) < 0) {
            continue;
        }
        if ((watched[0].revents & (POLLIN | POLLHUP)) != 0) {
            char line[64];
            if (fgets(line, sizeof line, stdin) == nullptr) {
                input = false;
            } else if (session != nullptr) {
                SmsSaveYourself(session, SmSaveBoth, True, SmInteractStyleAny, False);
            }
        }
        for (std::size_t i = 0; i < local.size(); ++i) {
            if ((watched[i + 1].revents & POLLIN) != 0 && client == nullptr) {
                IceAcceptStatus status;
                client = IceAcceptConnection(local[i], &status);
            }
        }
        if (client != nullptr && (watched.back().revents & (POLLIN | POLLHUP)) != 0) {
            if (IceProcessMessages(client, nullptr, nullptr) == IceProcessMessagesIOError) {
                say("client gone");
                return 0;
            }
        }
    }
}
