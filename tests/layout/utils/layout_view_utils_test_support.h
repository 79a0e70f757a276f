#pragma once
// The layout view utilities under test: the plug-in's implementation added to
// the host's utilities boss next to the layout utility service.
#include "utils/ILayoutViewUtils.h"
#include "layout_ui_utils_test_support.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

namespace layout_ui_utils_test {

inline bool UtilsBossHasLayoutViewUtils() {
    for (const qvh::InterfaceEntry& entry : qvh::BossDefinitions::Resolve(kUtilsBoss))
        if (entry.iid == IID_ISPLITWINDOWUTILS) return true;
    return false;
}

// Registrations and definitions outlive hosts: the add-in is made once per
// process, by whichever test comes first.
inline void EnsureLayoutViewUtils() {
    EnsureLayoutUIUtils();
    if (UtilsBossHasLayoutViewUtils()) return;
    std::string error;
    ASSERT_TRUE(qvh::BossDefinitions::Merge("layout_view_utils_test", {},
                                            {{kUtilsBoss, {{IID_ISPLITWINDOWUTILS, kLayoutViewUtilsImpl}}}}, &error))
        << error;
}

class LayoutViewUtilsTest : public LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        EnsureLayoutViewUtils();
        viewUtils = Utils<ILayoutViewUtils>();
        ASSERT_TRUE(viewUtils);
    }
    Utils<ILayoutViewUtils> viewUtils;
};

} // namespace layout_ui_utils_test
