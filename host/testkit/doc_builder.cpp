/*
 * Builds a document step by step through the model functions, keeping a current spread, layer and
 * master that later calls use as defaults. Layer, Master and Spread move those positions; Rect
 * fills in a spec for Item, which finds the parent for the current spread and layer and hands over
 * to ItemIn. Methods that change the document open a BuildingScope for the length of the call.
 * Page size and policy affect only pages added afterwards, so set them first, and call Build last.
 */
#include "testkit/doc_builder.h"

#include "doc/document.h"
#include "doc/spread.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

DocBuilder::DocBuilder(const std::string& name, DocumentOptions options)
    : fDocument(model::NewDocument(name, options)) {}

DocBuilder& DocBuilder::PageSize(ZQPoint size) {
    fPageSize = size;
    model::BuildingScope building(fDocument);
    InterfacePtr<IPageSetupPrefs> setup(fDocument->GetDocWorkSpace(), IID_IPAGESETUPPREFS);
    // Without these preferences the size still reaches new pages through fPageSize.
    if (setup) setup->SetPageSize(size);
    return *this;
}

DocBuilder& DocBuilder::Layer(const std::string& name, UID* uid, bool visible, bool locked) {
    model::BuildingScope building(fDocument);
    fLayer = model::AddLayer(fDocument, name, visible, locked);
    if (uid) *uid = fLayer;
    return *this;
}

DocBuilder& DocBuilder::Master(const std::string& name, int pages, UID* uid, UID basedOn) {
    model::BuildingScope building(fDocument);
    model::SpreadSpec params;
    params.master = true;
    params.masterName = name;
    params.basedOn = basedOn;
    UID master = model::AddSpread(fDocument, params);
    int basePages = 0;
    if (basedOn != kInvalidUID) {
        InterfacePtr<ISpread> base(UIDRef(fDocument->GetDataBase(), basedOn), IID_ISPREAD);
        // If `basedOn` is not a spread the count stays 0, and the pages below are added without a
        // master.
        basePages = base ? base->GetNumPages() : 0;
    }
    for (int i = 0; i < pages; ++i) {
        model::PageSpec page;
        page.size = fPageSize;
        page.layoutPolicy = fPagePolicy;
        if (basePages > 0) {
            page.master = basedOn;
            // Extra pages repeat the last base page: three pages on a two-page base take indexes
            // 0, 1, 1.
            page.masterPageIndex = std::min(i, basePages - 1);
        }
        model::AddPage(fDocument, master, page);
    }
    fMaster = master;
    // The master is also the current spread, so items added before the next Spread call land on
    // the master.
    fSpread = master;
    if (uid) *uid = master;
    return *this;
}

DocBuilder& DocBuilder::Spread(int pages, UID* uid, bool noMaster) {
    model::BuildingScope building(fDocument);
    model::SpreadSpec params;
    UID spread = model::AddSpread(fDocument, params);
    int masterPages = 0;
    // `noMaster` affects this spread alone; fMaster is kept for the next one.
    if (!noMaster && fMaster != kInvalidUID) {
        InterfacePtr<ISpread> master(UIDRef(fDocument->GetDataBase(), fMaster), IID_ISPREAD);
        masterPages = master ? master->GetNumPages() : 0;
    }
    for (int i = 0; i < pages; ++i) {
        model::PageSpec page;
        page.size = fPageSize;
        page.layoutPolicy = fPagePolicy;
        // Also keeps the modulo below from dividing by zero. Three pages with a two-page master
        // take indexes 0, 1, 0.
        if (masterPages > 0) {
            page.master = fMaster;
            page.masterPageIndex = i % masterPages;
        }
        model::AddPage(fDocument, spread, page);
    }
    fSpread = spread;
    if (uid) *uid = spread;
    return *this;
}

DocBuilder& DocBuilder::PagePolicy(int32_t policy) {
    fPagePolicy = policy;
    return *this;
}

DocBuilder& DocBuilder::OnLayer(UID layer) {
    // Stays in effect until the next OnLayer or Layer call.
    fLayer = layer;
    return *this;
}

DocBuilder& DocBuilder::Rect(const ZQRect& bounds, UID* uid) {
    model::ItemSpec params;
    params.kind = "rect";
    params.bounds = bounds;
    return Item(params, uid);
}

DocBuilder& DocBuilder::Item(const model::ItemSpec& params, UID* uid) {
    // Needs a spread or master added earlier, since fSpread starts as UID 0. Guides are flagged
    // because the parent lookup takes them as a separate case.
    UID parent = model::SpreadLayerFor(fDocument, fSpread, fLayer, params.kind == "guide");
    return ItemIn(parent, params, uid);
}

// Ignores the current spread and layer and leaves them unchanged, so later Item calls carry on
// where they were.
DocBuilder& DocBuilder::ItemIn(UID parent, const model::ItemSpec& params, UID* uid) {
    model::BuildingScope building(fDocument);
    UID item = model::AddItem(fDocument, parent, params);
    if (uid) *uid = item;
    return *this;
}

DocBuilder& DocBuilder::Story(const std::string& text, UID* uid) {
    model::BuildingScope building(fDocument);
    // Takes only the text: the story is not tied here to the current spread or layer.
    UID story = model::AddStory(fDocument, text);
    if (uid) *uid = story;
    return *this;
}

IDocument* DocBuilder::Build() {
    model::BuildingScope building(fDocument);
    // Runs over the spreads present now, so one added later needs another Build call.
    model::StackSpreads(fDocument);
    // The builder's own pointer, not a copy; the builder has no destructor that closes the
    // document.
    return fDocument;
}

} // namespace qvh::test
