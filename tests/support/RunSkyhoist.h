#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Testing {

struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the built skyhoist binary with `arguments` (shell words) and collects
// its exit code and output. With a time limit, a run still going after it is
// killed and reports exit code 137.
RunResult RunSkyhoist(const std::string& arguments, int timeLimitSeconds = 0);

// A fresh folder under the system's temporary folder, removed on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Writes `text` into a file of the folder, making folders on the way, and
    // returns its path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view text) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path _path;
};

}  // namespace Testing
