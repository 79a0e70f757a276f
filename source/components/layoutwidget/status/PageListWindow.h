#pragma once
// Which pages the page list shows. Up to kFullListLimit pages it lists every
// page; a longer document lists a window of about kFullListLimit entries
// around the current page: dense next to it, thinned out towards the ends
// of its section to steps of 10, 100 or 1000 pages, always with the first
// and last page and the first page of every section.
#include <cstdint>
#include <vector>

namespace page_list {

constexpr int32_t kFullListLimit = 500;

struct Section {
    int32_t start = 0;  // index of its first page
    int32_t count = 0;  // its pages
};

// The step the window thins out to, for `remaining` entries left over a
// section spanning `span` pages.
int32_t StepFor(int32_t remaining, int32_t span);

// The page indexes to list, ascending, for a document of `pageCount` pages
// whose current page is `current`, with its sections (none: one section of
// every page). `everyPage` lists all of them (the Command key held).
std::vector<int32_t> PagesToList(int32_t pageCount, int32_t current, const std::vector<Section>& sections,
                                 bool everyPage);

} // namespace page_list
