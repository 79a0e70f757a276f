/*
 * Scrolls the panorama of the view named in the layout data, and notifies through that same
 * panorama. Do and DoNotify each look it up through QueryPanorama, so no pointer is kept between
 * them.
 */
#include "commands/ScrollToPointCmd.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "cmd/command_data.h"
#include "subj/subject.h"
#include "widgets/panorama.h"

QV_REGISTER_IMPLEMENTATION(ScrollToPointCmd, kScrollToPointCmdImpl)

ScrollToPointCmd::ScrollToPointCmd(IZQUnknown* boss) : Command(boss) { SetUndoability(kUndoNotRequired); }

ScrollToPointCmd::~ScrollToPointCmd() = default;

IDataBase* ScrollToPointCmd::GetTargetDataBase() const {
    // The const_cast is there only to query an interface from a const method; nothing is changed
    // through it.
    InterfacePtr<ILayoutCmdData> layout(const_cast<ScrollToPointCmd*>(this), IID_ILAYOUTCMDDATA);
    IDataBase* database = layout ? layout->GetDocument().GetDataBase() : nullptr;
    return database ? database : Command::GetTargetDataBase();
}

// QueryInterface adds a reference that passes to the caller, so the result belongs in an
// InterfacePtr, as Do and DoNotify have it.
IPanorama* ScrollToPointCmd::QueryPanorama() const {
    InterfacePtr<ILayoutCmdData> layout(const_cast<ScrollToPointCmd*>(this), IID_ILAYOUTCMDDATA);
    ILayoutCmdTarget* view = layout ? layout->GetLayoutControlData() : nullptr;
    if (!view) return nullptr;
    return static_cast<IPanorama*>(view->QueryInterface(IID_IPANORAMA));
}

void ScrollToPointCmd::Do() {
    InterfacePtr<IPanorama> panorama(QueryPanorama());
    if (!panorama) return;  // not a view that scrolls: nothing to do
    InterfacePtr<IPointData> point(this, IID_IPOINTDATA);
    // Without point data the view is centred on the default point.
    panorama->ScrollViewCenterTo(point ? point->GetPoint() : ZQPoint{}, 1);
}

void ScrollToPointCmd::DoNotify() {
    InterfacePtr<IPanorama> panorama(QueryPanorama());
    InterfacePtr<ISubject> subject(panorama.get(), IID_ISUBJECT);
    if (subject) subject->Change(kScrollToPointMsg, IID_IPANORAMA, static_cast<ICommand*>(this));
}
