#pragma once
// A layout window as the host opens it, on the handles fixture's document,
// with a guide and an open path added beside its frames: the front view's
// reference point, the suites that answer for its selection and the
// utilities behind them.
#include "../handles/handles_test_support.h"

#include "public/interfaces/IReferencePointSuite.h"
#include "refpoint/ReferencePointSupport.h"
#include "sel/reference_point.h"
#include "session/default_ref_point.h"
#include "session/workspace.h"
#include "widgets/tools.h"

namespace refpoint_test {

using namespace handles_test;

class ReferencePointTest : public HandlesTest {
protected:
    void SetUp() override {
        HandlesTest::SetUp();
        if (HasFatalFailure()) return;
        InterfacePtr<IHierarchy> a(Ref(fItems.a), IID_IHIERARCHY);
        ASSERT_TRUE(a);
        const UID layer = a->GetParentUID();
        {
            qvh::model::BuildingScope building(fDocument);
            qvh::model::ItemSpec guide;
            guide.kind = "guide";
            guide.horizontal = true;
            guide.position = 50;
            guide.bounds = {0, 50, 560, 50};
            fGuide = qvh::model::AddItem(fDocument, layer, guide);
            qvh::model::ItemSpec path;
            path.kind = "path";
            path.closed = false;
            path.points = {ZQPathPoint::Corner({400, 100}), ZQPathPoint::Corner({450, 180})};
            fPath = qvh::model::AddItem(fDocument, layer, path);
        }
        ASSERT_NE(fGuide, kInvalidUID);
        ASSERT_NE(fPath, kInvalidUID);
        controlData = InterfacePtr<ILayoutControlData>(view, IID_ILAYOUTCONTROLDATA);
        ASSERT_TRUE(controlData);
        SetDefault(kRefCenter);
        // What the layout's start-up service does for the session.
        selectionObserver = InterfacePtr<IObserver>(GetExecutionContextSession(), IID_IREFERENCEPOINTSELECTIONOBSERVER);
        ASSERT_TRUE(selectionObserver);
        selectionObserver->AutoAttach();
        Paint();
        Settle();
    }
    void TearDown() override {
        if (selectionObserver) selectionObserver->AutoDetach();
        selectionObserver.reset();
        controlData.reset();
        HandlesTest::TearDown();
    }

    // The suite that answers for the view's selection now.
    InterfacePtr<IReferencePointSuite> Suite() const {
        return InterfacePtr<IReferencePointSuite>(refpoint::QueryReferencePointSuite(fManager.get()));
    }
    InterfacePtr<IReferencePointData> Data() const {
        return InterfacePtr<IReferencePointData>(Utils<IReferencePointUtils>()->QueryReferencePointData(controlData.get()));
    }
    static InterfacePtr<IDefaultRefPointPosition> Default() {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        return InterfacePtr<IDefaultRefPointPosition>(workspace.get(), IID_IDEFAULTREFPOINTPOSITION);
    }
    static void SetDefault(uint32 position) { Default()->SetPosition(position); }
    // The pasteboard bounds of items.
    ZQRect BoundsOf(std::initializer_list<UID> uids) const {
        return Utils<IBoundsUtils>()->GetBounds(List(uids), kPasteboardSpace, ZQMatrix{}, 1);
    }
    void UseTool(ClassID tool) {
        ASSERT_TRUE(Utils<IToolboxUtils>()->SetActiveTool(tool));
        Paint();
    }

    InterfacePtr<ILayoutControlData> controlData;
    InterfacePtr<IObserver> selectionObserver;
    UID fGuide{0}, fPath{0};
};

} // namespace refpoint_test
