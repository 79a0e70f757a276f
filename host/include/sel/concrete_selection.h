#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Concrete selections: the part of a view's selection that holds one kind of
// target (page items, pages, text). The abstract selection (ISelectionManager
// on kAbstractSelectionBoss) makes one concrete selection boss (CSB) per class
// through the factories that providers of kSelectionFactoryService carry, the
// first time a view's selection is asked for one, and keeps it until the view
// goes. Suites on the abstract selection reach a CSB through
// ISelectionManager::QueryConcreteSelectionBoss.
//
// A change of a CSB is reported twice: as the CSB's pending selection change
// (IPendingSelectionMessage, handed to the CSB's broadcaster 477, which the
// abstract selection sends on its subject under IID_ISELECTIONCHANGEDPROTOCOL
// once the outermost change ends) and as a highlight message on the CSB's
// subject (protocol 397), relayed by the abstract selection to the views'
// highlight observers (protocol 407).
//
// Main thread only.
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <utility>
#include <vector>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "sel/selection_ids.h"

class IActiveContext;
class IDataBase;
class ISelectionManager;
namespace qvh::detail {
class AbstractSelectionManager;
}

// What a suite records for its clients in a pending change: a kind and a
// list of IDs; empty suite data (a null pointer) only marks the suite.
struct SelectionSuiteData {
    int32_t kind = 0;
    std::vector<uint32_t> ids;
};
using SelectionSuiteEntry = std::pair<ZQIID, boost::shared_ptr<SelectionSuiteData>>;
// Sorted by interface ID, one entry per ID.
using SelectionSuiteList = std::vector<SelectionSuiteEntry>;

// The position of `key` in the sorted `list` (the first entry not below it).
inline SelectionSuiteList::iterator FindSuiteEntry(SelectionSuiteList& list, ZQIID key) {
    auto it = list.begin();
    while (it != list.end() && it->first < key) ++it;
    return it;
}
// Inserts (key, data) at its sorted place unless key is present; answers
// whether it inserted.
inline bool InsertSuiteEntry(SelectionSuiteList& list, ZQIID key, boost::shared_ptr<SelectionSuiteData> data = {}) {
    auto it = FindSuiteEntry(list, key);
    if (it != list.end() && it->first == key) return false;
    list.insert(it, {key, std::move(data)});
    return true;
}

// What the abstract selection broadcasts (message kSelectionChangedMessage,
// protocol IID_ISELECTIONCHANGEDPROTOCOL) when the outermost change of a
// concrete selection ends: the CSB's class and every suite its pending changes
// named since the last broadcast.
struct SelectionChangedData {
    ClassID concreteSelection;
    SelectionSuiteList changes;
};

// 382 on a CSB.
class IConcreteSelection : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICONCRETESELECTION;
    // Called once by the abstract selection after the factory made the CSB.
    virtual void Init(ISelectionManager* manager, const UIDRef& owner) = 0;
    // Called once before the abstract selection lets the CSB go.
    virtual void Shutdown() = 0;
    // The database of the document the selection's view shows (nil: none).
    virtual IDataBase* GetDataBase() const = 0;
    // Sends what the broadcaster queued now (`idle`: from an idle task).
    virtual void BroadcastQueuedMessages(bool16 idle) = 0;
    // The selection changed in a way no suite recorded: an empty pending
    // change is broadcast.
    virtual void SelectionHasChanged() = 0;
    // Whether the broadcaster holds a change not sent yet.
    virtual bool16 SelectionHasQueuedMessages(int32_t messageType) const = 0;
    virtual void DeselectAll() = 0;
    virtual void SelectAll(IActiveContext* context) = 0;
    virtual bool16 HasSelection() const = 0;
    // Adds (iid, data) to the pending change (for suites on the
    // abstract selection that report through this CSB).
    virtual void BroadcastToIntegratorSuite(const ZQIID& iid, boost::shared_ptr<SelectionSuiteData> data) = 0;
    virtual UIDRef GetSelectionsOwner_Temporary_DoNotUse() const = 0;
    // An interface of the abstract selection that owns this CSB, a
    // reference added.
    virtual IZQUnknown* QueryOwnerInterface(const ZQIID& iid) = 0;
    // Hands the pending change to the broadcaster and resets it.
    virtual void BroadcastPendingChange() = 0;

protected:
    friend class qvh::detail::AbstractSelectionManager;
    // The abstract selection calls these as the CSB starts or stops being
    // one it works with (ISelectionManager::SetConcreteSelectionClasses).
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

// The host's base of concrete selections. It keeps the manager (uncounted:
// the abstract selection outlives its CSBs) and the owner; the default
// bodies of the host-bodied operations work through the CSB's 477 and 483.
class CConcreteSelection : public CZQUnknown<IConcreteSelection>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    IDataBase* GetDataBase() const override;
    void BroadcastQueuedMessages(bool16 idle) override;
    void SelectionHasChanged() override;
    bool16 SelectionHasQueuedMessages(int32_t messageType) const override;
    void BroadcastToIntegratorSuite(const ZQIID& iid, boost::shared_ptr<SelectionSuiteData> data) override;
    UIDRef GetSelectionsOwner_Temporary_DoNotUse() const override { return fOwner; }
    bool16 IsActive() const { return fActive ? 1 : 0; }

protected:
    // Hands `changes` to the broadcaster as one pending change.
    virtual void SelectionChanged(int32_t messageType, const SelectionSuiteList& changes);
    // Also start and shut down the CSB's selection extensions
    // (ISelectionExtension, sel/editing_suites.h).
    void Activate() override;
    void Deactivate() override;

    ISelectionManager* fManager = nullptr;  // uncounted
    UIDRef fOwner;

private:
    bool fActive = false;
};

// A factory's creation: the CSB of its kind for a selection owner of
// `ownerClass`, its IConcreteSelection with the only reference; nil when the
// factory makes none for that owner class.
class ISelectionFactory : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONFACTORY;
    virtual IConcreteSelection* QueryConcreteSelection(ISelectionManager* manager, const UIDRef& owner,
                                                       const ClassID& ownerClass) = 0;
};

// 358 on a CSB: the link to its abstract selection (uncounted).
class ISelectionManagerLink : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONMANAGERLINK;
    virtual void SetSelectionManager(ISelectionManager* manager) = 0;
    virtual ISelectionManager* GetSelectionManager() const = 0;
};

// 477 on a CSB: queues the CSB's pending changes and has the abstract
// selection broadcast them when the outermost change ends (at once outside
// any command sequence). Changes queued within one outermost change go out
// as one broadcast, their suites merged.
class ISelectionChangeBroadcaster : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONCHANGEBROADCASTER;
    virtual void SetSelectionClass(const ClassID& csbClass) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;  // drops what is queued; nothing goes out until Start
    // Queues `changes` (message `message`, normally kSelectionChangedMessage).
    virtual void BroadcastPendingChange(const SelectionSuiteList& changes, const ClassID& message, int32_t flags) = 0;
    virtual bool16 HasQueuedChange() const = 0;
    // Sends what is queued now.
    virtual void Flush() = 0;
};

// 483 on a CSB: the selection change being gathered.
class IPendingSelectionMessage : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPENDINGSELECTIONMESSAGE;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual SelectionSuiteList& GetSuiteList() = 0;   // sorted by interface ID
    virtual SelectionSuiteList Read() const = 0;      // a copy of the list
    virtual void MarkSent(bool16 sent) = 0;
    virtual bool16 WasSent() const = 0;
    virtual void PrepareForChange() = 0;              // entries are about to be added
    virtual void Reset() = 0;                         // empties the list
};
QVHOST_PUBLIC_END
