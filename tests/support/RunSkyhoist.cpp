/*
 * Runs the binary through the shell with its output redirected into files of a temporary folder,
 * then reads them back once the process has ended. That folder serves a single run and goes when
 * the call returns.
 */
#include "tests/support/RunSkyhoist.h"

#include <sys/wait.h>

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Testing {

TempFolder::TempFolder() {
    // The process id keeps parallel test processes apart and the counter the folders within one:
    // process 412 makes skyhoist-test-412-0, then skyhoist-test-412-1.
    static std::atomic<int> counter{0};
    _path = std::filesystem::temp_directory_path() /
            ("skyhoist-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the test program.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path TempFolder::Write(const std::filesystem::path& name,
                                        std::string_view text) const {
    const std::filesystem::path file = _path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out{file, std::ios::binary | std::ios::trunc};
    out << text;
    // A failed open also leaves the stream in a failed state, so it is caught here too.
    if (!out) {
        throw std::runtime_error{"cannot write " + file.string()};
    }
    return file;
}

std::string TempFolder::Read(const std::string& name) const {
    std::ifstream in{_path / name};
    std::ostringstream text;
    // A missing or empty file yields an empty string, not an error.
    text << in.rdbuf();
    return text.str();
}

RunResult RunSkyhoist(const std::string& arguments, int timeLimitSeconds) {
    const TempFolder output;
    const std::string out = (output.Path() / "out").string();
    const std::string err = (output.Path() / "err").string();
    const std::string limit =
        timeLimitSeconds > 0 ? "timeout -s KILL " + std::to_string(timeLimitSeconds) + " " : "";
    const std::string command =
        limit + std::string{SKYHOIST_BINARY} + " " + arguments + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    // The status is in wait format, so an exit code of 3 has to be unpacked; anything but a normal
    // exit becomes -1.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return {code, output.Read("out"), output.Read("err")};
}

}  // namespace Testing
