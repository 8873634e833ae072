#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace Runner {

// An output file of lines written as the run goes, each flushed once whole, for reports
// that are read while a long run plays and must keep what was written when the run is
// stopped or breaks: a soak ended by a kill still leaves every level it finished. The
// file is made afresh when the run starts.
class LineLog {
public:
    // `what` names the file in errors ("level report"). Throws when the file cannot be made.
    LineLog(const std::filesystem::path& target, std::string what);
    ~LineLog();
    LineLog(const LineLog&) = delete;
    LineLog& operator=(const LineLog&) = delete;

    // Valid until Close.
    std::FILE* Stream() const { return _file; }
    // Throws if any line failed to be written.
    void Close();

private:
    std::string _failure;  // the start of its errors: the target and what it is
    std::FILE* _file = nullptr;
};

}  // namespace Runner
