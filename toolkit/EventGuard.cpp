#include "EventGuard.h"

#include <cstdio>
#include <new>

#include "Exception.h"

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
    } catch (const Exception& error) {
        Report(error);
    } catch (const std::bad_alloc&) {
        Report(Exception("Out of memory"));
    } catch (const std::exception& error) {
        Report(Exception(error.what()));
    } catch (...) {
        Report(Exception("Unknown error"));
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
