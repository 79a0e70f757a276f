/*
 * Passes endnote options between the layout selection and IEndnoteOptionsUtils. Each getter and
 * setter looks up the endnote preferences through QueryOptionsPrefs, obtains the utility and hands
 * it those preferences with the call. No option is kept in this class, so a call works on whatever
 * is selected at that moment. Without the utility a getter returns a zero or empty value and a
 * setter does nothing. None of them asks CanChangeOptions first; that is left to the caller.
 */
#include "selection/notes/EndnoteOptionsLayoutCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "selection/notes/NoteOptionsCommon.h"
#include "selection/SelectionExt.h"

// The suite and the SelectionExt built over it are registered separately, each under its own ID.
// The extension takes kSuiteIID and the message text from the class, so those members have to stay
// public and keep their names.
QV_REGISTER_IMPLEMENTATION(EndnoteOptionsLayoutCSB, kEndnoteOptionsLayoutCSBImpl)
QV_REGISTER_IMPLEMENTATION(SelectionExt<EndnoteOptionsLayoutCSB>, kEndnoteOptionsLayoutCSBSelectionExtImpl)

namespace {
// The options preferences of the first selected item, a reference added.
INoteOptionsPrefs* QueryOptionsPrefs(IZQUnknown* csb) { return noteoptions::QueryOptionsPrefs(csb, IID_IENDNOTEOPTIONSPREFS); }
} // namespace

EndnoteOptionsLayoutCSB::EndnoteOptionsLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

// The shared helper gets only the boss and no preferences ID, so endnotes and footnotes follow the
// same rule here.
bool16 EndnoteOptionsLayoutCSB::CanChangeOptions() { return noteoptions::CanChangeOptions(fBoss); }

WideString EndnoteOptionsLayoutCSB::GetTitle() {
    // The query adds a reference, so its result goes straight into an InterfacePtr, which holds it
    // until the method returns. The utility gets the bare pointer and only borrows it for the
    // call.
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetTitle(prefs.get()) : WideString{};
}
void EndnoteOptionsLayoutCSB::SetTitle(WideString value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    // The preferences pointer is passed on without a test, so it is the utility that meets a null
    // one when nothing is selected. `value` is this method's own copy, so the caller's string
    // cannot change through the call.
    if (utils) utils->SetTitle(prefs.get(), value);
}
uint32 EndnoteOptionsLayoutCSB::GetTitleParagraphStyle() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    // The fallback is 0, which a caller cannot tell from a stored 0.
    return utils ? utils->GetTitleParagraphStyle(prefs.get()) : uint32{};
}
void EndnoteOptionsLayoutCSB::SetTitleParagraphStyle(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    // Setters return nothing, so a caller that must know whether the style was taken has to read
    // it back.
    if (utils) utils->SetTitleParagraphStyle(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetNumberingStyle() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    // The style travels as a plain int32; this layer neither interprets it nor limits its range.
    return utils ? utils->GetNumberingStyle(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetNumberingStyle(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetNumberingStyle(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetStartNumber() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    // Without the utility this yields 0, which should not be read as a start number that somebody
    // set.
    return utils ? utils->GetStartNumber(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetStartNumber(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    // Zero and negative numbers are passed on as they come; any limit has to be applied by the
    // caller or the utility.
    if (utils) utils->SetStartNumber(prefs.get(), value);
}
uint32 EndnoteOptionsLayoutCSB::GetReferenceCharacterStyle() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetReferenceCharacterStyle(prefs.get()) : uint32{};
}
void EndnoteOptionsLayoutCSB::SetReferenceCharacterStyle(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    // The preferences are looked up anew for each set, so several options set in a row go to
    // different documents if the selection moves to another one in between.
    if (utils) utils->SetReferenceCharacterStyle(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetNumberingScope() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetNumberingScope(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetNumberingScope(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetNumberingScope(prefs.get(), value);
}
uint32 EndnoteOptionsLayoutCSB::GetNoteParagraphStyle() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetNoteParagraphStyle(prefs.get()) : uint32{};
}
void EndnoteOptionsLayoutCSB::SetNoteParagraphStyle(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    // The argument order is the same in all setters here: preferences first, then the value.
    if (utils) utils->SetNoteParagraphStyle(prefs.get(), value);
}
uint32 EndnoteOptionsLayoutCSB::GetSeparatorCharacterStyle() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetSeparatorCharacterStyle(prefs.get()) : uint32{};
}
void EndnoteOptionsLayoutCSB::SetSeparatorCharacterStyle(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetSeparatorCharacterStyle(prefs.get(), value);
}
uint64_t EndnoteOptionsLayoutCSB::GetPrefix() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    // The prefix is handled as a 64-bit value, unlike the title, which is a WideString. Its type
    // must match in getter and setter, or the upper half would be lost on a round trip.
    return utils ? utils->GetPrefix(prefs.get()) : uint64_t{};
}
void EndnoteOptionsLayoutCSB::SetPrefix(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetPrefix(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetReferencePosition() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetReferencePosition(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetReferencePosition(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetReferencePosition(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetRestartNumbering() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetRestartNumbering(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetRestartNumbering(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetRestartNumbering(prefs.get(), value);
}
uint64_t EndnoteOptionsLayoutCSB::GetSuffix() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetSuffix(prefs.get()) : uint64_t{};
}
void EndnoteOptionsLayoutCSB::SetSuffix(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    // Prefix and suffix are set by separate calls, so changing both is not a single step.
    if (utils) utils->SetSuffix(prefs.get(), value);
}
uint64_t EndnoteOptionsLayoutCSB::GetSeparator() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetSeparator(prefs.get()) : uint64_t{};
}
void EndnoteOptionsLayoutCSB::SetSeparator(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetSeparator(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetPlacement() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetPlacement(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetPlacement(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetPlacement(prefs.get(), value);
}
// Write-only: the class declares no getter for the story, so a caller cannot read back what was
// set.
void EndnoteOptionsLayoutCSB::SetStory(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetStory(prefs.get(), value);
}
