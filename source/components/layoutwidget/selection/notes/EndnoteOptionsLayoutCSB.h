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
    WideString GetTitle() override;
    void SetTitle(WideString value) override;
    uint32 GetTitleParagraphStyle() override;
    void SetTitleParagraphStyle(uint32 value) override;
    int32 GetNumberingStyle() override;
    void SetNumberingStyle(int32 value) override;
    int32 GetStartNumber() override;
    void SetStartNumber(int32 value) override;
    uint32 GetReferenceCharacterStyle() override;
    void SetReferenceCharacterStyle(uint32 value) override;
    int32 GetNumberingScope() override;
    void SetNumberingScope(int32 value) override;
    uint32 GetNoteParagraphStyle() override;
    void SetNoteParagraphStyle(uint32 value) override;
    uint32 GetSeparatorCharacterStyle() override;
    void SetSeparatorCharacterStyle(uint32 value) override;
    uint64_t GetPrefix() override;
    void SetPrefix(uint64_t value) override;
    int32 GetReferencePosition() override;
    void SetReferencePosition(int32 value) override;
    int32 GetRestartNumbering() override;
    void SetRestartNumbering(int32 value) override;
    uint64_t GetSuffix() override;
    void SetSuffix(uint64_t value) override;
    uint64_t GetSeparator() override;
    void SetSeparator(uint64_t value) override;
    int32 GetPlacement() override;
    void SetPlacement(int32 value) override;
    void SetStory(uint64_t value) override;
};
