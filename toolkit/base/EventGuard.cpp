// SPDX-License-Identifier: MIT
#include "toolkit/base/EventGuard.h"

#include <cstdio>
#include <exception>

#include "calc/Exception.h"
#include "toolkit/base/ErrorMessage.h"

namespace {

EventGuard::Handler& installed() {
    static EventGuard::Handler handler;
    return handler;
}

} // namespace

namespace EventGuard {

void SetHandler(Handler handler) {
    installed() = std::move(handler);
}

void Report(const Exception& error) {
    if (installed()) {
        installed()(error);
    } else {
        std::fprintf(stderr, "%s\n", error.what());
    }
}

bool Run(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (...) {
        AsException(std::current_exception(), Report);
    }
    return false;
}

bool Call(const TNotifyEvent& event, TObject* sender) {
    if (!event) {
        return true;
    }
    return Run([&] { event(sender); });
}

} // namespace EventGuard
