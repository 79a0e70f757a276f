/*
 * Reads and applies column options for the text frames in the layout selection. The frame list is
 * worked out afresh from the layout target by each operation, so nothing is cached between calls.
 * Applying goes from the changed options, through the rule table, to a set of operations without
 * duplicates, and from there to the text frame utility.
 */
#include "textoptions/TextFrameOptionsLayoutCSB.h"

#include <algorithm>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "sel/layout_target.h"
#include "selection/SelectionExt.h"

QV_REGISTER_IMPLEMENTATION(TextFrameOptionsLayoutCSB, kTextFrameOptionsLayoutCSBImpl)
QV_REGISTER_IMPLEMENTATION(SelectionExt<TextFrameOptionsLayoutCSB>, kTextFrameOptionsLayoutCSBSelectionExtImpl)

namespace {

// Which operation applies each option.
struct OptionRule {
    int32 option;
    TextFrameOptionsLayoutCSB::Operation operation;
};
// ApplyOptions looks at the options listed here and at no others, and runs the operations in the
// order of their first changed option. A new option needs a row to take effect.
constexpr OptionRule kOptionRules[] = {
    {kColumnCountOption, TextFrameOptionsLayoutCSB::Operation::kColumns},
    {kGutterOption, TextFrameOptionsLayoutCSB::Operation::kColumns},
};

} // namespace

TextFrameOptionsLayoutCSB::TextFrameOptionsLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

TextFrameOptionsLayoutCSB::Operation TextFrameOptionsLayoutCSB::OperationOf(int32 option) {
    for (const OptionRule& rule : kOptionRules)
        if (rule.option == option) return rule.operation;
    // An option without a row gets this answer too, so the result does not show that ApplyOptions
    // handles it.
    return Operation::kColumns;
}

UIDList TextFrameOptionsLayoutCSB::TextFrames() const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    const UIDList items = target ? target->GetItemList(1, 0) : UIDList();
    UIDList frames(items.GetDataBase());
    for (UID uid : items.Items()) {
        // Having the text frame options interface is what makes an item a text frame here; other
        // selected items are dropped.
        InterfacePtr<ITextFrameOptions> options(UIDRef(items.GetDataBase(), uid), IID_ITEXTFRAMEOPTIONS);
        if (options) frames.Append(uid);
    }
    return frames;
}

bool16 TextFrameOptionsLayoutCSB::CanApplyTextFrameOptions() { return TextFrames().IsEmpty() ? 0 : 1; }

// Values are appended without clearing the vectors, and either pointer may be null. A frame that
// is skipped is skipped for both, so equal positions describe the same frame if both vectors start
// out empty.
void TextFrameOptionsLayoutCSB::GetColumnInfo(std::vector<int32>* counts, std::vector<ZQReal>* gutters) {
    const UIDList frames = TextFrames();
    for (int32 i = 0; i < frames.Length(); ++i) {
        InterfacePtr<ITextFrameOptions> options(frames.GetRef(i), IID_ITEXTFRAMEOPTIONS);
        if (!options) continue;
        if (counts) counts->push_back(options->GetColumnCount());
        if (gutters) gutters->push_back(options->GetGutter());
    }
}

bool16 TextFrameOptionsLayoutCSB::ReadOptions(ITextFrameOptionsData* data) {
    return data ? data->ReadFrom(TextFrames()) : 0;
}

ErrorCode TextFrameOptionsLayoutCSB::ApplyOptions(ITextFrameOptionsData* data) {
    if (!data) return kFailure;
    // Only changed options are applied: one shown as mixed and left alone
    // keeps each frame's own value. Each operation runs once.
    std::vector<Operation> due;
    // With both column count and gutter changed, the second row finds kColumns already due and
    // adds nothing. With nothing changed the list stays empty and the answer is kSuccess.
    for (const OptionRule& rule : kOptionRules)
        if (data->GetState(rule.option) == kOptionChanged &&
            std::find(due.begin(), due.end(), rule.operation) == due.end())
            due.push_back(rule.operation);
    ErrorCode result = kSuccess;
    for (Operation operation : due) {
        ErrorCode done = kSuccess;
        // An operation added to the enum needs its own case, since without one it would be
        // reported as a success and do nothing.
        switch (operation) {
        case Operation::kColumns: done = ApplyColumnOptions(data); break;
        }
        // A failure does not stop the remaining operations; the last failure is the one returned.
        if (done != kSuccess) result = done;
    }
    return result;
}

ErrorCode TextFrameOptionsLayoutCSB::ApplyColumnOptions(ITextFrameOptionsData* data) {
    Utils<ITextFrameOptionsUtils> utils;
    return utils ? utils->ApplyColumnOptions(TextFrames(), data) : kFailure;
}
