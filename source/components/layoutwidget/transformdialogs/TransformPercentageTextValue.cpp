/*
 * Turns the text of a scale field into a percentage, reading it first as a percentage and then as
 * a length. A length is divided by the current extent of the front view's selection, and the
 * subclass's answer to the width and height questions picks the extent. Nothing is cached, so each
 * conversion measures the selection again.
 */
#include "transformdialogs/TransformPercentageTextValue.h"

#include <cmath>

#include "public/interfaces/ILayoutUIUtils.h"
#include "doc/doc_utils.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "session/transform_prefs.h"
#include "session/workspace.h"
#include "widgets/control_view.h"

namespace {

// Extents smaller than this count as zero, so a flat selection is refused instead of giving a huge
// or infinite percentage.
constexpr ZQReal kTiny = 1e-8;
// The bounds utility's kinds: the stroke's edge, the path's.
constexpr int32 kStrokeBounds = 0;
constexpr int32 kPathBounds = 1;
// The transform preferences' visible bounds.
constexpr uint32 kVisibleBoundsKind = 1;

// The front view's selected items.
UIDList FrontItems() {
    // Each step passes on a null from the one before, so a missing view, selection manager or
    // layout target ends as an empty list, which ConvertToPercentage refuses.
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IControlView> front(layout ? layout->QueryFrontView() : nullptr);
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> manager(front && selection ? selection->QueryViewSelectionManager(front.get())
                                                               : nullptr);
    InterfacePtr<ILayoutTarget> target(manager ? static_cast<ILayoutTarget*>(manager->QuerySuite(IID_ILAYOUTTARGET))
                                               : nullptr);
    return target ? target->GetItemList() : UIDList();
}

} // namespace

ZQReal CTransformPercentageTextValue::GetTextAsValue(const std::string& text, int16* state) const {
    int16 read = kNotAValue;
    ZQReal value = PercentTextValue::GetTextAsValue(text, &read);
    // Only kOtherKind leads to the length reading; any other state from the percentage reading
    // stands. Text that is no valid length either keeps kOtherKind.
    if (read == kOtherKind) {
        // Not a percentage: perhaps a length, the size the items get.
        const MeasurementTextValue lengths;
        int16 asLength = kNotAValue;
        const ZQReal length = lengths.GetTextAsValue(text, &asLength);
        ZQReal percentage = 0;
        if (asLength == kValid && ConvertToPercentage(length, &percentage)) {
            value = percentage;
            read = kValid;
        } else if (asLength == kValid) {
            // A readable length that cannot be converted must not pass as valid, since value still
            // holds the percentage reading's result.
            read = kNotAValue;
        }
    }
    if (state) *state = read;
    return value;
}

bool CTransformPercentageTextValue::IsWidthWidget() const {
    QV_ASSERT_FAIL("Subclasses should override IsWidthWidget()");
    return false;
}

bool CTransformPercentageTextValue::IsHeightWidget() const {
    QV_ASSERT_FAIL("Subclasses should override IsHeightWidget()");
    return false;
}

// Writes *percentage only on success. With a 60 pt high selection, 90 pt in the height field gives
// 100 * 90 / 60 = 150.
bool CTransformPercentageTextValue::ConvertToPercentage(ZQReal length, ZQReal* percentage) const {
    InterfacePtr<ITransformPrefs> prefs(QuerySessionPreferences<ITransformPrefs>());
    // Without preferences the path's bounds are measured.
    const int32 kind = prefs && prefs->GetBoundsKind() == kVisibleBoundsKind ? kStrokeBounds : kPathBounds;
    const UIDList items = FrontItems();
    Utils<IBoundsUtils> bounds;
    if (items.IsEmpty() || !bounds) return false;
    const ZQRect box = bounds->GetBounds(items, kPasteboardSpace, ZQMatrix{}, kind);
    ZQReal now = 0;
    if (IsWidthWidget())
        now = box.Width();
    else if (IsHeightWidget())
        now = box.Height();
    else
        QV_ASSERT_FAIL("Unknown widget");
    // No extent to scale from: no percentage gives the length.
    if (std::abs(now) < kTiny) return false;
    // The dialog's percentages scale the items from the size they have.
    *percentage = 100.0 * length / now;
    return true;
}
