/*
 * Joins the recorded assertion texts into one string and builds the pair of scroll bars that view
 * tests share.
 */
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

std::string AssertionTexts() {
    std::string all;
    for (auto& text : AssertionLog::Texts()) all += text + "\n";
    return all;
}

void MakeViewScrollBars(InterfacePtr<IControlView>& xBar, InterfacePtr<IControlView>& yBar,
                        InterfacePtr<IScrollBarData>& xData, InterfacePtr<IScrollBarData>& yData) {
    xBar.reset(CreateObject2<IControlView>(kHostScrollBarBoss));
    yBar.reset(CreateObject2<IControlView>(kHostScrollBarBoss));
    // ASSERT_TRUE returns from this function only. The calling test is marked as failed but runs
    // on, so it has to check for that before it uses the pointers.
    ASSERT_TRUE(xBar && yBar);
    // Frames are left, top, right, bottom: 300 to 316 is the 16 pixel thickness below the view,
    // and 400 to 416 is the same to its right.
    xBar->SetFrame({0, 300, 400, 316}, 0);
    yBar->SetFrame({400, 0, 416, 300}, 0);
    xData = InterfacePtr<IScrollBarData>(xBar.get(), IID_ISCROLLBARDATA);
    yData = InterfacePtr<IScrollBarData>(yBar.get(), IID_ISCROLLBARDATA);
    ASSERT_TRUE(xData && yData);
}

} // namespace qvh::test
