#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    Runner::RunnerOptions options;
    if (const std::optional<int> done = Runner::ReadCommandLine(argc, argv, options)) {
        return *done;
    }
    return Runner::Run(options);
}
