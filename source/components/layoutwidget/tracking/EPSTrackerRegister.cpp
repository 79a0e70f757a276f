/*
 * Enters (item class, tracker type, tracker boss) triples into the registry it is handed, for
 * seven placed-graphic item classes. Resize builds the one triple that differs between items only
 * in its class; InstallPlacedPairs adds five more for one item.
 */
#include "tracking/EPSTrackerRegister.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "tracking/TrackerTriple.h"

QV_REGISTER_IMPLEMENTATION(EPSTrackerRegister, kEPSTrackerRegisterImpl)

namespace {

// The placed-graphic items.
constexpr ClassID kPlaced13{26113}, kPlaced14{26114}, kPlaced15{26115}, kPlaced19{26119}, kPlaced23{26123},
    kPlaced27{26127}, kPlaced69{26169};

// The resize triple of an item, and the five placed-graphic trackers (the
// same pairs the image item has).
TrackerTriple Resize(ClassID item) { return {item, kResizeTrackerType, kGraphicItemResizeTrackerBoss}; }

// The five triples share the item, so the tracker type alone picks the boss: type 99597 on 26113
// leads to 99610.
void InstallPlacedPairs(ITrackerFactory* registry, ClassID item) {
    InstallTriples(registry, {
                                 {item, ClassID{118804}, ClassID{99607}},
                                 {item, ClassID{99597}, ClassID{99610}},
                                 {item, ClassID{99596}, ClassID{99609}},
                                 {item, ClassID{99598}, ClassID{99611}},
                                 {item, ClassID{99599}, ClassID{99616}},
                             });
}

} // namespace

void EPSTrackerRegister::Register(ITrackerFactory* registry) {
    if (!registry) return;
    InstallTriples(registry, {Resize(kPlaced13), Resize(kPlaced23), Resize(kPlaced27), Resize(kPlaced15),
                              Resize(kPlaced14), Resize(kPlaced19)});
    InstallPlacedPairs(registry, kPlaced13);
    InstallPlacedPairs(registry, kPlaced69);
    // With this the resize triples number seven; six items also get the five pairs, so 7 + 6 * 5 =
    // 37 triples are entered.
    InstallTriples(registry, {Resize(kPlaced69)});
    // 26123 keeps only its resize tracker.
    for (ClassID item : {kPlaced27, kPlaced15, kPlaced14, kPlaced19}) InstallPlacedPairs(registry, item);
}
