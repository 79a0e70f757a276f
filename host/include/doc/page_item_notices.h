#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// What a document tells its observers about changes of its page items, and
// the host commands that add and delete page items.
//
// Every notice goes to the subject of the document (the root object of the
// database) as a model change, with the command that makes the change as
// what changed it:
// - kPageItemTransformProtocol: items moved, resized, turned
//   (kMoveCmdBoss, kTransformPageItemsCmdBoss);
// - kPageItemGraphicsProtocol: the fill or stroke of items changed
//   (kSetFillColorCmdBoss);
// both told twice by each command: once before the change (the items still
// where and as they were, the command in state kDoing) and once after it
// (from DoNotify), so that an observer can mark both the old and the new
// look of the items;
// - kPageItemHierarchyProtocol: items added, told after the change
//   with the command done (message kItemsAddedMsg), and an item about to be
//   deleted, told before each item goes with the command's item list holding
//   that one item (message kItemDeletedMsg).
#include "cmd/command.h"
#include "doc/document_model.h"
#include "ids/id_type.h"

constexpr ZQIID kPageItemTransformProtocol{11296};
constexpr ZQIID kPageItemGraphicsProtocol{28194};
constexpr ZQIID kPageItemHierarchyProtocol{11306};
constexpr ClassID kItemsAddedMsg{11265};
constexpr ClassID kItemDeletedMsg{3848};

// Host-chosen (page-item notices and commands: 0xF04100-0xF0410F).
constexpr ClassID kNewPageItemCmdBoss{0xF04100};
constexpr ClassID kDeletePageItemsCmdBoss{0xF04101};
constexpr ClassID kGroupPageItemsCmdBoss{0xF04102};
constexpr ZQIID IID_INEWPAGEITEMCMDDATA{0xF04100};
constexpr ImplementationID kNewPageItemCmdImpl{0xF04100};
constexpr ImplementationID kDeletePageItemsCmdImpl{0xF04101};
constexpr ImplementationID kNewPageItemCmdDataImpl{0xF04102};
constexpr ImplementationID kGroupPageItemsCmdImpl{0xF04103};

// The data of kNewPageItemCmdBoss: the new item's parent (a spread layer or
// a group of the document) and what to make (doc/document_model.h). The
// command's item list names the document's database (it may be empty);
// after the command it holds the new item.
class INewPageItemCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_INEWPAGEITEMCMDDATA;
    virtual void Set(const UIDRef& parent, const qvh::model::ItemSpec& spec) = 0;
    virtual UIDRef GetParent() const = 0;
    virtual const qvh::model::ItemSpec& GetSpec() const = 0;
};

// kDeletePageItemsCmdBoss deletes the page items of its item list (with
// their children), in list order.
// kGroupPageItemsCmdBoss puts the page items of its item list, which share
// one parent, into a new group at the end of that parent's children (their
// order kept, their places on the page unchanged); after the command its
// item list holds the group.

namespace qvh {
// Tells the observers of the document of `db` (the subject of its root
// object) about a change, as a model change with `changedBy` (the command
// making it) as what changed it. Nothing without a database or a subject.
void TellDocumentChange(IDataBase* db, const ClassID& message, const ZQIID& protocol, void* changedBy);
// Tells the document of `command`'s target database about a change of its
// page items (see above). Nothing without a database or a subject.
void TellPageItemChange(ICommand* command, const ClassID& message, const ZQIID& protocol);
} // namespace qvh
QVHOST_PUBLIC_END
