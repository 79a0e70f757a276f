// The pill data of text frames and the session's pill service.
#include "doc/selection_pill.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "doc/document.h"
#include "ids/host_iids.h"

#include <filesystem>
#include "doc_registration.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Holds one frame's pill. The colour list doubles as the flag for having a pill: it is empty when
// there is none and has three entries after Set, so there is no separate flag to keep in step.
class SelectionPillData final : public CPersistent<ISelectionPillData>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    void Set(const std::vector<ZQReal>& color, const std::string& text, const std::string& iconPath) override {
        PreDirty();
        fColor = color;
        // Exactly three components are kept. {0.5} becomes {0.5, 0, 0}, a fourth value is dropped,
        // and even an empty colour becomes {0, 0, 0}, which still counts as a pill.
        fColor.resize(3, 0.0);
        fText = text;
        fIcon = iconPath;
    }
    void Clear() override {
        PreDirty();
        fColor.clear();
        fText.clear();
        fIcon.clear();
    }
    bool16 HasPill() const override { return fColor.empty() ? 0 : 1; }
    std::vector<ZQReal> GetColor() const override { return fColor; }
    std::string GetText() const override { return fText; }
    std::string GetIconPath() const override { return fIcon; }
    // One body serves reading and writing, so the order of count, components, text and icon is the
    // stored format.
    void ReadWrite(IZQStream* s) {
        int32_t n = static_cast<int32_t>(fColor.size());
        s->XferInt32(n);
        // When reading, the list must have its size before the loop fills it. A count outside 0 to
        // 3 gives an empty list, which means no pill.
        if (s->IsReading()) fColor.assign(n >= 0 && n <= 3 ? static_cast<size_t>(n) : 0, 0.0);
        for (ZQReal& c : fColor) s->XferReal(c);
        s->XferString(fText);
        s->XferString(fIcon);
    }

private:
    std::vector<ZQReal> fColor;
    std::string fText;
    std::string fIcon;
};

class SelectionPillService final : public CZQUnknown<ISelectionPillService>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void GetPillColor(std::vector<ZQReal>& color, const UIDRef& frame) override {
        InterfacePtr<ISelectionPillData> data(frame, IID_ISELECTIONPILLDATA);
        // The caller's list is overwritten in both cases, so a frame without a pill hands back an
        // empty list and not an earlier colour.
        color = data && data->HasPill() ? data->GetColor() : std::vector<ZQReal>{};
    }
    bool HasPill(const UIDRef& frame) override {
        InterfacePtr<ISelectionPillData> data(frame, IID_ISELECTIONPILLDATA);
        return data && data->HasPill();
    }
    bool16 GetPillIconAndText(const UIDRef& frame, QVFile& icon, ZQString& text) override {
        InterfacePtr<ISelectionPillData> data(frame, IID_ISELECTIONPILLDATA);
        if (!data || !data->HasPill()) return 0;
        // The text is handed over before the icon is looked at. A pill with text but no icon
        // therefore fills text and still returns 0, leaving icon as it was.
        text = ZQString(data->GetText());
        if (data->GetIconPath().empty()) return 0;
        // A relative picture lies beside the document's file.
        std::filesystem::path path(data->GetIconPath());
        IDataBase* db = frame.GetDataBase();
        InterfacePtr<IDocument> document(db ? static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT))
                                            : nullptr);
        // For a document at /a/b/c.doc, the icon ../p.png becomes /a/b/../p.png and, once
        // normalised, /a/p.png. While the document has no file path, a relative icon path stays
        // relative.
        if (path.is_relative() && document && !document->GetFilePath().empty())
            path = std::filesystem::path(document->GetFilePath()).parent_path() / path;
        icon = QVFile(qvh::FromUTF8(path.lexically_normal().string()));
        return 1;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterPersistentHostImplementation<SelectionPillData>(kSelectionPillDataImpl);
    RegisterHostImplementation<SelectionPillService>(kSelectionPillServiceImpl);
    all.addIns.push_back({kTextFrameBoss, {{IID_ISELECTIONPILLDATA, kSelectionPillDataImpl}}});
    all.addIns.push_back({kSessionBoss, {{IID_ISELECTIONPILLSERVICE, kSelectionPillServiceImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
