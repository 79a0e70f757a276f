#pragma once
// The view command bosses as the plug-in's resources define them (the tests
// do not load the resource file), and a document of two spreads with items.
#include <gtest/gtest.h>

#include <string>

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "om/registry.h"

namespace view_commands_test {

inline void EnsureViewCommandBosses() {
    if (qvh::BossDefinitions::IsDefined(kScrollToPointCmdBoss)) return;
    std::string error;
    ASSERT_TRUE(qvh::BossDefinitions::Merge(
        "view_commands_test",
        {
            {kScrollToPointCmdBoss,
             std::nullopt,
             {{IID_ICOMMAND, kScrollToPointCmdImpl},
              {IID_ILAYOUTCMDDATA, kLayoutCmdDataImpl},
              {IID_IBOOLDATA, kBoolDataImpl},
              {IID_IPOINTDATA, kPointDataImpl}}},
            {kCenterItemsInViewCmdBoss,
             std::nullopt,
             {{IID_ICOMMAND, kCenterItemsInViewCmdImpl},
              {IID_ICENTERITEMSINVIEWCMDDATA, kCenterItemsInViewCmdDataImpl}}},
            {kFitPageItemInWindowCmdBoss,
             std::nullopt,
             {{IID_ICOMMAND, kFitPageItemInWindowCmdImpl}, {IID_IFITCMDDATA, kFitCmdDataImpl}}},
            {kScrollToSelectionCmdBoss,
             std::nullopt,
             {{IID_ICOMMAND, kScrollToSelectionCmdImpl}, {IID_ILAYOUTCMDDATA, kLayoutCmdDataImpl}}},
        },
        {}, &error))
        << error;
}

// Two one-page spreads (pages 400 x 400), the first at (0, 0), the second at
// (0, 500) on the pasteboard, one layer; items are added with AddRect.
struct ItemsDocument {
    IDocument* document = nullptr;
    UID layer{0};
    UID spreads[2] = {UID{0}, UID{0}};

    explicit ItemsDocument(const std::string& name) {
        document = qvh::model::NewDocument(name);
        qvh::model::BuildingScope building(document);
        layer = qvh::model::AddLayer(document, "Layer 1");
        for (int i = 0; i < 2; ++i) {
            qvh::model::SpreadSpec spec;
            spec.transform = ZQMatrix::Translation(0, 500.0 * i);
            spreads[i] = qvh::model::AddSpread(document, spec);
            qvh::model::PageSpec page;
            page.size = {400, 400};
            page.position = ZQPoint{0, 0};
            qvh::model::AddPage(document, spreads[i], page);
        }
    }
    IDataBase* db() const { return document->GetDataBase(); }
    UIDRef Ref(UID uid) const { return UIDRef(db(), uid); }
    // A rectangle on spread `index`, `bounds` in that spread's coordinates.
    UID AddRect(int index, const ZQRect& bounds) {
        qvh::model::BuildingScope building(document);
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        spec.bounds = bounds;
        return qvh::model::AddItem(document, qvh::model::SpreadLayerFor(document, spreads[index], layer, false), spec);
    }
};

} // namespace view_commands_test
