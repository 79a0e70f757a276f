#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The document boss (the root object of a document's database) and the
// interfaces it carries: its lists of spreads, pages, master spreads and
// layers, its active layer and current spread, its windows, and its
// workspace with the document's preferences. The document also carries an
// ISubject (281) on which commands, undo and redo broadcast.
#include <string>
#include "doc/database.h"
#include "ids/host_iids.h"
#include "runtime/geometry.h"

class ISpread;
class IDocumentLayer;

class IDocument : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDOCUMENT;
    // The document's workspace (preferences, swatches, saved window state).
    virtual UIDRef GetDocWorkSpace() const = 0;
    // The name a user sees (window titles): the name stored in the file.
    virtual std::string GetName() const = 0;
    // The file the document was opened from or last saved to ("" for none).
    virtual std::string GetFilePath() const = 0;
    // Status: changed since it was opened or last saved (undo back to that
    // state counts as unchanged); the file holds implementation data of a
    // plug-in that is not loaded (kept and written back unchanged).
    virtual bool16 IsModified() const = 0;
    virtual bool16 HasMissingPlugIns() const = 0;
    virtual IDataBase* GetDataBase() const = 0;
};

// IID_ISPREADLIST: the document spreads, in document order (top to bottom).
class ISpreadList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPREADLIST;
    virtual int32_t GetSpreadCount() const = 0;
    virtual UID GetNthSpreadUID(int32_t index) const = 0;  // kInvalidUID out of range
    // The spread object at `index` with a reference added, nil out of range.
    virtual ISpread* QueryNthSpread(int32_t index) const = 0;
    // -1 (0xFFFFFFFF as uint32) when `spread` is not in the list.
    virtual int32_t GetSpreadIndex(UID spread) const = 0;
    // Host side (commands, the file reader).
    virtual void InsertSpread(UID spread, int32_t index) = 0;
    virtual void RemoveSpread(UID spread) = 0;
};

// IID_IMASTERSPREADLIST: the master spreads, in the order the user made them.
class IMasterSpreadList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMASTERSPREADLIST;
    virtual int32_t GetMasterSpreadCount() const = 0;
    virtual UID GetNthMasterSpreadUID(int32_t index) const = 0;   // kInvalidUID out of range
    virtual ISpread* QueryNthMasterSpread(int32_t index) const = 0;
    virtual int32_t GetMasterSpreadIndex(UID spread) const = 0;   // -1 when absent
    virtual void InsertMasterSpread(UID spread, int32_t index) = 0;
    virtual void RemoveMasterSpread(UID spread) = 0;
};

// IID_IPAGELIST: every page of the document spreads, in document order (the pages of
// spread 0, then of spread 1, ...). Derived from the spreads; master pages
// are not in it.
class IPageList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGELIST;
    virtual int32_t GetPageCount() const = 0;
    virtual UID GetNthPageUID(int32_t index) const = 0;      // kInvalidUID out of range
    virtual int32_t GetPageIndex(UID page) const = 0;         // -1 when absent
};

// 769: the document layers. Bottom to top, index 0 is drawn first.
class ILayerList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYERLIST;
    virtual int32_t GetCount() const = 0;
    virtual IDocumentLayer* QueryLayer(int32_t index) const = 0;    // a reference added
    virtual UID GetNthLayerUID(int32_t index) const = 0;
    virtual int32_t GetLayerIndex(UID layer) const = 0;             // -1 when absent
    virtual void InsertLayer(UID layer, int32_t index) = 0;
};

// 773 on the document: the document's active layer (the layer new items go
// to). Also the protocol of active-layer changes.
class IActiveLayer : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IACTIVELAYER;
    virtual UID GetActiveLayerUID() const = 0;
    virtual void SetActiveLayerUID(UID layer) = 0;
};

// IID_ICURRENTSPREAD on the document: the spread the document remembers as current (a
// document spread or a master spread).
class ICurrentSpread : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICURRENTSPREAD;
    virtual UID GetCurrentSpreadUID() const = 0;
    virtual void SetCurrentSpreadUID(UID spread) = 0;
};

// IID_IDOCUMENTWINDOWLIST: the windows that show the document. Not persistent. The window
// work adds and removes its windows; until then the list is empty.
class IDocumentWindowList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDOCUMENTWINDOWLIST;
    virtual int32_t GetWindowCount() const = 0;
    // The window at `index` with a reference added, nil out of range.
    virtual IZQUnknown* QueryNthWindow(int32_t index) const = 0;
    // Host side: the list holds a reference to each window it lists.
    virtual void AddWindow(IZQUnknown* window) = 0;
    virtual void RemoveWindow(IZQUnknown* window) = 0;
};

// IID_IWORKSPACE: a workspace (the document's; the session has its own). Its
// preferences are data interfaces of the workspace boss.
class IWorkspace : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IWORKSPACE;
    // The preference interface `id` of this workspace, a reference added, or nil.
    virtual IZQUnknown* QueryPreferences(ZQIID id) = 0;
};

// IID_IPAGESETUPPREFS on a workspace: page setup.
class IPageSetupPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGESETUPPREFS;
    // Width (x) and height (y) of a new page, in points.
    virtual ZQPoint GetPageSize() const = 0;
    // Pages of a new spread (1 by default).
    virtual int32_t GetPagesPerSpread() const = 0;
    virtual void SetPageSize(ZQPoint size) = 0;
    virtual void SetPagesPerSpread(int32_t pages) = 0;
};

// On a document's workspace: how far each spread's pasteboard reaches
// beyond its pages, to the left and right (x) and above and below (y), in
// points. The views scroll over it and the resize trackers keep items on
// it. Kept with the document; a document that says nothing has the default.
class IPasteboardPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPASTEBOARDPREFS;
    virtual ZQPoint GetMargins() const = 0;
    // Each margin is kept within 0 and kMaxPasteboardMargin.
    virtual void SetMargins(ZQPoint margins) = 0;
};
constexpr ZQPoint kDefaultPasteboardMargins{500, 500};
constexpr ZQReal kMaxPasteboardMargin = 20000;

// The pasteboard of `spread` in its inner coordinates: the box of its pages
// grown by its document's pasteboard margins (the default margins when the
// document has none); empty for a spread without pages.
ZQRect SpreadPasteboardBounds(const UIDRef& spread);

// The layout window state saved with the document, for the window that
// opens it (scale, scroll position, fit mode).
class ISavedWindowState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISAVEDWINDOWSTATE;
    virtual ZQPoint GetScale() const = 0;
    virtual ZQPoint GetScroll() const = 0;
    virtual int32_t GetFitMode() const = 0;
    virtual void Set(ZQPoint scale, ZQPoint scroll, int32_t fitMode) = 0;
};
QVHOST_PUBLIC_END
