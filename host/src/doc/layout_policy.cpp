// Page layout policies and item layout values (doc/layout_policy.h).
#include "doc/layout_policy.h"

#include <algorithm>
#include <functional>

#include "../om/host_bosses.h"
#include "cmd/command_data.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc_registration.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/utils.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

constexpr ImplementationID kItemLayoutValuesImpl{210570};
constexpr ImplementationID kItemLayoutValueUtilsImpl{210571};
constexpr ImplementationID kPageLayoutPolicyUtilsImpl{210572};
constexpr ImplementationID kSetItemLayoutValuesCmdImpl{210573};
constexpr ImplementationID kLayoutValuesCmdDataImpl{210574};
constexpr ImplementationID kSetPageLayoutPolicyCmdImpl{210575};

template <typename T>
InterfacePtr<T> Get(const UIDRef& ref, ZQIID id) {
    if (!ref.GetDataBase() || ref.GetUID() == kInvalidUID) return InterfacePtr<T>();
    return InterfacePtr<T>(static_cast<T*>(ref.GetDataBase()->Instantiate(ref.GetUID(), id)));
}

void Fail(const std::string& name, const std::string& why) { ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why); }

class ItemLayoutValues : public CPersistent<IItemLayoutValues>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    std::vector<uint32_t> Get() const override { return fValues; }
    void Set(const std::vector<uint32_t>& values) override {
        if (values == fValues) return;
        PreDirty();
        fValues = values;
        fValues.resize(kItemLayoutValueCount, 0);
    }
    void ReadWrite(IZQStream* s) {
        for (auto& v : fValues) {
            int32_t value = static_cast<int32_t>(v);
            s->XferInt32(value);
            v = static_cast<uint32_t>(value);
        }
    }

private:
    std::vector<uint32_t> fValues = std::vector<uint32_t>(kItemLayoutValueCount, 0);
};

class LayoutValuesCmdData : public CZQUnknown<ILayoutValuesCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const std::vector<uint32_t>& values) override { fValues = values; }
    std::vector<uint32_t> Get() const override { return fValues; }

private:
    std::vector<uint32_t> fValues;
};

class SetItemLayoutValuesCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        InterfacePtr<ILayoutValuesCmdData> data(fBoss, IID_ILAYOUTVALUESCMDDATA);
        const UIDList items = *GetItemList();
        if (!data || items.IsEmpty()) return Fail(CreateName(), "no items given");
        for (int32_t i = 0; i < items.Length(); ++i) {
            auto values = Get<IItemLayoutValues>(items.GetRef(i), IID_IITEMLAYOUTVALUES);
            if (!values) return Fail(CreateName(), "UID " + std::to_string(items.At(i).Get()) + " has no layout values");
            values->Set(data->Get());
        }
    }
    std::string CreateName() override { return "Layout Values"; }
};

class SetPageLayoutPolicyCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        InterfacePtr<IIntData> policy(fBoss, IID_IINTDATA);
        const UIDList pages = *GetItemList();
        if (!policy || pages.IsEmpty()) return Fail(CreateName(), "no pages given");
        if (policy->GetInt() < 1 || policy->GetInt() > 5) return Fail(CreateName(), "no such layout policy");
        for (int32_t i = 0; i < pages.Length(); ++i) {
            auto page = Get<IPageLayoutPolicy>(pages.GetRef(i), IID_IPAGELAYOUTPOLICY);
            if (!page) return Fail(CreateName(), "UID " + std::to_string(pages.At(i).Get()) + " is not a page");
            page->SetLayoutPolicy(policy->GetInt());
        }
    }
    std::string CreateName() override { return "Layout Policy"; }
};

ErrorCode Process(ClassID commandClass, const UIDList& items, const std::function<void(ICommand*)>& fill) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(commandClass));
    if (!command) return kFailure;
    command->SetItemList(items);
    fill(command.get());
    return CmdUtils::ProcessCommand(command.get());
}

class ItemLayoutValueUtils : public CZQUnknown<IItemLayoutValueUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ErrorCode SetValues(const UIDList& items, const uint32_t* values) override {
        if (!values || items.IsEmpty()) return kFailure;
        return Process(kSetItemLayoutValuesCmdBoss, items, [&](ICommand* command) {
            InterfacePtr<ILayoutValuesCmdData> data(command, IID_ILAYOUTVALUESCMDDATA);
            if (data) data->Set(std::vector<uint32_t>(values, values + kItemLayoutValueCount));
        });
    }
    void GetValues(const UIDRef& item, std::vector<uint32_t>* values) override {
        if (!values) return;
        auto own = Get<IItemLayoutValues>(item, IID_IITEMLAYOUTVALUES);
        *values = own ? own->Get() : std::vector<uint32_t>(kItemLayoutValueCount, 0);
    }
};

class PageLayoutPolicyUtils : public CZQUnknown<IPageLayoutPolicyUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void GetPagePolicies(const UIDList& pages, std::vector<uint32_t>* policies) override {
        if (!policies) return;
        policies->clear();
        for (int32_t i = 0; i < pages.Length(); ++i)
            if (auto page = Get<IPageLayoutPolicy>(pages.GetRef(i), IID_IPAGELAYOUTPOLICY))
                policies->push_back(static_cast<uint32_t>(page->GetLayoutPolicy()));
    }
    void GetDistinctPolicies(const UIDList& pages, std::vector<uint32_t>* policies) override {
        GetPagePolicies(pages, policies);
        if (!policies) return;
        std::sort(policies->begin(), policies->end());
        policies->erase(std::unique(policies->begin(), policies->end()), policies->end());
    }
    ErrorCode SetPolicy(const UIDList& pages, uint32_t policy) override {
        return Process(kSetPageLayoutPolicyCmdBoss, pages, [&](ICommand* command) {
            InterfacePtr<IIntData> data(command, IID_IINTDATA);
            if (data) data->Set(static_cast<int32_t>(policy));
        });
    }
    bool16 TestPages(const UIDList& pages) override {
        std::vector<uint32_t> policies;
        GetPagePolicies(pages, &policies);
        if (policies.empty()) return 0;
        return std::none_of(policies.begin(), policies.end(), [](uint32_t p) { return p == 5; }) ? 1 : 0;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterPersistentHostImplementation<ItemLayoutValues>(kItemLayoutValuesImpl);
    RegisterHostImplementation<ItemLayoutValueUtils>(kItemLayoutValueUtilsImpl);
    RegisterHostImplementation<PageLayoutPolicyUtils>(kPageLayoutPolicyUtilsImpl);
    RegisterHostImplementation<SetItemLayoutValuesCmd>(kSetItemLayoutValuesCmdImpl);
    RegisterHostImplementation<LayoutValuesCmdData>(kLayoutValuesCmdDataImpl);
    RegisterHostImplementation<SetPageLayoutPolicyCmd>(kSetPageLayoutPolicyCmdImpl);
    for (ClassID item : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss,
                         kTextFrameBoss, kGroupItemBoss})
        all.addIns.push_back({item, {{IID_IITEMLAYOUTVALUES, kItemLayoutValuesImpl}}});
    all.addIns.push_back({kUtilsBoss,
                          {{IID_IITEMLAYOUTVALUEUTILS, kItemLayoutValueUtilsImpl},
                           {IID_IPAGELAYOUTPOLICYUTILS, kPageLayoutPolicyUtilsImpl}}});
    all.bosses.push_back({kSetItemLayoutValuesCmdBoss, std::nullopt,
                          {{IID_ICOMMAND, kSetItemLayoutValuesCmdImpl}, {IID_ILAYOUTVALUESCMDDATA, kLayoutValuesCmdDataImpl}}});
    all.bosses.push_back({kSetPageLayoutPolicyCmdBoss, std::nullopt,
                          {{IID_ICOMMAND, kSetPageLayoutPolicyCmdImpl}, {IID_IINTDATA, kIntDataImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
