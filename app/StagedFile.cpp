#include "app/StagedFile.h"

#include "app/PrintableText.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace Runner {

namespace fs = std::filesystem;

StagedFile::StagedFile(fs::path target, std::string what)
    : _target(std::move(target)), _what(std::move(what)) {
    std::error_code unknown;  // a target that cannot be looked at fails to open below
    const fs::file_status status = fs::status(_target, unknown);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        _file = std::fopen(_target.c_str(), "w");
        if (!_file) {
            throw Failure("cannot write the " + _what + ": " + std::strerror(errno));
        }
        return;
    }
    if (fs::is_symlink(_target, unknown)) {
        if (fs::path linked = fs::canonical(_target, unknown); !unknown) {
            _target = std::move(linked);  // replace the file, not the link
        }
    }
    OpenTemporary();
    if (fs::exists(status)) {
        fs::permissions(_temporary, status.permissions(), unknown);
    }
}

void StagedFile::OpenTemporary() {
    // Beside the target, so the rename stays on one file system and is atomic.
    static int made = 0;  // two outputs of a run may name one target
    _temporary = _target.parent_path() /
                 ("." + _target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                  std::to_string(made++) + ".tmp");
    std::error_code ignored;
    fs::remove(_temporary, ignored);  // left by a crashed run of the same process id
    _file = std::fopen(_temporary.c_str(), "wx");
    if (!_file) {
        throw Failure("cannot write the " + _what + " beside it: " + std::strerror(errno));
    }
}

StagedFile::~StagedFile() {
    if (_committed) {
        return;
    }
    if (_file) {
        std::fclose(_file);
    }
    if (!_temporary.empty()) {
        std::error_code ignored;
        fs::remove(_temporary, ignored);
    }
}

void StagedFile::Commit() {
    const bool written = std::ferror(_file) == 0;
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    if (!written || !closed) {
        throw Failure("cannot write the " + _what + " in full");
    }
    if (!_temporary.empty()) {
        std::error_code error;
        fs::rename(_temporary, _target, error);
        if (error) {
            throw Failure("cannot put the " + _what + " in place: " + error.message());
        }
    }
    _committed = true;
}

std::runtime_error StagedFile::Failure(const std::string& why) const {
    return std::runtime_error{Printable(_target.string()) + ": " + why};
}

}  // namespace Runner
