#pragma once
// The view command bosses as the plug-in's resources define them, and a
// document of two spreads with items.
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
#include "session/view_mode.h"
#include "testkit/boss_builder.h"
#include "testkit/host_hooks.h"

namespace view_commands_test {

// The view command bosses as the plug-in's resources define them, for the
// test's time.
inline void DefineViewCommandBosses(qvh::test::BossScopes& scopes) {
    scopes.Define({
        qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kScrollToPointCmdBoss),
        qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kCenterItemsInViewCmdBoss),
        qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kFitPageItemInWindowCmdBoss),
        qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kScrollToSelectionCmdBoss),
    });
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

// The view-mode command for `view` and `document` (nil: none).
inline InterfacePtr<ICommand> NewSetViewMode(IDocument* document, ILayoutControlData* view, int16 mode) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPreviewPrefsCmdBoss));
    if (!command) return command;
    InterfacePtr<ILayoutCmdData> layout(command.get(), IID_ILAYOUTCMDDATA);
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    layout->Set(db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull, view);
    InterfacePtr<IPreviewPrefs> prefs(command.get(), IID_IPREVIEWPREFS);
    prefs->SetViewMode(mode);
    return command;
}

} // namespace view_commands_test
