/*
 * Opens a report for line-buffered writing and turns a failed open, write or close into an
 * exception that names the target.
 */
#include "app/LineLog.h"

#include "app/PrintableText.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Runner {

LineLog::LineLog(const std::filesystem::path& target, std::string what)
    : _failure(Printable(target.string()) + ": cannot write the " + std::move(what)) {
    _file = std::fopen(target.c_str(), "w");
    if (!_file) {
        throw std::runtime_error{_failure + ": " + std::strerror(errno)};
    }
    std::setvbuf(_file, nullptr, _IOLBF, BUFSIZ);
}

LineLog::~LineLog() {
    if (_file) {
        std::fclose(_file);
    }
}

void LineLog::Close() {
    // The error flag must be read before fclose ends the stream. Clearing _file ahead of the throw
    // keeps the destructor from closing it twice.
    const bool written = std::ferror(_file) == 0;
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    if (!written || !closed) {
        throw std::runtime_error{_failure + " in full"};
    }
}

}  // namespace Runner
