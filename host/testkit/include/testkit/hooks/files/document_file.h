#pragma once
// The test kit's hooks into the host behind "files/document_file.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "files/document_file.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// The steps of a save, for tests that make one fail.
enum class SaveStep { kCreate, kWrite, kSync, kRename };
// While the scope lives, saving fails at `step` with `errorNumber` (errno).
class ScopedSaveFault {
public:
    ScopedSaveFault(SaveStep step, int errorNumber);
    ~ScopedSaveFault();
    ScopedSaveFault(const ScopedSaveFault&) = delete;
    ScopedSaveFault& operator=(const ScopedSaveFault&) = delete;
};
} // namespace qvh::test

QVHOST_PUBLIC_END
