// Writes the plug-in's resource file: its ID, its boss definitions and the
// interfaces it adds to the host's bosses. Written with the typed ID
// constants, so the numbers cannot drift from the code.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "LayoutUIIDs.h"
#include "LayoutUIIIDs.h"
#include "LayoutUIImplIDs.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "cmd/command_data.h"
#include "ids/host_impl_ids.h"
#include "sel/selection_ids.h"
#include "widgets/panorama.h"
#include "widgets/widget_ids.h"
#include "session/view_mode.h"

namespace {

using nlohmann::json;

struct Interface {
    uint32_t iid;
    ImplementationID impl;
};

struct Boss {
    ClassID classID;
    std::vector<Interface> interfaces;
};

// The two adornment bosses that the plug-in's boss recyclers make. Their
// implementations come with the adornment classes.
const std::vector<Boss> kBosses = {
    {kAltTextOverlayAdornmentBoss, {}},
    {kSelectionPillAdornmentBoss, {}},
    // The layout widget of one pane: the view and its view state. The host's
    // interfaces come first, so that they are made before and destroyed after
    // the plug-in's implementations that use them. The host's stand-in
    // control view serves until the plug-in's own control view exists.
    {kLayoutWidgetBoss,
     {
         {IID_ICONTROLVIEW.Get(), kHostControlViewImpl},
         {IID_ISUBJECT.Get(), kHostSubjectImpl},
         {IID_IVIEWUNDOSUPPORT.Get(), kViewUndoSupportImpl},
         {IID_IVIEWSELECTION.Get(), kViewSelectionImpl},
         {IID_IPREVIEWPREFS.Get(), kPreviewPrefsImpl},
         {IID_ILAYOUTCONTROLLER.Get(), kQLLayoutControllerImpl},
         {IID_ILAYOUTCONTROLDATA.Get(), kLayoutControlDataImpl},
         {IID_IPANORAMA.Get(), kQLLayoutPanoramaImpl},
         {IID_ILAYOUTCONTROLVIEWHELPER.Get(), kLayoutControlViewHelperImpl},
         {IID_ISNAPTOINVALHANDLERHELPER.Get(), kSnapToInvalHandlerHelperImpl},
     }},
    // The view commands, with the host's data where the host defines it.
    {kScrollToPointCmdBoss,
     {
         {IID_ICOMMAND.Get(), kScrollToPointCmdImpl},
         {IID_ILAYOUTCMDDATA.Get(), kLayoutCmdDataImpl},
         {IID_IBOOLDATA.Get(), kBoolDataImpl},
         {IID_IPOINTDATA.Get(), kPointDataImpl},
     }},
    {kCenterItemsInViewCmdBoss,
     {
         {IID_ICOMMAND.Get(), kCenterItemsInViewCmdImpl},
         {IID_ICENTERITEMSINVIEWCMDDATA.Get(), kCenterItemsInViewCmdDataImpl},
     }},
    {kFitPageItemInWindowCmdBoss,
     {
         {IID_ICOMMAND.Get(), kFitPageItemInWindowCmdImpl},
         {IID_IFITCMDDATA.Get(), kFitCmdDataImpl},
     }},
    {kScrollToSelectionCmdBoss,
     {
         {IID_ICOMMAND.Get(), kScrollToSelectionCmdImpl},
         {IID_ILAYOUTCMDDATA.Get(), kLayoutCmdDataImpl},
     }},
    {kSetPreviewPrefsCmdBoss,
     {
         {IID_ICOMMAND.Get(), kSetPreviewPrefsCmdImpl},
         {IID_IPREVIEWPREFS.Get(), kPreviewPrefsImpl},
         {IID_ILAYOUTCMDDATA.Get(), kLayoutCmdDataImpl},
     }},
};

// Interfaces the plug-in adds to bosses the host defines.
const std::vector<Boss> kAddIns = {
    // The layout utility service, on the session-wide utilities boss.
    {kUtilsBoss, {{IID_ILAYOUTUIUTILS.Get(), kLayoutUIUtilsImpl}}},
};

json ToJson(const std::vector<Interface>& interfaces) {
    json list = json::array();
    for (auto& i : interfaces) list.push_back({i.iid, i.impl.Get()});
    return list;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layoutui_resgen OUTPUT.qvres.json\n");
        return 2;
    }
    json doc;
    doc["plugin"] = {{"id", kLayoutUIPluginID.Get()}, {"name", "LayoutUI"}};
    json bosses = json::array();
    for (auto& boss : kBosses) bosses.push_back({{"class", boss.classID.Get()}, {"interfaces", ToJson(boss.interfaces)}});
    doc["bosses"] = bosses;
    json addIns = json::array();
    for (auto& addIn : kAddIns)
        addIns.push_back({{"class", addIn.classID.Get()}, {"interfaces", ToJson(addIn.interfaces)}});
    doc["addins"] = addIns;
    std::ofstream out(argv[1]);
    out << doc.dump(2) << "\n";
    return out ? 0 : 1;
}
