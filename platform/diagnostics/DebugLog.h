#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The debug log: one line per message, to standard error unless captured.
class DebugLog {
public:
    DebugLog() = delete;

    static void Write(std::string_view message);

    // Collects every line written while it lives instead of printing it.
    // Nests: the innermost capture receives the lines.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<std::string>& Lines() const { return _lines; }

    private:
        friend class DebugLog;

        std::vector<std::string> _lines;
        Capture* _outer;
    };

private:
    static Capture*& CurrentCapture();
};

}  // namespace Platform
