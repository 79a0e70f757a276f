#pragma once
#include <cstdint>

namespace qvh::detail {
int32_t SessionRunState();
void SetSessionRunState(int32_t state);
void DefineHostBosses();
void CreateSession();
void DestroySession();
} // namespace qvh::detail
