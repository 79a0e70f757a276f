#pragma once
// The rotate, scale and shear tools of the layout's tool box: one design
// with the values of TransformToolTraits. A press with one of them reaches
// its tracker (the tool's class is the tracker type); a double click on its
// button opens its dialog.
#include <string>

#include "public/ids/LayoutUIWidgetIDs.h"
#include "widgets/tools.h"

struct TransformToolTraits {
    const char* name;       // untranslated, as the tool box and scripts name it
    const char* hintPrefix; // the translation keys of its hints begin so
    WidgetID button;
    int32 dialog;           // its dialog's 'VIEW' resource
    int32 scriptID;         // four characters
};

namespace transform {
constexpr TransformToolTraits kRotateToolTraits{"Rotate Tool", "kRotateTool", kRotateToolWidgetID, 1001, 0x726F546C};
constexpr TransformToolTraits kScaleToolTraits{"Scale Tool", "kScaleTool", kScaleToolWidgetID, 3001, 0x7363546C};
constexpr TransformToolTraits kShearToolTraits{"Shear Tool", "kShearTool", kShearToolWidgetID, 4001, 0x7368546C};
// The six translation keys of a tool's hint.
std::string HintKey(const TransformToolTraits& traits, const char* ending);
// What a double click on the tool's button does: the locked warning, or
// its dialog when the selection can be transformed and the dialog exists.
void DisplayTransformOptions(const TransformToolTraits& traits);
} // namespace transform

class TransformTool : public CTool {
public:
    TransformTool(IZQUnknown* boss, const TransformToolTraits& traits);
    void Init() override;
    void Select() override { CTool::Select(); }
    void DisplayOptions() override;
    int32 GetScriptID() const override { return fTraits.scriptID; }

private:
    const TransformToolTraits& fTraits;
};

class RotateTool final : public TransformTool {
public:
    explicit RotateTool(IZQUnknown* boss) : TransformTool(boss, transform::kRotateToolTraits) {}
};
class ScaleTool final : public TransformTool {
public:
    explicit ScaleTool(IZQUnknown* boss) : TransformTool(boss, transform::kScaleToolTraits) {}
};
class ShearTool final : public TransformTool {
public:
    explicit ShearTool(IZQUnknown* boss) : TransformTool(boss, transform::kShearToolTraits) {}
};
