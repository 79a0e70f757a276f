// The guide suite of the layout selection and its command (sel/guide_suite.h).
#include "sel/guide_suite.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/swatches.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"
#include "sel/layout_target.h"

namespace qvh::detail {
namespace {

// Reads and changes the view threshold and colour of the guides in a layout selection. The suite
// filters the guides out of the ILayoutTarget on its boss and answers queries from their
// IGuideData. Changes go through a command: the suite fills the data object on the command's boss,
// and the command checks the values before it writes them to each guide. Page item observers are
// told both before and after the change.
void Fail(const std::string& name, const std::string& why) { ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why); }

// The selected guides of the concrete selection `csb`.
UIDList SelectedGuides(IZQUnknown* csb) {
    // Guides are recognised by their boss class and keep their selection order. Without a layout
    // target the list is empty.
    InterfacePtr<ILayoutTarget> target(csb, IID_ILAYOUTTARGET);
    const UIDList selected = target ? target->GetItemList(0, 0) : UIDList{};
    IDataBase* db = selected.GetDataBase();
    UIDList guides(db);
    for (UID uid : selected.Items())
        if (db && db->GetClass(uid) == kGuideItemBoss) guides.Append(uid);
    return guides;
}

InterfacePtr<IGuideData> GuideOf(IDataBase* db, UID uid) {
    return InterfacePtr<IGuideData>(db ? static_cast<IGuideData*>(db->Instantiate(uid, IID_IGUIDEDATA)) : nullptr);
}

// The flags are kept apart from the values, because 0 is a valid threshold and kInvalidUID an
// accepted colour; neither could also mean "leave unchanged".
class GuideOptionsCmdData : public CZQUnknown<IGuideOptionsCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(bool16 setThreshold, ZQReal threshold, bool16 setColor, UID color) override {
        fSetThreshold = setThreshold;
        fThreshold = threshold;
        fSetColor = setColor;
        fColor = color;
    }
    bool16 SetsThreshold() const override { return fSetThreshold; }
    ZQReal GetThreshold() const override { return fThreshold; }
    bool16 SetsColor() const override { return fSetColor; }
    UID GetColor() const override { return fColor; }

private:
    bool16 fSetThreshold = 0, fSetColor = 0;
    ZQReal fThreshold = 0;
    UID fColor{0};
};

class SetGuideOptionsCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        const std::string name = "Guide Options";
        InterfacePtr<IGuideOptionsCmdData> data(this, IID_IGUIDEOPTIONSCMDDATA);
        IDataBase* db = GetItemList()->GetDataBase();
        if (!data || !db) return Fail(name, "no guides or options given");
        const ZQReal threshold = data->GetThreshold();
        // Written as a negated range test so that NaN, for which every comparison is false, is
        // refused too. Both limits are allowed.
        if (data->SetsThreshold() && !(threshold >= 0 && threshold <= model::kMaxGuideViewThreshold))
            return Fail(name, "the view threshold must lie between 0 % and 4000 %");
        const UID color = data->GetColor();
        // kInvalidUID passes without a swatch lookup and is written to the guides as it is.
        if (data->SetsColor() && color != kInvalidUID) {
            InterfacePtr<ISwatch> swatch(static_cast<ISwatch*>(db->Instantiate(color, IID_ISWATCH)));
            if (!swatch) return Fail(name, "UID " + std::to_string(color.Get()) + " is not a swatch");
        }
        // Has to come before the loop, while the guides still hold their old values; DoNotify
        // sends the same message again for the new ones.
        qvh::TellPageItemChange(this, kSetGuideOptionsCmdBoss, kPageItemGraphicsProtocol);  // as the guides looked
        for (UID uid : GetItemList()->Items()) {
            auto guide = GuideOf(db, uid);
            if (!guide) return Fail(name, "UID " + std::to_string(uid.Get()) + " is not a guide");
            if (data->SetsThreshold()) guide->SetViewThreshold(threshold);
            if (data->SetsColor()) guide->SetColor(color);
        }
    }
    void DoNotify() override {
        qvh::TellDocumentChange(GetTargetDataBase(), kSetGuideOptionsCmdBoss, IID_IGUIDEDATA, this);
        qvh::TellPageItemChange(this, kSetGuideOptionsCmdBoss, kPageItemGraphicsProtocol);
    }
    std::string CreateName() override { return "Guide Options"; }
};

// Works from the current selection at each call. In both queries, more than one entry in the
// result means that the guides differ.
class GuideSuite : public CZQUnknown<IGuideSuite>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsEnabled() const override { return SelectedGuides(fBoss).IsEmpty() ? 0 : 1; }
    void GetViewThresholds(std::vector<ZQReal>& thresholds) const override {
        thresholds.clear();
        const UIDList guides = SelectedGuides(fBoss);
        for (UID uid : guides.Items())
            if (auto guide = GuideOf(guides.GetDataBase(), uid)) {
                const ZQReal t = guide->GetViewThreshold();
                // Thresholds closer than 1e-8 count as one, so rounding doesn't look like a mixed
                // selection: 50 and 50.000000001 give one entry, 50 and 50.01 give two.
                if (std::none_of(thresholds.begin(), thresholds.end(), [&](ZQReal v) { return std::abs(v - t) < 1e-8; }))
                    thresholds.push_back(t);
            }
    }
    // Colours are compared exactly, as UIDs, and listed in the order in which they first occur.
    void GetColors(std::vector<UID>& colors) const override {
        colors.clear();
        const UIDList guides = SelectedGuides(fBoss);
        for (UID uid : guides.Items())
            if (auto guide = GuideOf(guides.GetDataBase(), uid))
                if (std::find(colors.begin(), colors.end(), guide->GetColor()) == colors.end())
                    colors.push_back(guide->GetColor());
    }
    // A null pointer leaves that option unchanged. A colour pointer to kInvalidUID is different:
    // it does set the colour.
    ErrorCode SetGuideOptions(const ZQReal* threshold, const UID* color) override {
        const UIDList guides = SelectedGuides(fBoss);
        // Tested before the options, so a selection without guides fails even when nothing is to
        // be changed.
        if (guides.IsEmpty()) return kFailure;
        if (!threshold && !color) return kSuccess;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetGuideOptionsCmdBoss));
        InterfacePtr<IGuideOptionsCmdData> data(command.get(), IID_IGUIDEOPTIONSCMDDATA);
        if (!command || !data) return kFailure;
        command->SetItemList(guides);
        data->Set(threshold ? 1 : 0, threshold ? *threshold : 0, color ? 1 : 0, color ? *color : kInvalidUID);
        return CmdUtils::ProcessCommand(command.get());
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<GuideOptionsCmdData>(kGuideOptionsCmdDataImpl);
    RegisterHostImplementation<SetGuideOptionsCmd>(kSetGuideOptionsCmdImpl);
    RegisterHostImplementation<GuideSuite>(kHostGuideSuiteImpl);
    // The data sits on the command's own boss, where both the suite and the command's Do look for
    // it.
    all.bosses.push_back({kSetGuideOptionsCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kSetGuideOptionsCmdImpl}, {IID_IGUIDEOPTIONSCMDDATA, kGuideOptionsCmdDataImpl}}});
}

HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
