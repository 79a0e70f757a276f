#include "selection/notes/EndnoteOptionsLayoutCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "selection/notes/NoteOptionsCommon.h"
#include "selection/SelectionExt.h"

QV_REGISTER_IMPLEMENTATION(EndnoteOptionsLayoutCSB, kEndnoteOptionsLayoutCSBImpl)
QV_REGISTER_IMPLEMENTATION(SelectionExt<EndnoteOptionsLayoutCSB>, kEndnoteOptionsLayoutCSBSelectionExtImpl)

namespace {
// The options preferences of the first selected item, a reference added.
INoteOptionsPrefs* QueryOptionsPrefs(IZQUnknown* csb) { return noteoptions::QueryOptionsPrefs(csb, IID_IENDNOTEOPTIONSPREFS); }
} // namespace

EndnoteOptionsLayoutCSB::EndnoteOptionsLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

bool16 EndnoteOptionsLayoutCSB::CanChangeOptions() { return noteoptions::CanChangeOptions(fBoss); }

WideString EndnoteOptionsLayoutCSB::GetOption4() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption3(prefs.get()) : WideString{};
}
void EndnoteOptionsLayoutCSB::SetOption5(WideString value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption4(prefs.get(), value);
}
uint32 EndnoteOptionsLayoutCSB::GetOption6() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption5(prefs.get()) : uint32{};
}
void EndnoteOptionsLayoutCSB::SetOption7(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption6(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetOption8() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption7(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetOption9(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption8(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetOption10() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption9(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetOption11(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption10(prefs.get(), value);
}
uint32 EndnoteOptionsLayoutCSB::GetOption12() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption11(prefs.get()) : uint32{};
}
void EndnoteOptionsLayoutCSB::SetOption13(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption12(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetOption14() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption13(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetOption15(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption14(prefs.get(), value);
}
uint32 EndnoteOptionsLayoutCSB::GetOption16() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption15(prefs.get()) : uint32{};
}
void EndnoteOptionsLayoutCSB::SetOption17(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption16(prefs.get(), value);
}
uint32 EndnoteOptionsLayoutCSB::GetOption18() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption17(prefs.get()) : uint32{};
}
void EndnoteOptionsLayoutCSB::SetOption19(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption18(prefs.get(), value);
}
uint64_t EndnoteOptionsLayoutCSB::GetOption20() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption19(prefs.get()) : uint64_t{};
}
void EndnoteOptionsLayoutCSB::SetOption21(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption20(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetOption22() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption21(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetOption23(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption22(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetOption24() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption23(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetOption25(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption24(prefs.get(), value);
}
uint64_t EndnoteOptionsLayoutCSB::GetOption26() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption25(prefs.get()) : uint64_t{};
}
void EndnoteOptionsLayoutCSB::SetOption27(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption26(prefs.get(), value);
}
uint64_t EndnoteOptionsLayoutCSB::GetOption28() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption27(prefs.get()) : uint64_t{};
}
void EndnoteOptionsLayoutCSB::SetOption29(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption28(prefs.get(), value);
}
int32 EndnoteOptionsLayoutCSB::GetOption30() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    return utils ? utils->GetOption29(prefs.get()) : int32{};
}
void EndnoteOptionsLayoutCSB::SetOption31(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption30(prefs.get(), value);
}
void EndnoteOptionsLayoutCSB::SetOption32(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IEndnoteOptionsUtils> utils;
    if (utils) utils->SetOption31(prefs.get(), value);
}
