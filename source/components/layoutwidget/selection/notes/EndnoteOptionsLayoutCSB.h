#pragma once
// The endnote options of the layout selection: every get and set goes to the
// host's endnote options utility with the options preferences of the first
// selected item's document (nil preferences while nothing is selected).
#include "doc/note_options.h"
#include "runtime/alloc.h"

class EndnoteOptionsLayoutCSB : public CZQUnknown<IEndnoteOptionsSuite>, public qvh::HostAllocated {
public:
    // What its selection extension (SelectionExt) finds and reports.
    static constexpr ZQIID kSuiteIID = IID_IENDNOTEOPTIONSSUITE;
    static constexpr const char* kAttributeChangedWithoutData =
        "EndnoteOptionsLayoutCSB::SelectionAttributeChanged. broadcastData is nil";
    explicit EndnoteOptionsLayoutCSB(IZQUnknown* boss);
    bool16 CanChangeOptions() override;
    WideString GetOption4() override;
    void SetOption5(WideString value) override;
    uint32 GetOption6() override;
    void SetOption7(uint32 value) override;
    int32 GetOption8() override;
    void SetOption9(int32 value) override;
    int32 GetOption10() override;
    void SetOption11(int32 value) override;
    uint32 GetOption12() override;
    void SetOption13(uint32 value) override;
    int32 GetOption14() override;
    void SetOption15(int32 value) override;
    uint32 GetOption16() override;
    void SetOption17(uint32 value) override;
    uint32 GetOption18() override;
    void SetOption19(uint32 value) override;
    uint64_t GetOption20() override;
    void SetOption21(uint64_t value) override;
    int32 GetOption22() override;
    void SetOption23(int32 value) override;
    int32 GetOption24() override;
    void SetOption25(int32 value) override;
    uint64_t GetOption26() override;
    void SetOption27(uint64_t value) override;
    uint64_t GetOption28() override;
    void SetOption29(uint64_t value) override;
    int32 GetOption30() override;
    void SetOption31(int32 value) override;
    void SetOption32(uint64_t value) override;
};
