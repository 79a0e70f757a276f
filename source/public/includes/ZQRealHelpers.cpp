/*
 * Reports the mismatch that CheckFPControlWord finds.
 */
#include "public/includes/ZQRealHelpers.h"

void ReportUnexpectedFPControlWord() {
    // The zero mask makes _controlfp read the word without changing it.
    QV_ASSERT_FAIL("Unexpected floating point control word! You may see floating point exceptions (actual:0x%8.8X "
                   "expected:0x%8.8X)",
                   _controlfp(0, 0), kDefaultFPControlWord);
}
