/*
 * Sends each message to the innermost live capture, or to standard error when there is none.
 */
#include "platform/diagnostics/DebugLog.h"

#include <cstdio>

namespace Platform {

DebugLog::Capture*& DebugLog::CurrentCapture() {
    static Capture* current = nullptr;
    return current;
}

void DebugLog::Write(std::string_view message) {
    if (Capture* capture = CurrentCapture()) {
        capture->_lines.emplace_back(message);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

DebugLog::Capture::Capture() : _outer(CurrentCapture()) { CurrentCapture() = this; }

// Captures must end innermost first, or the _outer restored here may already be gone.
DebugLog::Capture::~Capture() { CurrentCapture() = _outer; }

}  // namespace Platform
