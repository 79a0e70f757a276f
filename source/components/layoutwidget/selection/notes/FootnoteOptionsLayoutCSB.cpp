#include "selection/notes/FootnoteOptionsLayoutCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "selection/notes/NoteOptionsCommon.h"
#include "selection/SelectionExt.h"

QV_REGISTER_IMPLEMENTATION(FootnoteOptionsLayoutCSB, kFootnoteOptionsLayoutCSBImpl)
QV_REGISTER_IMPLEMENTATION(SelectionExt<FootnoteOptionsLayoutCSB>, kFootnoteOptionsLayoutCSBSelectionExtImpl)

namespace {
// The options preferences of the first selected item, a reference added.
INoteOptionsPrefs* QueryOptionsPrefs(IZQUnknown* csb) { return noteoptions::QueryOptionsPrefs(csb, IID_IFOOTNOTEOPTIONSPREFS); }
} // namespace

FootnoteOptionsLayoutCSB::FootnoteOptionsLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

bool16 FootnoteOptionsLayoutCSB::CanChangeOptions() { return noteoptions::CanChangeOptions(fBoss); }

int32 FootnoteOptionsLayoutCSB::GetOption4() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption3(prefs.get()) : int32{};
}
void FootnoteOptionsLayoutCSB::SetOption5(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption4(prefs.get(), value);
}
int32 FootnoteOptionsLayoutCSB::GetOption6() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption5(prefs.get()) : int32{};
}
void FootnoteOptionsLayoutCSB::SetOption7(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption6(prefs.get(), value);
}
int32 FootnoteOptionsLayoutCSB::GetOption8() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption7(prefs.get()) : int32{};
}
void FootnoteOptionsLayoutCSB::SetOption9(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption8(prefs.get(), value);
}
uint32 FootnoteOptionsLayoutCSB::GetOption10() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption9(prefs.get()) : uint32{};
}
void FootnoteOptionsLayoutCSB::SetOption11(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption10(prefs.get(), value);
}
uint64_t FootnoteOptionsLayoutCSB::GetOption12() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption11(prefs.get()) : uint64_t{};
}
void FootnoteOptionsLayoutCSB::SetOption13(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption12(prefs.get(), value);
}
uint64_t FootnoteOptionsLayoutCSB::GetOption14() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption13(prefs.get()) : uint64_t{};
}
void FootnoteOptionsLayoutCSB::SetOption15(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption14(prefs.get(), value);
}
int32 FootnoteOptionsLayoutCSB::GetOption16() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption15(prefs.get()) : int32{};
}
void FootnoteOptionsLayoutCSB::SetOption17(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption16(prefs.get(), value);
}
uint32 FootnoteOptionsLayoutCSB::GetOption18() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption17(prefs.get()) : uint32{};
}
void FootnoteOptionsLayoutCSB::SetOption19(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption18(prefs.get(), value);
}
uint32 FootnoteOptionsLayoutCSB::GetOption20() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption19(prefs.get()) : uint32{};
}
void FootnoteOptionsLayoutCSB::SetOption21(uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption20(prefs.get(), value);
}
uint64_t FootnoteOptionsLayoutCSB::GetOption22() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption21(prefs.get()) : uint64_t{};
}
void FootnoteOptionsLayoutCSB::SetOption23(uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption22(prefs.get(), value);
}
ZQReal FootnoteOptionsLayoutCSB::GetOption24() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption23(prefs.get()) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetOption25(ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption24(prefs.get(), value);
}
ZQReal FootnoteOptionsLayoutCSB::GetOption26() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption25(prefs.get()) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetOption27(ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption26(prefs.get(), value);
}
int32 FootnoteOptionsLayoutCSB::GetOption28() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption27(prefs.get()) : int32{};
}
void FootnoteOptionsLayoutCSB::SetOption29(int32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption28(prefs.get(), value);
}
ZQReal FootnoteOptionsLayoutCSB::GetOption30() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption29(prefs.get()) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetOption31(ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption30(prefs.get(), value);
}
bool16 FootnoteOptionsLayoutCSB::GetOption32() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption31(prefs.get()) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetOption33(bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption32(prefs.get(), value);
}
bool16 FootnoteOptionsLayoutCSB::GetOption34() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption33(prefs.get()) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetOption35(bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption34(prefs.get(), value);
}
bool16 FootnoteOptionsLayoutCSB::GetOption36() {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption35(prefs.get()) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetOption37(bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption36(prefs.get(), value);
}
bool16 FootnoteOptionsLayoutCSB::GetOption38(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption37(prefs.get(), selector) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetOption39(int32 selector, bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption38(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetOption40(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption39(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetOption41(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption40(prefs.get(), selector, value);
}
uint64_t FootnoteOptionsLayoutCSB::GetOption42(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption41(prefs.get(), selector) : uint64_t{};
}
void FootnoteOptionsLayoutCSB::SetOption43(int32 selector, uint64_t value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption42(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetOption44(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption43(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetOption45(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption44(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetOption46(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption45(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetOption47(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption46(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetOption48(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption47(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetOption49(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption48(prefs.get(), selector, value);
}
uint32 FootnoteOptionsLayoutCSB::GetOption50(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption49(prefs.get(), selector) : uint32{};
}
void FootnoteOptionsLayoutCSB::SetOption51(int32 selector, uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption50(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetOption52(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption51(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetOption53(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption52(prefs.get(), selector, value);
}
bool16 FootnoteOptionsLayoutCSB::GetOption54(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption53(prefs.get(), selector) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetOption55(int32 selector, bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption54(prefs.get(), selector, value);
}
uint32 FootnoteOptionsLayoutCSB::GetOption56(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption55(prefs.get(), selector) : uint32{};
}
void FootnoteOptionsLayoutCSB::SetOption57(int32 selector, uint32 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption56(prefs.get(), selector, value);
}
ZQReal FootnoteOptionsLayoutCSB::GetOption58(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption57(prefs.get(), selector) : ZQReal{};
}
void FootnoteOptionsLayoutCSB::SetOption59(int32 selector, ZQReal value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption58(prefs.get(), selector, value);
}
bool16 FootnoteOptionsLayoutCSB::GetOption60(int32 selector) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    return utils ? utils->GetOption59(prefs.get(), selector) : bool16{};
}
void FootnoteOptionsLayoutCSB::SetOption61(int32 selector, bool16 value) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption60(prefs.get(), selector, value);
}
void FootnoteOptionsLayoutCSB::SetOption62(uint64_t first, uint64_t second, uint64_t third) {
    InterfacePtr<INoteOptionsPrefs> prefs(QueryOptionsPrefs(fBoss));
    Utils<IFootnoteOptionsUtils> utils;
    if (utils) utils->SetOption61(prefs.get(), first, second, third);
}
