#pragma once
// What a tracker register enters into the host's tracker registry: for a
// context class (what was clicked) and a tracker type, the tracker class.
#include <initializer_list>

#include "tracking/tracking.h"

struct TrackerTriple {
    ClassID context;
    ClassID trackerType;
    ClassID trackerClass;
};

// Enters every triple, in order; the registry's answers are not read (what it
// does with a repeated pair is its own business).
inline void InstallTriples(ITrackerFactory* registry, std::initializer_list<TrackerTriple> triples) {
    if (!registry) return;
    for (const TrackerTriple& t : triples) registry->InstallTracker(t.context, t.trackerType, t.trackerClass);
}
