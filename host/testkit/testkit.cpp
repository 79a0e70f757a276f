#include "testkit/testkit.h"

namespace qvh::test {

std::string AssertionTexts() {
    std::string all;
    for (auto& text : AssertionLog::Texts()) all += text + "\n";
    return all;
}

} // namespace qvh::test
