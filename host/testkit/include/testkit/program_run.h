#pragma once
// Running the project's programs as a person runs them from a shell: the
// end-to-end tests' runner of qvhost.
#include <string>
#include "testkit/host_hooks.h"

namespace qvh::test {

struct ProgramRun {
    int status = -1;  // the exit status (128 + n after signal n, 124 after the timeout); -1 when it could not start
    std::string out, err;
};

// Runs `commandLine` through the shell (so arguments are quoted as a person
// quotes them) and collects its standard output and error; a run that takes
// more than a minute is stopped.
ProgramRun RunProgram(const std::string& commandLine);

#ifdef QV_TEST_BIN_DIR
// qvhost of this build with `arguments`, `environment` (NAME=value ...) set
// for it.
inline ProgramRun RunQvhost(const std::string& arguments, const std::string& environment = "") {
    return RunProgram(environment + " " + std::string(QV_TEST_BIN_DIR) + "/qvhost " + arguments);
}
#endif

} // namespace qvh::test
