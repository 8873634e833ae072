#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace Runner {

// An output file written beside its target under a hidden temporary name and
// renamed onto the target only once complete, so a refused or crashed run never
// leaves a half-written file: an older file of that name stays as it was.
// A target that is a device or a pipe (/dev/stdout) is written straight to:
// there is no file to keep whole, and a rename would replace the device.
class StagedFile {
public:
    // `what` names the file in errors ("scene dump"). Throws when the file
    // cannot be made.
    StagedFile(std::filesystem::path target, std::string what);
    // Without Commit, the temporary file is removed.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Valid until Commit.
    std::FILE* Stream() const { return _file; }
    // Closes the file and puts it in place; throws if any of it failed.
    void Commit();

private:
    void OpenTemporary();
    std::runtime_error Failure(const std::string& why) const;

    std::filesystem::path _target;
    std::filesystem::path _temporary;  // empty when written straight to the target
    std::string _what;
    std::FILE* _file = nullptr;
    bool _committed = false;
};

}  // namespace Runner
