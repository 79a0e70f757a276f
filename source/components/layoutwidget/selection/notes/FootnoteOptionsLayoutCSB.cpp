/*
 * Passes footnote options between the layout selection and IFootnoteOptionsUtils. Every access
 * follows one path: QueryOptionsPrefs finds the footnote preferences of the first selected item,
 * the utility is obtained, and the call goes to it with those preferences. The class stores no
 * option, so results follow the selection from call to call. The rule options take a further
 * `selector`, which goes to the utility unchanged. If the utility is absent, getters return a
 * value-initialized result and setters have no effect.
 */
#include "selection/notes/FootnoteOptionsLayoutCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "selection/notes/NoteOptionsCommon.h"
#include "selection/SelectionExt.h"

// Two separate registrations: the suite under one ID and the SelectionExt instantiated over it
// under another. Renaming the class means changing both lines.
QV_REGISTER_IMPLEMENTATION(FootnoteOptionsLayoutCSB, kFootnoteOptionsLayoutCSBImpl)
QV_REGISTER_IMPLEMENTATION(SelectionExt<FootnoteOptionsLayoutCSB>, kFootnoteOptionsLayoutCSBSelectionExtImpl)

namespace {
// The options preferences of the first selected item, a reference added.
INoteOptionsPrefs* QueryOptionsPrefs(IZQUnknown* csb) { return noteoptions::QueryOptionsPrefs(csb, IID_IFOOTNOTEOPTIONSPREFS); }
} // namespace

FootnoteOptionsLayoutCSB::FootnoteOptionsLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

// Shares its test with the endnote suite and hands over nothing but the boss. The setters below do
// not call it, so a caller has to ask before it sets.
bool16 FootnoteOptionsLayoutCSB::CanChangeOptions() { return noteoptions::CanChangeOptions(fBoss); }

int32 FootnoteOptionsLayoutCSB::GetNumberingStyle() {
    // The InterfacePtr takes the reference that the query added and keeps the preferences alive
    // until the method returns. The lookup is repeated in each method on purpose of correctness: a
    // pointer kept from an earlier call could belong to an earlier selection.
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetNumberingStyle(prefs.get()) : int32{};
}
void FootnoteOptionsLayoutCSB::SetNumberingStyle(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The preferences may be null when nothing is selected, and they are passed on without a test
    // here; the only condition for the call is that the utility exists.
    if (utils) utils->SetNumberingStyle(prefs.get(), value);
}
int32 FootnoteOptionsLayoutCSB::GetStartNumber() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The 0 returned without the utility looks the same as a stored 0, so it is no sign of failure
    // by itself.
    return utils ? utils->GetStartNumber(prefs.get()) : int32{};
}
void FootnoteOptionsLayoutCSB::SetStartNumber(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The number goes on unchecked, zero and negative ones included.
    if (utils) utils->SetStartNumber(prefs.get(), value);
}
int32 FootnoteOptionsLayoutCSB::GetRestartNumbering() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The setting is a plain int32 and not a flag, so callers should not reduce it to true or
    // false.
    return utils ? utils->GetRestartNumbering(prefs.get()) : int32{};
}
void FootnoteOptionsLayoutCSB::SetRestartNumbering(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetRestartNumbering(prefs.get(), value);
}
uint32 FootnoteOptionsLayoutCSB::GetReferenceCharacterStyle() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The style is a bare uint32 without a database beside it, so it has meaning only together
    // with the document whose preferences were asked.
    return utils ? utils->GetReferenceCharacterStyle(prefs.get()) : uint32{};
}
void FootnoteOptionsLayoutCSB::SetReferenceCharacterStyle(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // A style value taken from one document must not be set after the selection has moved to
    // another, because the preferences are looked up again at this point.
    if (utils) utils->SetReferenceCharacterStyle(prefs.get(), value);
}
uint64_t FootnoteOptionsLayoutCSB::GetPrefix() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // A 64-bit value, as are the suffix and the separator; keeping it in an int32 or uint32 on the
    // way would cut off its upper half.
    return utils ? utils->GetPrefix(prefs.get()) : uint64_t{};
}
void FootnoteOptionsLayoutCSB::SetPrefix(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The method reports nothing back. Reading the prefix again is the way to learn whether it was
    // taken.
    if (utils) utils->SetPrefix(prefs.get(), value);
}
uint64_t FootnoteOptionsLayoutCSB::GetSuffix() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetSuffix(prefs.get()) : uint64_t{};
}
void FootnoteOptionsLayoutCSB::SetSuffix(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // Independent of SetPrefix: each call makes its own lookup and changes one option.
    if (utils) utils->SetSuffix(prefs.get(), value);
}
int32 FootnoteOptionsLayoutCSB::GetReferencePosition() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetReferencePosition(prefs.get()) : int32{};
}
void FootnoteOptionsLayoutCSB::SetReferencePosition(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The position is passed on as an int32 without a check that it is one of the known choices.
    if (utils) utils->SetReferencePosition(prefs.get(), value);
}
uint32 FootnoteOptionsLayoutCSB::GetNoteParagraphStyle() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetNoteParagraphStyle(prefs.get()) : uint32{};
}
void FootnoteOptionsLayoutCSB::SetNoteParagraphStyle(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // This style and the reference and separator character styles all have the type uint32, so the
    // compiler does not notice when one is passed in place of another.
    if (utils) utils->SetNoteParagraphStyle(prefs.get(), value);
}
uint32 FootnoteOptionsLayoutCSB::GetSeparatorCharacterStyle() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetSeparatorCharacterStyle(prefs.get()) : uint32{};
}
void FootnoteOptionsLayoutCSB::SetSeparatorCharacterStyle(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetSeparatorCharacterStyle(prefs.get(), value);
}
uint64_t FootnoteOptionsLayoutCSB::GetSeparator() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The separator itself is 64 bits wide, while the character style applied to it is the
    // separate uint32 option above.
    return utils ? utils->GetSeparator(prefs.get()) : uint64_t{};
}
void FootnoteOptionsLayoutCSB::SetSeparator(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetSeparator(prefs.get(), value);
}
ZQReal FootnoteOptionsLayoutCSB::GetSpaceBefore() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // Spacing is a ZQReal and not an integer, so fractions survive. No unit is converted here; the
    // number means what the utility takes it to mean.
    return utils ? utils->GetSpaceBefore(prefs.get()) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetSpaceBefore(ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetSpaceBefore(prefs.get(), value);
}
ZQReal FootnoteOptionsLayoutCSB::GetSpaceBetween() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetSpaceBetween(prefs.get()) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetSpaceBetween(ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // Negative spacing is not stopped at this level.
    if (utils) utils->SetSpaceBetween(prefs.get(), value);
}
int32 FootnoteOptionsLayoutCSB::GetFirstBaselineOffset() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // An int32 that goes together with the ZQReal minimum below: they are two options, read and
    // written by separate calls.
    return utils ? utils->GetFirstBaselineOffset(prefs.get()) : int32{};
}
void FootnoteOptionsLayoutCSB::SetFirstBaselineOffset(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetFirstBaselineOffset(prefs.get(), value);
}
ZQReal FootnoteOptionsLayoutCSB::GetFirstBaselineMinimum() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetFirstBaselineMinimum(prefs.get()) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetFirstBaselineMinimum(ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // Setting the minimum leaves the offset option alone; a caller that wants both changed has to
    // make both calls.
    if (utils) utils->SetFirstBaselineMinimum(prefs.get(), value);
}
bool16 FootnoteOptionsLayoutCSB::GetAllowSplitting() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // Without the utility the answer is 0, the same as for an option that is turned off.
    return utils ? utils->GetAllowSplitting(prefs.get()) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetAllowSplitting(bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The flag is handed on as given, with no conversion to 0 or 1.
    if (utils) utils->SetAllowSplitting(prefs.get(), value);
}
bool16 FootnoteOptionsLayoutCSB::GetPlaceAtStoryEnd() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetPlaceAtStoryEnd(prefs.get()) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetPlaceAtStoryEnd(bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // Changes this flag alone; nothing here adjusts the splitting or column options to suit it.
    if (utils) utils->SetPlaceAtStoryEnd(prefs.get(), value);
}
bool16 FootnoteOptionsLayoutCSB::GetSpanColumns() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetSpanColumns(prefs.get()) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetSpanColumns(bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetSpanColumns(prefs.get(), value);
}
bool16 FootnoteOptionsLayoutCSB::GetRuleOn(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // `selector` tells the utility which rule is meant. It is not checked against a range, and a
    // get and a set concern the same rule only if both use the same selector.
    return utils ? utils->GetRuleOn(prefs.get(), selector) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetRuleOn(int32 selector, bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The selector comes before the value, and both are integers, so swapped arguments still
    // compile. SetRuleOn(1, 0) sets 0 for selector 1; with the arguments swapped it would set 1
    // for selector 0.
    if (utils) utils->SetRuleOn(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetRuleWeight(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The weight is read whether or not the rule is on, because GetRuleOn is not consulted.
    return utils ? utils->GetRuleWeight(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetRuleWeight(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetRuleWeight(prefs.get(), selector, value);
}
uint64_t FootnoteOptionsLayoutCSB::GetRuleStrokeType(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The stroke type is a uint64_t, wider than the uint32 used for the rule's colors, so the two
    // kinds of value should not share a variable.
    return utils ? utils->GetRuleStrokeType(prefs.get(), selector) : uint64_t{};
}
void FootnoteOptionsLayoutCSB::SetRuleStrokeType(int32 selector, uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetRuleStrokeType(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetRuleLeftIndent(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetRuleLeftIndent(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetRuleLeftIndent(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // Left indent and width are set one at a time, and nothing here checks that the two fit
    // together.
    if (utils) utils->SetRuleLeftIndent(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetRuleWidth(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetRuleWidth(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetRuleWidth(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetRuleWidth(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetRuleOffset(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The fallback is a zero ZQReal, which equals the answer for a rule with no offset.
    return utils ? utils->GetRuleOffset(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetRuleOffset(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetRuleOffset(prefs.get(), selector, value);
}
uint32 FootnoteOptionsLayoutCSB::GetRuleColor(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetRuleColor(prefs.get(), selector) : uint32{};
}
void FootnoteOptionsLayoutCSB::SetRuleColor(int32 selector, uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // Color and tint are separate options, so a new color keeps whatever tint the utility holds
    // unless SetRuleTint is called too.
    if (utils) utils->SetRuleColor(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetRuleTint(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetRuleTint(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetRuleTint(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The tint is passed on without being scaled or limited to a range, so callers must use the
    // scale that the utility expects.
    if (utils) utils->SetRuleTint(prefs.get(), selector, value);
}
bool16 FootnoteOptionsLayoutCSB::GetRuleOverprint(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetRuleOverprint(prefs.get(), selector) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetRuleOverprint(int32 selector, bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // Concerns the rule's own color; the gap has its own overprint flag, set by
    // SetRuleGapOverprint.
    if (utils) utils->SetRuleOverprint(prefs.get(), selector, value);
}
uint32 FootnoteOptionsLayoutCSB::GetRuleGapColor(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The gap options mirror color, tint and overprint of the rule and use the same selector, so
    // GetRuleColor(1) and GetRuleGapColor(1) ask about the same rule.
    return utils ? utils->GetRuleGapColor(prefs.get(), selector) : uint32{};
}
void FootnoteOptionsLayoutCSB::SetRuleGapColor(int32 selector, uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetRuleGapColor(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetRuleGapTint(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetRuleGapTint(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetRuleGapTint(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // As with the rule's tint, the number goes through unchanged.
    if (utils) utils->SetRuleGapTint(prefs.get(), selector, value);
}
bool16 FootnoteOptionsLayoutCSB::GetRuleGapOverprint(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetRuleGapOverprint(prefs.get(), selector) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetRuleGapOverprint(int32 selector, bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // Does not look at the stroke type, so the flag can be set for a rule whatever stroke it has.
    if (utils) utils->SetRuleGapOverprint(prefs.get(), selector, value);
}
void FootnoteOptionsLayoutCSB::SetNumberingRange(uint64_t first, uint64_t second, uint64_t third) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    // The three values go on in the order given. They share one type, so a mix-up is not caught by
    // the compiler, and neither their order nor their size is compared here.
    if (utils) utils->SetNumberingRange(prefs.get(), first, second, third);
}
