#pragma once
// The layout's hit-test handlers: what each decides when the host's walk
// hands it a node. The parts of a class name say how it differs:
//
// Ptr       the selection tool: a group is hit as a whole, a frame with
//           content through its content, a spline stroke first
// DirSel    the direct selection: the host's walk down to the leaf items
// Solid     a spline is hit on its filled area; groups and frames as page items
// TOP       text on path is hit (TOPOnlyPath: only its path, never its text)
// MP        master items shown on pages are hit
// OMP       master items are hit only on master spreads
// LL        items on locked layers and locked items are hit
// NoGuides  guides are never hit
// DD        every hit is collected: the walk never stops
#include "hittest/HitTestHandlerCommon.h"

// --- the selection tool's family ---------------------------------------------

class PtrHitTestHandlerImpl : public HitTestHandlerCommon {
public:
    using HitTestHandlerCommon::HitTestHandlerCommon;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;

protected:
    // A click inside any member of a group hits the group.
    bool16 PointerGroupTest(IVisitorHelper* helper, IBaseVisitor* visitor);
    // The pointer handler's text-on-path step; with `recordTOP` a hit of the
    // text on path records it.
    bool16 PointerTOPTest(IVisitorHelper* helper, IBaseVisitor* visitor, bool recordTOP);
};

class PtrOMPHitTestHandlerImpl : public PtrHitTestHandlerImpl {
public:
    using PtrHitTestHandlerImpl::PtrHitTestHandlerImpl;
    bool16 HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class SolidGroupHitTestHandlerImpl : public PtrHitTestHandlerImpl {
public:
    using PtrHitTestHandlerImpl::PtrHitTestHandlerImpl;
    bool16 HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

// --- the direct selection's family -------------------------------------------

class DirSelHitTestHandlerImpl : public HitTestHandlerCommon {
public:
    using HitTestHandlerCommon::HitTestHandlerCommon;
    bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class DirSelOMPHitTestHandlerImpl : public DirSelHitTestHandlerImpl {
public:
    using DirSelHitTestHandlerImpl::DirSelHitTestHandlerImpl;
    bool16 HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class DirSelMPHitTestHandlerImpl : public DirSelHitTestHandlerImpl {
public:
    using DirSelHitTestHandlerImpl::DirSelHitTestHandlerImpl;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class DirSelMPLLHitTestHandlerImpl : public DirSelHitTestHandlerImpl {
public:
    using DirSelHitTestHandlerImpl::DirSelHitTestHandlerImpl;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class DirSelNoGuidesHitTestHandler : public DirSelHitTestHandlerImpl {
public:
    using DirSelHitTestHandlerImpl::DirSelHitTestHandlerImpl;
    bool16 HandleGuideItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class DirSelGroupHitTestHandlerImpl : public DirSelHitTestHandlerImpl {
public:
    using DirSelHitTestHandlerImpl::DirSelHitTestHandlerImpl;
};

class GroupHitTestHandlerImpl : public DirSelHitTestHandlerImpl {
public:
    using DirSelHitTestHandlerImpl::DirSelHitTestHandlerImpl;
};

class DirSelExceptSplinesHitTestHandler : public DirSelHitTestHandlerImpl {
public:
    using DirSelHitTestHandlerImpl::DirSelHitTestHandlerImpl;
    bool16 DoHandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor, int32 lockedItemTreatment) override;
};

class DirSelExceptSplinesLLHitTestHandler : public DirSelExceptSplinesHitTestHandler {
public:
    using DirSelExceptSplinesHitTestHandler::DirSelExceptSplinesHitTestHandler;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

// --- the filled-area family ----------------------------------------------------

class SolidHitTestHandlerImpl : public HitTestHandlerCommon {
public:
    using HitTestHandlerCommon::HitTestHandlerCommon;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;

protected:
    bool16 FilledAreaTest(IVisitorHelper* helper, IBaseVisitor* visitor);
    bool16 PointerTOPTest(IVisitorHelper* helper, IBaseVisitor* visitor, bool always, bool recordTOP);
};

class SolidLLHitTestHandlerImpl : public SolidHitTestHandlerImpl {
public:
    using SolidHitTestHandlerImpl::SolidHitTestHandlerImpl;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class SolidTOPHitTestHandlerImpl : public SolidHitTestHandlerImpl {
public:
    using SolidHitTestHandlerImpl::SolidHitTestHandlerImpl;
    bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class SolidTOPLLHitTestHandlerImpl : public SolidTOPHitTestHandlerImpl {
public:
    using SolidTOPHitTestHandlerImpl::SolidTOPHitTestHandlerImpl;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class SolidTOPMPHitTestHandlerImpl : public SolidTOPHitTestHandlerImpl {
public:
    using SolidTOPHitTestHandlerImpl::SolidTOPHitTestHandlerImpl;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleOwnedItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;

protected:
    // Owned items (642) and anchored elements (610): their owner is hit
    // unless one of the candidates inside decides. The host's items have
    // neither interface, so no node reaches these operations yet.
    bool16 OwnedItemTest(IVisitorHelper* helper, IBaseVisitor* visitor, ZQIID ownerIID, bool narrowed);
};

class SolidMPHitTestHandlerImpl : public SolidTOPMPHitTestHandlerImpl {
public:
    using SolidTOPMPHitTestHandlerImpl::SolidTOPMPHitTestHandlerImpl;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleOwnedItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleWaxAnchoredElementItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class SolidMPLLHitTestHandlerImpl : public SolidMPHitTestHandlerImpl {
public:
    using SolidMPHitTestHandlerImpl::SolidMPHitTestHandlerImpl;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

// Every handle operation does what its SolidMP counterpart does and then
// answers 0, so the walk never stops and every hit is recorded.
class SolidMPDDHitTestHandlerImpl : public SolidMPHitTestHandlerImpl {
public:
    using SolidMPHitTestHandlerImpl::SolidMPHitTestHandlerImpl;
    bool16 HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleInlineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleMultiColumnFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleGuideItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandlePage(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleImageItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleHTMLItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleEPSTextItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleEPSItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandlePICTItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleWMFItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandlePDFItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleOwnedItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleWaxAnchoredElementItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleParcelItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleUnknownItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class PtrSolidTOPOMPHitTestHandlerImpl : public SolidTOPHitTestHandlerImpl {
public:
    using SolidTOPHitTestHandlerImpl::SolidTOPHitTestHandlerImpl;
    bool16 HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};

class SolidTOPOMPHitTestHandlerImpl : public PtrSolidTOPOMPHitTestHandlerImpl {
public:
    using PtrSolidTOPOMPHitTestHandlerImpl::PtrSolidTOPOMPHitTestHandlerImpl;
};

// Of a spline only the outline is hit; of a text on path only its path.
class TOPOnlyPathHitTestHandlerImpl : public HitTestHandlerCommon {
public:
    using HitTestHandlerCommon::HitTestHandlerCommon;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
};
