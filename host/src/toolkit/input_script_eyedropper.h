#pragma once
// Private: the played script's eyedropper line (toolkit/input_script.h).
#include <string>
#include <vector>

namespace qvh::detail {
// Whether the words after "eyedropper" can be played; why not.
bool CheckEyeDropperWords(const std::vector<std::string>& words, std::string* why);
// Sets what the words say and answers what the eyedropper holds after.
std::string PlayEyeDropperWords(const std::vector<std::string>& words);
} // namespace qvh::detail
