#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Spreads, master spreads, pages and layers.
//
// Coordinates (host choice): a spread's inner coordinates have their origin
// at the left top of its first page; pages lie left to right with their tops
// at y = 0 unless a page was placed elsewhere. Spreads are stacked top to
// bottom on the pasteboard, 36 points apart and centred on x = 0, unless a
// spread gives its own transform. Master spreads are stacked the same way in
// a pasteboard of their own. y grows downward.
//
// A spread's children in its hierarchy are its spread layers: for
// each document layer, in layer-list order, the layer for its items; then
// for each document layer the layer for its guides. Pages are not children:
// they belong to the spread's page list and name the spread as their parent.
#include <string>
#include "doc/database.h"
#include "ids/host_iids.h"
#include "runtime/geometry.h"


// IID_ISPREAD: a spread (document spread or master spread).
class ISpread : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPREAD;
    virtual int32_t GetNumPages() const = 0;
    virtual UID GetNthPageUID(int32_t index) const = 0;        // kInvalidUID out of range
    // The page at `index` (its hierarchy, IID_IHIERARCHY) with a reference added.
    virtual IZQUnknown* QueryNthPage(int32_t index) const = 0;
    virtual int32_t GetPageIndex(UID page) const = 0;          // -1 when absent
    // The spread layer for (document layer, guide layer?), kInvalidUID when none.
    virtual UID GetSpreadLayerUID(UID documentLayer, bool16 guides) const = 0;
    virtual void InsertPage(UID page, int32_t index) = 0;
    virtual void RemovePage(UID page) = 0;
};

// IID_IMASTERSPREAD: present only on master spreads, where it marks them and names them.
// The same number also serves as a master's drawing context (spread UID,
// transform, page UID); no caller needs that yet, so it is not built.
// IID_ISPREADVIEWROTATION on spreads: the quarter turns (0 to 3, counter-clockwise as seen)
// a spread is shown with. Set by the transform command when it turns a spread
// (cmd/command_data.h); undoable as any change of the document.
constexpr ZQIID IID_ISPREADVIEWROTATION{210600};
class ISpreadViewRotation : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPREADVIEWROTATION;
    virtual int32_t GetQuarterTurns() const = 0;
    // Any whole number; kept as 0 to 3.
    virtual void SetQuarterTurns(int32_t turns) = 0;
};

class IMasterSpread : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMASTERSPREAD;
    // The master's name prefix ("A").
    virtual std::string GetName() const = 0;
    // The master spread this one is based on, kInvalidUID for none.
    virtual UID GetBasedOnUID() const = 0;
    virtual void SetMaster(const std::string& name, UID basedOn) = 0;
};

// IID_IAPPLIEDMASTER on a page: the master applied to it.
class IAppliedMaster : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IAPPLIEDMASTER;
    virtual UID GetMasterSpreadUID() const = 0;          // kInvalidUID for none
    // The index of the applied page within the master spread.
    virtual int32_t GetMasterPageIndex(int32_t reserved = 0) const = 0;
    virtual bool16 HasMaster() const = 0;
    virtual void SetMaster(UID masterSpread, int32_t pageIndex) = 0;
};

// IID_IPAGELAYOUTPOLICY on a page: its layout policy (1 to 5; 1 for a new page). The insert-
// pages command copies it into its data IID_IPAGELAYOUTPOLICYCMDDATA for the new page.
class IPageLayoutPolicy : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGELAYOUTPOLICY;
    virtual int32_t GetLayoutPolicy() const = 0;
    virtual void SetLayoutPolicy(int32_t policy) = 0;
};

// 770: a document layer.
class IDocumentLayer : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDOCUMENTLAYER;
    virtual std::string GetName() const = 0;
    virtual bool16 IsVisible() const = 0;
    virtual bool16 IsLocked() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetVisible(bool16 visible) = 0;
    virtual void SetLocked(bool16 locked) = 0;
    // The layer's user-interface colour, an index into the colour
    // utility's layer colours (session/color_utils.h). A new layer takes the
    // next colour after the layers before it (the first light blue, the
    // second red, ...), so that neighbouring layers' handles differ.
    virtual uint32_t GetUIColor() const = 0;
    virtual void SetUIColor(uint32_t color) = 0;
};

// 771: a spread layer, the part of one document layer on one spread.
class ISpreadLayer : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPREADLAYER;
    virtual UID GetDocLayerUID() const = 0;
    // The 16-bit flag callers test: set on the layer that holds the guides of
    // the document layer, clear on the layer that holds its other items.
    virtual bool16 IsGuideLayer() const = 0;
    virtual void Set(UID documentLayer, bool16 guides) = 0;
    // The user-interface colour of its document layer (0 when the
    // document layer is gone).
    virtual uint32_t GetUIColor() const = 0;
};
QVHOST_PUBLIC_END
