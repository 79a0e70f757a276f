#pragma once
// The hand tool of the layout's tool box: a press drags the view about (its
// tracker is GrabberHandTracker); a double click on its button shows the
// page that is in view whole.
#include "widgets/tools.h"

class GrabberHandTool final : public CTool {
public:
    explicit GrabberHandTool(IZQUnknown* boss);
    void Init() override;
    void DisplayOptions() override;
    int32 GetScriptID() const override;
};

namespace hand {
// The tool's four-character script ID, 'haTl'.
constexpr int32 kGrabberHandToolScriptID = 0x6861546C;
} // namespace hand
