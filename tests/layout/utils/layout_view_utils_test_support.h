#pragma once
// The layout view utilities under test: the plug-in's implementation added to
// the host's utilities boss next to the layout utility service.
#include "utils/ILayoutViewUtils.h"
#include "layout_ui_utils_test_support.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "testkit/host_hooks.h"

namespace layout_ui_utils_test {

// The view utilities on the utilities boss beside the layout utilities, for
// the test's time.
inline void DefineLayoutViewUtils(qvh::test::BossScopes& scopes) {
    DefineLayoutUIUtils(scopes);
    scopes.AddIn(kUtilsBoss, {{IID_ISPLITWINDOWUTILS, kLayoutViewUtilsImpl}});
}

class LayoutViewUtilsTest : public LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        fBosses.AddIn(kUtilsBoss, {{IID_ISPLITWINDOWUTILS, kLayoutViewUtilsImpl}});
        viewUtils = Utils<ILayoutViewUtils>();
        ASSERT_TRUE(viewUtils);
    }
    Utils<ILayoutViewUtils> viewUtils;
};

} // namespace layout_ui_utils_test
