/*
 * Declares footnote settings as getter and setter pairs, so that a caller can read or change one
 * setting without knowing which document holds it. Settings of the notes as a whole take no key,
 * while the GetRule and SetRule families take a selector that picks the rule they address. The
 * class keeps no state of its own. Because the target follows the selection, two calls in a row
 * can reach different documents if the selection changes between them.
 */
#pragma once
// The footnote options of the layout selection: every get and set goes to the
// host's footnote options utility with the options preferences of the first
// selected item's document (nil preferences while nothing is selected).
#include "doc/note_options.h"
#include "runtime/alloc.h"

// Adds no data members, so nothing here has to be refreshed when the selection changes. The
// methods are overrides, so a signature that drifts from the suite interface fails to compile.
class FootnoteOptionsLayoutCSB : public CZQUnknown<IFootnoteOptionsSuite>, public qvh::HostAllocated {
public:
    // What its selection extension (SelectionExt) finds and reports.
    static constexpr ZQIID kSuiteIID = IID_IFOOTNOTEOPTIONSSUITE;
    // A class constant, so code that knows just the class can read the text without an instance.
    static constexpr const char* kAttributeChangedWithoutData =
        "FootnoteOptionsLayoutCSB::SelectionAttributeChanged. broadcastData is nil";
    explicit FootnoteOptionsLayoutCSB(IZQUnknown* boss);
    // The setters return void, so ask this first: a caller can't learn from a setter whether its
    // change took effect.
    bool16 CanChangeOptions() override;
    int32 GetNumberingStyle() override;
    void SetNumberingStyle(int32 value) override;
    int32 GetStartNumber() override;
    void SetStartNumber(int32 value) override;
    int32 GetRestartNumbering() override;
    void SetRestartNumbering(int32 value) override;
    uint32 GetReferenceCharacterStyle() override;
    void SetReferenceCharacterStyle(uint32 value) override;
    // The value is 64 bits wide. Holding it in one of the 32-bit types used by neighbouring
    // settings would lose its upper half.
    uint64_t GetPrefix() override;
    void SetPrefix(uint64_t value) override;
    uint64_t GetSuffix() override;
    void SetSuffix(uint64_t value) override;
    int32 GetReferencePosition() override;
    void SetReferencePosition(int32 value) override;
    uint32 GetNoteParagraphStyle() override;
    void SetNoteParagraphStyle(uint32 value) override;
    uint32 GetSeparatorCharacterStyle() override;
    void SetSeparatorCharacterStyle(uint32 value) override;
    uint64_t GetSeparator() override;
    void SetSeparator(uint64_t value) override;
    ZQReal GetSpaceBefore() override;
    void SetSpaceBefore(ZQReal value) override;
    ZQReal GetSpaceBetween() override;
    void SetSpaceBetween(ZQReal value) override;
    int32 GetFirstBaselineOffset() override;
    void SetFirstBaselineOffset(int32 value) override;
    ZQReal GetFirstBaselineMinimum() override;
    void SetFirstBaselineMinimum(ZQReal value) override;
    bool16 GetAllowSplitting() override;
    void SetAllowSplitting(bool16 value) override;
    bool16 GetPlaceAtStoryEnd() override;
    void SetPlaceAtStoryEnd(bool16 value) override;
    bool16 GetSpanColumns() override;
    void SetSpanColumns(bool16 value) override;
    // Pass the same selector to a getter and its setter to reach the same rule. In the setters the
    // selector comes first. Here both arguments are integers, so SetRuleOn(1, 0) and SetRuleOn(0,
    // 1) both compile but mean different things.
    bool16 GetRuleOn(int32 selector) override;
    void SetRuleOn(int32 selector, bool16 value) override;
    ZQReal GetRuleWeight(int32 selector) override;
    void SetRuleWeight(int32 selector, ZQReal value) override;
    uint64_t GetRuleStrokeType(int32 selector) override;
    void SetRuleStrokeType(int32 selector, uint64_t value) override;
    ZQReal GetRuleLeftIndent(int32 selector) override;
    void SetRuleLeftIndent(int32 selector, ZQReal value) override;
    ZQReal GetRuleWidth(int32 selector) override;
    void SetRuleWidth(int32 selector, ZQReal value) override;
    ZQReal GetRuleOffset(int32 selector) override;
    void SetRuleOffset(int32 selector, ZQReal value) override;
    uint32 GetRuleColor(int32 selector) override;
    void SetRuleColor(int32 selector, uint32 value) override;
    ZQReal GetRuleTint(int32 selector) override;
    void SetRuleTint(int32 selector, ZQReal value) override;
    bool16 GetRuleOverprint(int32 selector) override;
    void SetRuleOverprint(int32 selector, bool16 value) override;
    uint32 GetRuleGapColor(int32 selector) override;
    void SetRuleGapColor(int32 selector, uint32 value) override;
    ZQReal GetRuleGapTint(int32 selector) override;
    void SetRuleGapTint(int32 selector, ZQReal value) override;
    bool16 GetRuleGapOverprint(int32 selector) override;
    void SetRuleGapOverprint(int32 selector, bool16 value) override;
    // Takes three values in one call and has no getter to match, unlike the other setters.
    void SetNumberingRange(uint64_t first, uint64_t second, uint64_t third) override;
};
