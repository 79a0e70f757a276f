// Text frame options, their data, the utility and the command that sets the
// columns (doc/text_frame_options.h).
#include "doc/text_frame_options.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "database_internal.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Gives nil for a nil database or an invalid UID, so lookups can be chained. The cast is
// unchecked: an id passed explicitly must be one whose interface really is T.
template <typename T>
InterfacePtr<T> In(IDataBase* db, UID uid, ZQIID id = T::kDefaultIID) {
    return InterfacePtr<T>(static_cast<T*>(db && uid != kInvalidUID ? db->Instantiate(uid, id) : nullptr));
}

// The multi-column item of a text frame.
UID ColumnsOf(IDataBase* db, UID frame) {
    // The first child in the frame's hierarchy is taken to be that item. Callers learn whether it
    // really is one by asking it for IMultiColumnTextFrame.
    auto hierarchy = In<IHierarchy>(db, frame);
    return hierarchy && hierarchy->GetChildCount() > 0 ? hierarchy->GetChildUID(0) : kInvalidUID;
}

// Keeps no values of its own. Each getter goes from the frame to its multi-column item again, so
// the answer follows the latest change, and a frame without such an item reports 0 for both
// options.
class TextFrameOptions final : public CZQUnknown<ITextFrameOptions>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetColumnCount() const override {
        auto mc = Columns();
        return mc ? mc->GetColumnCount() : 0;
    }
    ZQReal GetGutter() const override {
        auto mc = Columns();
        return mc ? mc->GetGutter() : 0;
    }

private:
    InterfacePtr<IMultiColumnTextFrame> Columns() const {
        IDataBase* db = ::GetDataBase(fBoss);
        return In<IMultiColumnTextFrame>(db, ColumnsOf(db, ::GetUID(fBoss)));
    }
};

// Gathers the options of several frames into one value and one state per option. ReadFrom fills
// it, SetValue marks what is to be changed, and ApplyColumnOptions then passes on only the options
// marked kOptionChanged.
class TextFrameOptionsData final : public CZQUnknown<ITextFrameOptionsData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Every later frame is compared with the first one that has options. Frames with 2, 2 and 3
    // columns and gutters of 12 give the values 2 and 12, with the column count mixed and the
    // gutter untouched. Earlier changes made by SetValue are discarded.
    bool16 ReadFrom(const UIDList& frames) override {
        fStates.fill(kOptionUntouched);
        fValues.fill(0);
        bool first = true;
        for (UID uid : frames.Items()) {
            auto options = In<ITextFrameOptions>(frames.GetDataBase(), uid);
            if (!options) continue;
            // The order here must match kColumnCountOption and kGutterOption, because those
            // constants index the arrays filled from it.
            const ZQReal values[kTextFrameOptionCount] = {ZQReal(options->GetColumnCount()), options->GetGutter()};
            for (int32 o = 0; o < kTextFrameOptionCount; ++o) {
                if (first) fValues[o] = values[o];
                else if (std::fabs(values[o] - fValues[o]) > 1e-8) fStates[o] = kOptionMixed;
            }
            first = false;
        }
        // If first is still true, no item in the list had text frame options, and the result is 0.
        return first ? 0 : 1;
    }
    int32 GetState(int32 option) const override { return Valid(option) ? fStates[option] : kOptionUntouched; }
    ZQReal GetValue(int32 option) const override { return Valid(option) ? fValues[option] : 0; }
    void SetValue(int32 option, ZQReal value) override {
        if (!Valid(option)) return;
        fStates[option] = kOptionChanged;
        fValues[option] = value;
    }

private:
    static bool Valid(int32 option) { return option >= 0 && option < kTextFrameOptionCount; }
    std::array<int32, kTextFrameOptionCount> fStates{};
    std::array<ZQReal, kTextFrameOptionCount> fValues{};
};

// An empty optional means that each frame keeps its present value for that option; SetColumns
// fills it in frame by frame.
class TextFrameColumnsCmdData final : public CZQUnknown<ITextFrameColumnsCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(std::optional<int32> count, std::optional<ZQReal> gutter) override {
        fCount = count;
        fGutter = gutter;
    }
    std::optional<int32> GetCount() const override { return fCount; }
    std::optional<ZQReal> GetGutter() const override { return fGutter; }

private:
    std::optional<int32> fCount;
    std::optional<ZQReal> fGutter;
};

void Fail(const std::string& why) { ErrorUtils::ZQSetGlobalErrorCode(kFailure, "Text Frame Options: " + why); }

// Changes the column count, the gutter or both on every frame in the item list, adding or deleting
// column items and keeping the story's frame list in step.
class SetTextFrameColumnsCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        InterfacePtr<ITextFrameColumnsCmdData> data(this, IID_ITEXTFRAMECOLUMNSCMDDATA);
        IDataBase* db = GetItemList()->GetDataBase();
        if (!data || !db) return Fail("no options or frames given");
        // All checks come before the first change, so a bad value or one wrong item leaves every
        // frame as it was.
        if (data->GetCount() && (*data->GetCount() < 1 || *data->GetCount() > kMaxTextColumns))
            return Fail("a frame has 1 to " + std::to_string(kMaxTextColumns) + " columns");
        // NaN and infinities are refused by isfinite, with the same message as a gutter outside
        // the range.
        if (data->GetGutter() && !(std::isfinite(*data->GetGutter()) && *data->GetGutter() >= 0 && *data->GetGutter() <= kMaxTextGutter))
            return Fail("a gutter lies from 0 to 1000 points");
        // This also proves that each frame has a multi-column item, which SetColumns relies on
        // when it uses mc without a nil check.
        for (UID uid : GetItemList()->Items())
            if (db->GetClass(uid) != kTextFrameBoss || !In<IMultiColumnTextFrame>(db, ColumnsOf(db, uid)))
                return Fail("UID " + std::to_string(uid.Get()) + " is not a text frame");
        // This notice goes out before the columns change; DoNotify sends the same one again.
        qvh::TellPageItemChange(this, kSetTextFrameColumnsCmdBoss, kPageItemGraphicsProtocol);
        for (UID uid : GetItemList()->Items()) SetColumns(db, ColumnsOf(db, uid), *data.get());
    }
    void DoNotify() override {
        qvh::TellDocumentChange(GetTargetDataBase(), kSetTextFrameColumnsCmdBoss, IID_IMULTICOLUMNTEXTFRAME, this);
        qvh::TellPageItemChange(this, kSetTextFrameColumnsCmdBoss, kPageItemGraphicsProtocol);
    }
    std::string CreateName() override { return "Text Frame Options"; }

private:
    // Three steps: store the new numbers, make the column items match the count, then mend the
    // story's list of frames. The before and after lists carry the difference from the second step
    // to the third.
    static void SetColumns(IDataBase* db, UID columnsUID, const ITextFrameColumnsCmdData& data) {
        auto mc = In<IMultiColumnTextFrame>(db, columnsUID);
        auto columns = In<IHierarchy>(db, columnsUID);
        const int32 count = data.GetCount().value_or(mc->GetColumnCount());
        mc->SetColumns(count, data.GetGutter().value_or(mc->GetGutter()));
        const std::vector<UID> before = mc->GetColumnList().Items();
        std::vector<UID> after = before;
        // Columns go from the end, so the earlier ones keep their UIDs. From {a, b, c} to one
        // column, c goes first, then b, and {a} remains.
        while (static_cast<int32>(after.size()) > count) {
            const UID gone = after.back();
            after.pop_back();
            // The column leaves the hierarchy before its UID is deleted, so the parent never lists
            // a deleted child.
            columns->RemoveChild(gone);
            db->DeleteUID(gone);
        }
        while (static_cast<int32>(after.size()) < count) {
            detail::PersistentBoss* boss = Database::From(db)->CreateBoss(kColumnFrameBoss, kInvalidUID);
            if (!boss) return;
            // Parent and child each record the link, so both calls are needed.
            In<IHierarchy>(db, boss->fUID)->SetParent(columnsUID);
            columns->AddChild(boss->fUID);
            after.push_back(boss->fUID);
        }
        // The story flows through the frame's columns where the old ones stood.
        auto story = In<IFrameList>(db, mc->GetStoryUID());
        // Equal lists mean that only the gutter changed, or nothing did, and the story's list
        // needs no rewrite.
        if (!story || before == after) return;
        std::vector<UID> frames;
        bool placed = false;
        for (int32 i = 0; i < story->GetFrameCount(); ++i) {
            const UID frame = story->GetNthFrameUID(i);
            if (std::find(before.begin(), before.end(), frame) == before.end()) {
                frames.push_back(frame);
            } else if (!placed) {
                // The first old column met is replaced by the whole new list, and the other old
                // ones are dropped. With a story of {x, a, b, y}, old columns {a, b} and new {a},
                // the result is {x, a, y}; going from {a} to {a, c}, {x, a, y} becomes {x, a, c,
                // y}.
                frames.insert(frames.end(), after.begin(), after.end());
                placed = true;
            }
        }
        // None of the old columns stood in the story's list, so the new ones go to its end.
        if (!placed) frames.insert(frames.end(), after.begin(), after.end());
        story->SetFrames(frames);
    }
};

class TextFrameOptionsUtils final : public CZQUnknown<ITextFrameOptionsUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ErrorCode ApplyColumnOptions(const UIDList& frames, ITextFrameOptionsData* data) override {
        if (!data) return kFailure;
        std::optional<int32> count;
        std::optional<ZQReal> gutter;
        if (data->GetState(kColumnCountOption) == kOptionChanged)
            count = static_cast<int32>(std::lround(data->GetValue(kColumnCountOption)));
        if (data->GetState(kGutterOption) == kOptionChanged) gutter = data->GetValue(kGutterOption);
        // Items without text frame options are left out, because the command refuses its whole
        // list over a single item that is not a text frame.
        UIDList textFrames(frames.GetDataBase());
        for (UID uid : frames.Items())
            if (In<ITextFrameOptions>(frames.GetDataBase(), uid)) textFrames.Append(uid);
        // Nothing changed or no text frame to change counts as success, and no command is run.
        if ((!count && !gutter) || textFrames.IsEmpty()) return kSuccess;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetTextFrameColumnsCmdBoss));
        InterfacePtr<ITextFrameColumnsCmdData> cmdData(command.get(), IID_ITEXTFRAMECOLUMNSCMDDATA);
        if (!command || !cmdData) return kFailure;
        cmdData->Set(count, gutter);
        command->SetItemList(textFrames);
        return CmdUtils::ProcessCommand(command.get());
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<TextFrameOptions>(kTextFrameOptionsImpl);
    RegisterHostImplementation<TextFrameOptionsData>(kTextFrameOptionsDataImpl);
    RegisterHostImplementation<TextFrameOptionsUtils>(kTextFrameOptionsUtilsImpl);
    RegisterHostImplementation<TextFrameColumnsCmdData>(kTextFrameColumnsCmdDataImpl);
    RegisterHostImplementation<SetTextFrameColumnsCmd>(kSetTextFrameColumnsCmdImpl);
    all.addIns.push_back({kTextFrameBoss, {{IID_ITEXTFRAMEOPTIONS, kTextFrameOptionsImpl}}});
    all.addIns.push_back({kUtilsBoss, {{IID_ITEXTFRAMEOPTIONSUTILS, kTextFrameOptionsUtilsImpl}}});
    all.bosses.push_back({kTextFrameOptionsDataBoss, std::nullopt, {{IID_ITEXTFRAMEOPTIONSDATA, kTextFrameOptionsDataImpl}}});
    // The command and its data share one boss. That is how Do finds, by asking itself, the data
    // that ApplyColumnOptions filled in through the command.
    all.bosses.push_back({kSetTextFrameColumnsCmdBoss, std::nullopt,
                          {{IID_ICOMMAND, kSetTextFrameColumnsCmdImpl},
                           {IID_ITEXTFRAMECOLUMNSCMDDATA, kTextFrameColumnsCmdDataImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
