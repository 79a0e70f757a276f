#pragma once
// What the eyedropper's picking, applying and sampling share: the item
// questions they ask, the store's warning, and the apply of a pick onto
// target items.
#include <cstdint>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "runtime/geometry.h"
#include "sel/eyedropper.h"

namespace eyedropper {

// The picked fill's kind for a process colour sampled from a picture: its
// colour space and components lie in the store, and an apply makes the
// colour in the targets' document.
constexpr int32 kSampledProcessColor = 3;
// The name of a sampled process colour ("C=0 M=100 Y=100 K=0",
// "R=255 G=0 B=0", "L=100 a=0 b=0") and its colour on screen, 0xRRGGBB.
std::string SampledColorName(int32 code, const ZQReal* components);
uint32_t SampledColorRGB(int32 code, const ZQReal* components);

// Whether `item` is a page item of an open document.
bool IsPageItem(const UIDRef& item);
// Whether the session's graphic state has its fill side active.
bool FillSideActive();
// Writes the pick's warning kind into the store.
void StoreWarning(IEyeDropperData* store, int32 kind);
// The item's path bounds on the pasteboard.
ZQRect PathBounds(const UIDRef& item);
// The left top of what the item's position is measured against: its page,
// else its spread, on the pasteboard.
ZQPoint MeasuringOrigin(const UIDRef& item);
// The first source item of the store's pick that is still there (its
// document open, the item not deleted); kInvalidUIDRef otherwise.
UIDRef PickSource(IEyeDropperData* store);
// What of a part's transparency the preferences take: its basics (opacity
// and blend) when its basic option is on, its shadow when its effects
// option is on and its preferences list the part's shadow.
struct TransparencyRules {
    bool basics = false, shadow = false;
};
TransparencyRules TransparencyRulesFor(int32 kind);
// The parts whose transparency an apply puts on the targets, by the pick's
// mode and the proxy flag (1: only the active side).
std::vector<int32> TransparencyKindsToApply(int32 mode, int32 proxyFlag);
// Puts what the store holds onto `targets`: the paint as one command (the
// source's swatches carried into the targets' document first, each once),
// then the dimensions, item by item. What fails does not stop the rest;
// the answer is then kFailure. kSuccess when everything applied.
ErrorCode ApplyPick(IEyeDropperData* store, const UIDRef& source, const UIDList& targets, int32 proxyFlag = 0);

} // namespace eyedropper
