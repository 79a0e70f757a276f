/*
 * Holds the text-wrap stand-off of page items and the insets of text frames as small persistent
 * data objects. In the setters PreDirty runs before a field changes, and the ReadWrite methods
 * pass the same fields through one stream, so the order of their calls is the stored form.
 * Contribute registers the three implementations and names the item classes that carry them; text
 * frames get all three, the other classes the stand-off alone. The registrar object at the end
 * hands Contribute to the host.
 */
#include "doc/text_wrap.h"

#include "../om/host_bosses.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "doc_registration.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// The order left, top, right, bottom is part of the stored data of StandOffData and InsetData.
void XferRect(IZQStream* s, ZQRect& r) {
    s->XferReal(r.left);
    s->XferReal(r.top);
    s->XferReal(r.right);
    s->XferReal(r.bottom);
}

class StandOffData final : public CPersistent<IStandOffData>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32 GetMode() const override { return fMode; }
    IZQUnknown* QueryOwner() const override {
        // The caller gets a reference of its own and has to release it.
        fBoss->AddRef();
        return fBoss;
    }
    ZQRect GetOffsets() const override { return fOffsets; }
    void Set(int32 mode, const ZQRect& offsets) override {
        PreDirty();
        fMode = mode;
        fOffsets = offsets;
    }
    bool16 IsHandleShapeOff() const override { return fOff; }
    void SetHandleShapeOff(bool16 off) override {
        PreDirty();
        fOff = off ? 1 : 0;
    }
    ZQRect GetStandOffBounds() const override {
        // Most items have no wrap: asked for each selected item's handles.
        if (fMode == 0) return {};
        InterfacePtr<IGeometry> geometry(fBoss, IID_IGEOMETRY);
        if (!geometry) return {};
        const ZQRect box = geometry->GetPathBoundingBox();
        // The offsets push each edge outwards: a box {10, 20, 110, 70} with offsets {5, 5, 10, 10}
        // gives {5, 15, 120, 80}. Negative offsets would shrink it.
        return {box.left - fOffsets.left, box.top - fOffsets.top, box.right + fOffsets.right,
                box.bottom + fOffsets.bottom};
    }
    void ReadWrite(IZQStream* s) {
        // Reordering these calls would make data already stored read back into the wrong fields.
        s->XferInt32(fMode);
        XferRect(s, fOffsets);
        s->XferBool(fOff);
    }

private:
    int32 fMode = 0;
    ZQRect fOffsets;
    bool16 fOff = 0;
};

class InsetData final : public CPersistent<IInsetData>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    void SetInset(ZQReal inset) override {
        PreDirty();
        fInset = inset;
    }
    ZQReal GetInset() const override { return fInset; }
    void SetInsetRect(const ZQRect& insets) override {
        PreDirty();
        fInsets = insets;
    }
    ZQRect GetInsetRect() const override { return fInsets; }
    void ReadWrite(IZQStream* s) {
        s->XferReal(fInset);
        XferRect(s, fInsets);
    }

private:
    ZQReal fInset = 0;
    ZQRect fInsets;
};

class TextFrameInsetForm final : public CPersistent<ITextFrameInsetForm>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    void SetUsesInsetRect(bool16 perSide) override {
        PreDirty();
        fPerSide = perSide ? 1 : 0;
    }
    bool16 UsesInsetRect(int32) const override { return fPerSide; }
    void ReadWrite(IZQStream* s) { s->XferBool(fPerSide); }

private:
    bool16 fPerSide = 0;
};

void Contribute(HostBossContribution& contribution) {
    RegisterPersistentHostImplementation<StandOffData>(kStandOffDataImpl);
    RegisterPersistentHostImplementation<InsetData>(kInsetDataImpl);
    RegisterPersistentHostImplementation<TextFrameInsetForm>(kTextFrameInsetFormImpl);
    // One implementation serves five classes, so a new kind of item that text can wrap round needs
    // its class here.
    for (ClassID c : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss})
        contribution.addIns.push_back({c, {{IID_ISTANDOFFDATA, kStandOffDataImpl}}});
    contribution.addIns.push_back({kTextFrameBoss,
                                   {{IID_ISTANDOFFDATA, kStandOffDataImpl},
                                    {IID_IINSETDATA, kInsetDataImpl},
                                    {IID_ITEXTFRAMEINSETFORM, kTextFrameInsetFormImpl}}});
}
HostBossContributorRegistrar gTextWrap(&Contribute);

} // namespace
} // namespace qvh::detail
