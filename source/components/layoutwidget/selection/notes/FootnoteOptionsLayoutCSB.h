#pragma once
// The footnote options of the layout selection: every get and set goes to the
// host's footnote options utility with the options preferences of the first
// selected item's document (nil preferences while nothing is selected).
#include "doc/note_options.h"
#include "runtime/alloc.h"

class FootnoteOptionsLayoutCSB : public CZQUnknown<IFootnoteOptionsSuite>, public qvh::HostAllocated {
public:
    // What its selection extension (SelectionExt) finds and reports.
    static constexpr ZQIID kSuiteIID = IID_IFOOTNOTEOPTIONSSUITE;
    static constexpr const char* kAttributeChangedWithoutData =
        "FootnoteOptionsLayoutCSB::SelectionAttributeChanged. broadcastData is nil";
    explicit FootnoteOptionsLayoutCSB(IZQUnknown* boss);
    bool16 CanChangeOptions() override;
    int32 GetOption4() override;
    void SetOption5(int32 value) override;
    int32 GetOption6() override;
    void SetOption7(int32 value) override;
    int32 GetOption8() override;
    void SetOption9(int32 value) override;
    uint32 GetOption10() override;
    void SetOption11(uint32 value) override;
    uint64_t GetOption12() override;
    void SetOption13(uint64_t value) override;
    uint64_t GetOption14() override;
    void SetOption15(uint64_t value) override;
    int32 GetOption16() override;
    void SetOption17(int32 value) override;
    uint32 GetOption18() override;
    void SetOption19(uint32 value) override;
    uint32 GetOption20() override;
    void SetOption21(uint32 value) override;
    uint64_t GetOption22() override;
    void SetOption23(uint64_t value) override;
    ZQReal GetOption24() override;
    void SetOption25(ZQReal value) override;
    ZQReal GetOption26() override;
    void SetOption27(ZQReal value) override;
    int32 GetOption28() override;
    void SetOption29(int32 value) override;
    ZQReal GetOption30() override;
    void SetOption31(ZQReal value) override;
    bool16 GetOption32() override;
    void SetOption33(bool16 value) override;
    bool16 GetOption34() override;
    void SetOption35(bool16 value) override;
    bool16 GetOption36() override;
    void SetOption37(bool16 value) override;
    bool16 GetOption38(int32 selector) override;
    void SetOption39(int32 selector, bool16 value) override;
    ZQReal GetOption40(int32 selector) override;
    void SetOption41(int32 selector, ZQReal value) override;
    uint64_t GetOption42(int32 selector) override;
    void SetOption43(int32 selector, uint64_t value) override;
    ZQReal GetOption44(int32 selector) override;
    void SetOption45(int32 selector, ZQReal value) override;
    ZQReal GetOption46(int32 selector) override;
    void SetOption47(int32 selector, ZQReal value) override;
    ZQReal GetOption48(int32 selector) override;
    void SetOption49(int32 selector, ZQReal value) override;
    uint32 GetOption50(int32 selector) override;
    void SetOption51(int32 selector, uint32 value) override;
    ZQReal GetOption52(int32 selector) override;
    void SetOption53(int32 selector, ZQReal value) override;
    bool16 GetOption54(int32 selector) override;
    void SetOption55(int32 selector, bool16 value) override;
    uint32 GetOption56(int32 selector) override;
    void SetOption57(int32 selector, uint32 value) override;
    ZQReal GetOption58(int32 selector) override;
    void SetOption59(int32 selector, ZQReal value) override;
    bool16 GetOption60(int32 selector) override;
    void SetOption61(int32 selector, bool16 value) override;
    void SetOption62(uint64_t first, uint64_t second, uint64_t third) override;
};
