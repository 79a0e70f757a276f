// Copying page items within a database or into another one (CopyItems in
// doc/document_model.h): every object of the copied trees is made anew and
// filled from the original's persistent data, read through a stream that
// turns references to copied objects into references to their copies.
#include <map>
#include <vector>

#include "database_internal.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/stream.h"
#include "doc/swatches.h"
#include "ids/host_class_ids.h"
#include "om/registry.h"

namespace qvh::model {
namespace {

using detail::Database;
using detail::PersistentBoss;

// Reads an object's bytes, turning each reference through the copy's map.
class RemappingStream : public IZQStream {
public:
    RemappingStream(std::vector<uint8_t> bytes, const std::map<UID, UID>& map, bool sameDataBase)
        : fIn(std::move(bytes)), fMap(map), fSame(sameDataBase) {}
    bool16 IsReading() const override { return 1; }
    bool16 IsWriting() const override { return 0; }
    void XferByte(uchar& v) override { fIn.XferByte(v); }
    void XferInt16(int16_t& v) override { fIn.XferInt16(v); }
    void XferInt32(int32_t& v) override { fIn.XferInt32(v); }
    void XferInt64(int64_t& v) override { fIn.XferInt64(v); }
    void XferReal(ZQReal& v) override { fIn.XferReal(v); }
    void XferBool(bool16& v) override { fIn.XferBool(v); }
    void XferString(std::string& v) override { fIn.XferString(v); }
    void XferReference(UID& v) override {
        fIn.XferReference(v);
        auto it = fMap.find(v);
        if (it != fMap.end()) v = it->second;
        else if (!fSame) v = kInvalidUID;
    }
    bool16 Failed() const override { return fIn.Failed(); }

private:
    BinaryStream fIn;
    const std::map<UID, UID>& fMap;
    bool fSame;
};

template <typename T>
InterfacePtr<T> Get(IDataBase* db, UID uid, ZQIID id) {
    if (!db || uid == kInvalidUID) return InterfacePtr<T>();
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, id)));
}

// The objects of the tree under `uid` (the object first), and the stories
// its text frames show.
void Collect(IDataBase* db, UID uid, std::vector<UID>& order, std::map<UID, UID>& seen) {
    if (uid == kInvalidUID || seen.count(uid)) return;
    seen[uid] = kInvalidUID;
    order.push_back(uid);
    if (auto columns = Get<IMultiColumnTextFrame>(db, uid, IID_IMULTICOLUMNTEXTFRAME))
        Collect(db, columns->GetStoryUID(), order, seen);
    auto node = Get<IHierarchy>(db, uid, IID_IHIERARCHY);
    for (int32_t i = 0; node && i < node->GetChildCount(); ++i) Collect(db, node->GetChildUID(i), order, seen);
}

ItemColor OwnColor(IDataBase* from, const ItemColor& color) {
    if (color.kind != ItemColor::kSwatch) return color;
    auto swatch = Get<ISwatch>(from, color.swatch, IID_ISWATCH);
    return swatch ? ItemColor::RGB(swatch->GetRGB()) : ItemColor::None();
}

} // namespace

UIDList CopyItems(const UIDList& items, const UIDRef& parent, const ZQPoint& offset) {
    Database* from = Database::From(items.GetDataBase());
    Database* to = Database::From(parent.GetDataBase());
    auto parentNode = Get<IHierarchy>(to, parent.GetUID(), IID_IHIERARCHY);
    UIDList copies(to);
    if (!from || !to || !parentNode) return copies;
    const bool same = from == to;

    std::vector<UID> order;
    std::map<UID, UID> map;
    std::vector<UID> roots;
    for (UID uid : items.Items()) {
        if (map.count(uid) || !from->Find(uid)) continue;
        roots.push_back(uid);
        Collect(from, uid, order, map);
    }
    // Every copy exists before any is filled, so that references between
    // them can be turned.
    for (UID uid : order) {
        PersistentBoss* made = to->CreateBoss(from->Find(uid)->GetClass());
        if (!made) return copies;
        map[uid] = made->fUID;
    }
    for (UID root : roots) {
        auto node = Get<IHierarchy>(from, root, IID_IHIERARCHY);
        if (node) map.emplace(node->GetParentUID(), parent.GetUID());
        // A root whose parent was copied too (an item and its group) stays
        // under the parent's copy: only the others are roots of the copy.
    }
    for (UID uid : order) {
        PersistentBoss* source = from->Find(uid);
        PersistentBoss* copy = to->Find(map[uid]);
        const detail::ObjectImage image = Database::ImageOf(source);
        auto entries = BossDefinitions::Resolve(image.classID);
        for (auto& [impl, bytes] : image.parts) {
            for (auto& entry : entries) {
                if (entry.impl != impl) continue;
                IZQUnknown* object = copy->PeekImplementation(entry.iid);
                auto info = FindImplementation(impl);
                if (object && info && info->readWrite) {
                    RemappingStream in(bytes, map, same);
                    info->readWrite(object, &in, impl);
                }
                break;
            }
        }
        if (!same) {
            // A swatch is the source document's: its colour is taken from
            // the original (the copy's reference to it names nothing here).
            auto data = Get<IPageItemData>(to, copy->fUID, IID_IPAGEITEMDATA);
            auto original = Get<IPageItemData>(from, uid, IID_IPAGEITEMDATA);
            if (data && original) {
                data->SetFillColor(OwnColor(from, original->GetFillColor()));
                data->SetStroke(OwnColor(from, original->GetStrokeColor()), original->GetStrokeWeight());
            }
        }
        // A copied story shows the copied frames only.
        if (auto frames = Get<IFrameList>(to, copy->fUID, IID_IFRAMELIST)) {
            std::vector<UID> kept;
            for (int32_t i = 0; i < frames->GetFrameCount(); ++i) {
                UID frame = frames->GetNthFrameUID(i);
                if (frame != kInvalidUID && to->Find(frame)) kept.push_back(frame);
            }
            frames->SetFrames(kept);
        }
    }
    for (UID root : roots) {
        auto sourceNode = Get<IHierarchy>(from, root, IID_IHIERARCHY);
        if (sourceNode && map.count(sourceNode->GetParentUID()) && sourceNode->GetParentUID() != parent.GetUID() &&
            map[sourceNode->GetParentUID()] != parent.GetUID())
            continue;
        const UID made = map[root];
        if (auto node = Get<IHierarchy>(to, made, IID_IHIERARCHY)) node->SetParent(parent.GetUID());
        parentNode->AddChild(made);
        if (auto transform = Get<ITransform>(to, made, IID_ITRANSFORM)) {
            ZQMatrix m = transform->GetInnerToParentMatrix();
            m.PostConcat(ZQMatrix::Translation(offset.x, offset.y));
            transform->SetInnerToParentMatrix(m);
        }
        copies.Append(made);
    }
    return copies;
}

} // namespace qvh::model
