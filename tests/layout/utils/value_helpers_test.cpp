// The value helpers on ZQReal and ZQPoint.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "public/includes/ZQRealHelpers.h"
#include "runtime/assert.h"

namespace {

class ValueHelpersTest : public ::testing::Test {
protected:
    // The assertion log is shared by the whole process, so it is emptied before each test.
    // Printing is off because several tests provoke reports on purpose.
    void SetUp() override {
        qvh::SetAssertionPrinting(false);
        qvh::AssertionLog::Clear();
    }
};

TEST_F(ValueHelpersTest, ToInt32TruncatesAndReportsOutOfRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        int32_t expected;
        const char* message;  // nullptr: none
        int messages;
    };
    // The range is tested on the value before truncation. So 2147483647.5 is reported although it
    // truncates to a valid INT32_MAX, and -2147483648.5 likewise. Values that do not fit even
    // after truncation give INT32_MIN, also on the positive side: 3000000000.0 does not saturate
    // upwards.
    const Case cases[] = {
        {2.9, 2, nullptr, 0},
        {-2.9, -2, nullptr, 0},
        {-2147483648.0, INT32_MIN, nullptr, 0},
        {2147483647.0, INT32_MAX, nullptr, 0},
        {2147483647.5, INT32_MAX, "Value 2147483647.5000 is too large to convert to int32", 1},
        {3000000000.0, INT32_MIN, "Value 3000000000.0000 is too large to convert to int32", 1},
        {-3000000000.0, INT32_MIN, "Value -3000000000.0000 is too small to convert to int32", 1},
        {-2147483648.5, INT32_MIN, "Value -2147483648.5000 is too small to convert to int32", 1},
        {nan, INT32_MIN, "to convert to int32", 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.value);
        qvh::AssertionLog::Clear();
        EXPECT_EQ(ZQRealToInt32(c.value), c.expected);
        EXPECT_EQ(static_cast<int>(qvh::AssertionLog::Size()), c.messages);
        // The count matches a part of the text. At least one is asked for, not exactly one,
        // because NaN produces two messages that both contain the fragment.
        if (c.message) { EXPECT_GE(qvh::AssertionLog::Count(c.message), 1); }
    }
    qvh::AssertionLog::Clear();
    ZQRealToInt32(nan);
    // NaN lies within neither bound, so it is reported once as too small and once as too large.
    EXPECT_EQ(qvh::AssertionLog::Count("too small"), 1);
    EXPECT_EQ(qvh::AssertionLog::Count("too large"), 1);
}

TEST_F(ValueHelpersTest, DistanceIsExactAlongAnAxis) {
    EXPECT_EQ(ZQPointDistance({3, 4}, {3, 4}), 0.0);
    EXPECT_EQ(ZQPointDistance({1, 5}, {-2.25, 5}), 3.25);
    EXPECT_EQ(ZQPointDistance({1, 5}, {1, -0.5}), 5.5);
    EXPECT_DOUBLE_EQ(ZQPointDistance({0, 0}, {3, 4}), 5.0);
    // The squares, 1e-600, underflow to 0, so the distance is 0. A formula that scales first, as
    // std::hypot does, would give about 1.4e-300 and fail here.
    EXPECT_EQ(ZQPointDistance({0, 0}, {1e-300, 1e-300}), std::sqrt(1e-300 * 1e-300 + 1e-300 * 1e-300));  // underflows like the plain formula
}

// A difference of half the tolerance on both axes counts as equal, but one of exactly 1e-8 does
// not. The negative case shows that the size of the difference counts, not its sign.
TEST_F(ValueHelpersTest, ToleranceIsStrict) {
    EXPECT_TRUE(ZQPointsEqualWithinTolerance({1, 1}, {1 + 0.5e-8, 1 - 0.5e-8}));
    EXPECT_FALSE(ZQPointsEqualWithinTolerance({0, 0}, {1e-8, 0}));
    EXPECT_FALSE(ZQPointsEqualWithinTolerance({0, 0}, {0, -1e-8}));
}

TEST_F(ValueHelpersTest, ArithmeticAndPointForms) {
    EXPECT_EQ(ZQRealSum(1.5, 2.25), 3.75);
    EXPECT_EQ(ZQRealDifference(1.5, 2.25), -0.75);
    EXPECT_EQ(ZQRealProduct(1.5, -2.0), -3.0);
    EXPECT_EQ(ZQRealQuotient(1.0, 4.0), 0.25);
    // The quotient follows floating-point rules, so dividing by zero gives infinity and no
    // assertion; a caller that cannot take infinity must test the divisor itself.
    EXPECT_TRUE(std::isinf(ZQRealQuotient(1.0, 0.0)));  // no test of the divisor
    EXPECT_EQ(NegateZQReal(2.0), -2.0);
    EXPECT_EQ(ZQPointSum({1, 2}, {3, 4}), (ZQPoint{4, 6}));
    EXPECT_EQ(ZQPointDifference({1, 2}, {3, 5}), (ZQPoint{-2, -3}));
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);  // the default control word reports nothing
}

TEST_F(ValueHelpersTest, AnUnexpectedControlWordIsReportedAndTheResultStillComputed) {
    uint32_t saved = qvh::ReadMXCSR();
    qvh::WriteMXCSR(saved | (3u << 13));  // round toward zero
    ZQReal sum = ZQRealSum(1.0, 2.0);
    ZQPoint p = ZQPointSum({1, 1}, {1, 1});
    // The saved word is restored before the expectations run, so that neither they nor later tests
    // work with the changed rounding.
    qvh::WriteMXCSR(saved);
    EXPECT_EQ(sum, 3.0);
    EXPECT_EQ(p, (ZQPoint{2, 2}));
    auto texts = qvh::AssertionLog::Texts();
    ASSERT_EQ(texts.size(), 3u);  // once for the sum, once per coordinate
    // Rounding toward zero is 0x6000 in MXCSR but shows as 0x0300 in the reported word, hence
    // 0x0008031F against 0x0008001F.
    EXPECT_EQ(texts[0],
              "Unexpected floating point control word! You may see floating point exceptions "
              "(actual:0x0008031F expected:0x0008001F)");
}

} // namespace
