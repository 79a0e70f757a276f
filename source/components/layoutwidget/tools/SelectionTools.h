#pragma once
// The selection tool and the direct selection tool of the layout's tool
// box: their names, hints, buttons, script IDs and options.
#include "widgets/tools.h"

class PointerTool final : public CTool {
public:
    explicit PointerTool(IZQUnknown* boss);
    void Init() override;
    // Starts the hover watchers and resets the live-corner mode, except
    // when the tool comes back after a temporary tool.
    void Select() override;
    void DisplayOptions() override;
    int32 GetScriptID() const override;
};

class DirectSelectTool final : public CTool {
public:
    explicit DirectSelectTool(IZQUnknown* boss);
    void Init() override;
    void DisplayOptions() override;
    int32 GetScriptID() const override;
};

namespace tools {
// The four-character script IDs of the two tools.
constexpr int32 kPointerToolScriptID = 0x73654C74;       // 'seLt'
constexpr int32 kDirectSelectToolScriptID = 0x64734C74;  // 'dsLt'
// Whether something is selected in the front layout view and every selected
// item is locked.
bool HaveSelectedItemsAndAllLocked();
} // namespace tools
