#include "testkit/program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "testkit/host_hooks.h"

namespace qvh::test {

ProgramRun RunProgram(const std::string& commandLine) {
    static std::atomic<int> runs{0};
    const std::filesystem::path errFile = std::filesystem::temp_directory_path() /
        ("qv-run-" + std::to_string(::getpid()) + "-" + std::to_string(runs++) + ".err");
    // The environment settings of the line stay in front of the program; the
    // timeout goes around the whole line through a shell of its own.
    const std::string command = "timeout 60 sh -c '" + [&] {
        std::string quoted;
        for (char c : commandLine) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted;
    }() + "' 2>" + errFile.string();
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream err;
    err << in.rdbuf();
    run.err = err.str();
    std::filesystem::remove(errFile);
    return run;
}

} // namespace qvh::test
