#pragma once
// Documents built in code for tests, as an alternative to fixture files:
//
//   UID spread, rect;
//   IDocument* doc = qvh::test::DocBuilder("Demo")
//       .Layer("Layer 1")
//       .Master("A", 2)
//       .Spread(2, &spread)            // its pages apply master A
//       .Rect({36, 36, 300, 200}, &rect)
//       .Build();
//
// Items go to the last spread added, on the last layer added (or the layer
// OnLayer names). Building is not recorded for undo; the document is open
// (qvh::OpenDocuments) until it is closed.
#include <string>

#include "doc/document_model.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

class DocBuilder {
public:
    explicit DocBuilder(const std::string& name = "Test", DocumentOptions options = {});
    DocBuilder(const DocBuilder&) = delete;
    DocBuilder& operator=(const DocBuilder&) = delete;

    DocBuilder& PageSize(ZQPoint size);
    // The layout policy of the pages added from now on (1 at first).
    DocBuilder& PagePolicy(int32_t policy);
    DocBuilder& Layer(const std::string& name, UID* uid = nullptr, bool visible = true, bool locked = false);
    // A master spread of `pages` pages; based on `basedOn`, its pages apply
    // that master's pages (page i the page min(i, last)).
    DocBuilder& Master(const std::string& name, int pages, UID* uid = nullptr, UID basedOn = UID{0});
    // A spread of `pages` pages; with the last master added (unless
    // `noMaster`), page i applies its page i modulo its page count.
    DocBuilder& Spread(int pages, UID* uid = nullptr, bool noMaster = false);
    DocBuilder& OnLayer(UID layer);
    DocBuilder& Rect(const ZQRect& bounds, UID* uid = nullptr);
    DocBuilder& Item(const model::ItemSpec& params, UID* uid = nullptr);
    // An item under `parent` (a group), for nested items.
    DocBuilder& ItemIn(UID parent, const model::ItemSpec& params, UID* uid = nullptr);
    DocBuilder& Story(const std::string& text, UID* uid = nullptr);

    // The spreads placed on the pasteboard; the document (still open).
    IDocument* Build();
    IDocument* Document() const { return fDocument; }

private:
    IDocument* fDocument;
    ZQPoint fPageSize = model::kDefaultPageSize;
    int32_t fPagePolicy = 1;
    UID fSpread{0}, fLayer{0}, fMaster{0};
};

} // namespace qvh::test
