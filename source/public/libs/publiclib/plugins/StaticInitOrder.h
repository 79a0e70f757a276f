#pragma once
// Priorities of the plug-in's static objects. Objects with a priority are
// initialised before all others, lowest first, whatever the link order, so the
// library builds the same lists on every link.
constexpr int kInitPriorityResourceFile = 101;      // the first static object of the plug-in
constexpr int kInitPriorityImagingGlue = 110;       // imaging glue lists and locks (110-129)
constexpr int kInitPriorityThreadLocalKeys = 150;   // thread-local keys of the boss recyclers
constexpr int kInitPriorityPlugInObject = 200;
constexpr int kInitPriorityCounters = 210;
constexpr int kInitPriorityGPUSniffer = 220;      // the GPU sniffer is started once
constexpr int kInitPriorityBossFactories = 300;     // one per boss factory, in table order
constexpr int kInitPriorityImplementations = 1000;  // + the row of the registration order
