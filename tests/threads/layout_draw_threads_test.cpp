// The draw threads: band cutting, the manager's workers and queues, and the
// band tasks' reference counts. Fake band tasks write their band's rows into a
// shared pixel buffer, so that any row drawn twice (or by two threads at once,
// under ThreadSanitizer) shows. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "render/bands/CLayoutDrawTask.h"
#include "render/bands/LayoutBands.h"
#include "render/bands/LayoutDrawThreadsMgr.h"
#include "plugin/LayoutPlugIn.h"
#include "runtime/threading.h"
#include "testkit/testkit.h"
#include "widgets/draw_flags_utils.h"
#include "win/regions.h"
#include "testkit/host_hooks.h"

namespace {

constexpr uint32_t kOff = 0;
constexpr uint32_t kMultiThreaded = kLayoutDrawFlagMultiThreaded;

// ---------------------------------------------------------------------------
// Band cutting

bool ShareRows(const RECT& a, const RECT& b) { return a.top < b.bottom && b.top < a.bottom; }

// The intersections grown by one pixel: what has to be redrawn.
std::vector<RECT> Redrawn(const RECT& box, const std::vector<LayoutSpreadArea>& spreads) {
    // Clipping comes before growing, so a result can reach one pixel past the box. A spread over
    // rows 11 to 109 in a box over rows 50 to 70 clips to 50..70 and grows to 49..71.
    // IntersectRect returns zero when the two don't overlap, and such a spread adds nothing to the
    // list.
    std::vector<RECT> areas;
    for (const auto& spread : spreads) {
        RECT r{};
        if (!IntersectRect(&r, &spread.bounds, &box)) continue;
        InflateRect(&r, 1, 1);
        areas.push_back(r);
    }
    return areas;
}

// No two bands share a row, the bands' rows are exactly the redrawn rows, and
// every redrawn pixel lies in a band.
void ExpectDisjointExactCover(const std::vector<LayoutBand>& bands, const std::vector<RECT>& redrawn) {
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_LT(bands[i].rect.top, bands[i].rect.bottom) << "band " << i << " is empty";
        // ShareRows treats the bottom as exclusive, so bands 10..22 and 22..34 count as separate.
        // Columns are ignored on purpose: two bands side by side on one row would still let two
        // threads write the same row.
        for (size_t j = i + 1; j < bands.size(); ++j)
            EXPECT_FALSE(ShareRows(bands[i].rect, bands[j].rect)) << "bands " << i << " and " << j << " share rows";
    }
    // The scan covers the lowest to the highest row of either list, so a band reaching beyond the
    // redrawn areas is also caught. Starting from 0 only adds rows that are in neither list, which
    // compare equal. Growth can push an area up to row -1, hence the signed rows.
    int32_t low = 0, high = 0;
    for (const RECT& r : redrawn) low = std::min(low, r.top), high = std::max(high, r.bottom);
    for (const LayoutBand& b : bands) low = std::min(low, b.rect.top), high = std::max(high, b.rect.bottom);
    for (int32_t y = low; y < high; ++y) {
        bool inRedrawn = false, inBand = false;
        for (const RECT& r : redrawn) inRedrawn |= r.top <= y && y < r.bottom;
        for (const LayoutBand& b : bands) inBand |= b.rect.top <= y && y < b.rect.bottom;
        // Equality checks both directions: a redrawn row without a band would leave stale pixels,
        // and a band row that nothing asked for would be drawn needlessly.
        EXPECT_EQ(inRedrawn, inBand) << "row " << y;
    }
    for (const RECT& r : redrawn)
        for (int32_t y = r.top; y < r.bottom; ++y) {
            bool covered = false;
            // One single band has to span the area's full width on this row. Pieces from several
            // bands don't add up, which fits the rule above that no two bands share a row.
            for (const LayoutBand& b : bands)
                covered |= b.rect.top <= y && y < b.rect.bottom && b.rect.left <= r.left && r.right <= b.rect.right;
            EXPECT_TRUE(covered) << "row " << y << " of a redrawn area lies outside every band";
        }
}

// The database part is null because the cutting tests only compare these references as labels. The
// distinct UIDs show which spread a joined area was attributed to.
const UIDRef kSpreadA{nullptr, UID{101}};
const UIDRef kSpreadB{nullptr, UID{102}};
const UIDRef kSpreadC{nullptr, UID{103}};

struct CutCase {
    const char* name;
    RECT box;
    std::vector<LayoutSpreadArea> spreads;
    uint32_t bandCount;
    bool multiThreaded;
    // Compared in order as well as by value. In the table, 100 rows at eight bands give seven
    // bands of 100 / 8 = 12 rows, 84 in all, and the last takes the remaining 16, rows 94 to 110.
    // The neighbouring cases pin the lower limit: 79 rows stay whole while 80 are cut into eight
    // bands of ten.
    std::vector<LayoutBand> expected;
};

// Heights after the one-pixel growth: {9,10,61,110} is 100 rows high.
const std::vector<CutCase> kCutCases = {
    {"HundredRowsInEightBands", {0, 0, 1000, 1000}, {{kSpreadA, {10, 11, 60, 109}}}, 8, true,
     {{kSpreadA, {9, 10, 61, 22}},
      {kSpreadA, {9, 22, 61, 34}},
      {kSpreadA, {9, 34, 61, 46}},
      {kSpreadA, {9, 46, 61, 58}},
      {kSpreadA, {9, 58, 61, 70}},
      {kSpreadA, {9, 70, 61, 82}},
      {kSpreadA, {9, 82, 61, 94}},
      {kSpreadA, {9, 94, 61, 110}}}},
    {"SeventyNineRowsStayWhole", {0, 0, 1000, 1000}, {{kSpreadA, {10, 11, 60, 88}}}, 8, true,
     {{kSpreadA, {9, 10, 61, 89}}}},
    {"EightyRowsGiveEightBandsOfTen", {0, 0, 1000, 1000}, {{kSpreadA, {0, 1, 60, 79}}}, 8, true,
     {{kSpreadA, {-1, 0, 61, 10}},
      {kSpreadA, {-1, 10, 61, 20}},
      {kSpreadA, {-1, 20, 61, 30}},
      {kSpreadA, {-1, 30, 61, 40}},
      {kSpreadA, {-1, 40, 61, 50}},
      {kSpreadA, {-1, 50, 61, 60}},
      {kSpreadA, {-1, 60, 61, 70}},
      {kSpreadA, {-1, 70, 61, 80}}}},
    {"OffOneBandPerArea", {0, 0, 1000, 1000}, {{kSpreadA, {10, 11, 60, 109}}, {kSpreadB, {10, 200, 60, 300}}}, 8,
     false, {{kSpreadA, {9, 10, 61, 110}}, {kSpreadB, {9, 199, 61, 301}}}},
    {"ClippedToTheDirtyBox", {0, 50, 1000, 70}, {{kSpreadA, {10, 11, 60, 109}}}, 8, false,
     {{kSpreadA, {9, 49, 61, 71}}}},
    {"ConcurrencyZeroCountsAsOne", {0, 0, 1000, 1000}, {{kSpreadA, {10, 11, 60, 109}}}, 0, true,
     {{kSpreadA, {9, 10, 61, 110}}}},
    {"ConcurrencyOneIsOneBand", {0, 0, 1000, 1000}, {{kSpreadA, {10, 11, 60, 109}}}, 1, true,
     {{kSpreadA, {9, 10, 61, 110}}}},
    {"NothingMet", {0, 0, 100, 100}, {{kSpreadA, {200, 200, 300, 300}}}, 8, true, {}},
    {"ListOrderKept", {0, 0, 1000, 1000}, {{kSpreadB, {10, 500, 60, 600}}, {kSpreadA, {10, 11, 60, 109}}}, 1,
     true, {{kSpreadB, {9, 499, 61, 601}}, {kSpreadA, {9, 10, 61, 110}}}},
    // Spreads side by side share every row: one area over both, kept by the first.
    {"SideBySideJoined", {0, 0, 1000, 1000}, {{kSpreadA, {10, 11, 60, 109}}, {kSpreadB, {80, 11, 140, 109}}}, 2,
     true, {{kSpreadA, {9, 10, 141, 60}}, {kSpreadA, {9, 60, 141, 110}}}},
    // One pixel apart: the growth makes them share two rows.
    {"OnePixelApartJoined", {0, 0, 1000, 1000}, {{kSpreadA, {10, 11, 60, 109}}, {kSpreadB, {10, 110, 60, 200}}},
     1, false, {{kSpreadA, {9, 10, 61, 201}}}},
    // A later spread that bridges two earlier areas joins all three into the first place.
    {"BridgeJoinsThree", {0, 0, 1000, 1000},
     {{kSpreadA, {10, 11, 60, 50}}, {kSpreadB, {10, 200, 60, 250}}, {kSpreadC, {100, 40, 160, 210}}}, 1, false,
     {{kSpreadA, {9, 10, 161, 251}}}},
    // Two pixels apart the grown areas only touch: they stay apart.
    {"TouchingStayApart", {0, 0, 1000, 1000}, {{kSpreadA, {10, 11, 60, 109}}, {kSpreadB, {10, 111, 60, 200}}}, 1,
     false, {{kSpreadA, {9, 10, 61, 110}}, {kSpreadB, {9, 110, 61, 201}}}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// message; without it the struct would be dumped as raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutLayoutBandsTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutLayoutBandsTest, BandsAsExpectedDisjointAndCoveringExactly) {
    const CutCase& c = GetParam();
    std::vector<LayoutBand> bands = CutLayoutBands(c.box, c.spreads, c.bandCount, c.multiThreaded);
    EXPECT_EQ(bands, c.expected);
    // The second check doesn't rely on the hand-written table: it derives the redrawn areas from
    // the inputs, so a mistaken expectation and a matching mistake in the cutting don't hide each
    // other.
    ExpectDisjointExactCover(bands, Redrawn(c.box, c.spreads));
}

// The names become part of the test names, so each has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CutLayoutBandsTest, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutBandsTest, ManySpreadsAtEveryConcurrencyStayDisjointAndCovering) {
    // A page grid with gaps of 0 to 3 pixels and side-by-side pairs.
    std::vector<LayoutSpreadArea> spreads;
    int32_t top = 3;
    for (int32_t i = 0; i < 12; ++i) {
        // Heights run through 7, 20, 33, 46 and 59, and the gap added below through 0 to 3. After
        // each side grows by a pixel, gaps of 0 and 1 overlap, a gap of 2 touches and a gap of 3
        // leaves one row free, so joining and staying apart both occur.
        const int32_t height = 7 + 13 * (i % 5);
        spreads.push_back({UIDRef{nullptr, UID{static_cast<uint32_t>(200 + 2 * i)}}, {0, top, 90, top + height}});
        if (i % 3 == 0)
            spreads.push_back(
                {UIDRef{nullptr, UID{static_cast<uint32_t>(201 + 2 * i)}}, {100, top + 2, 190, top + height - 1}});
        top += height + i % 4;
    }
    // The last box is a single row. Row 95 meets the fourth spread, rows 66 to 112, and its
    // neighbour on the right, and both grow to rows 94 to 97, far fewer than the larger band
    // counts ask for.
    const RECT boxes[] = {{0, 0, 200, 1000}, {50, 40, 120, 300}, {0, 95, 200, 96}};
    for (const RECT& box : boxes)
        for (uint32_t n : {0u, 1u, 2u, 3u, 7u, 8u, 16u})
            for (bool multiThreaded : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "box top " << box.top << ", " << n << " bands, multi-threaded "
                                                  << multiThreaded);
                ExpectDisjointExactCover(CutLayoutBands(box, spreads, n, multiThreaded), Redrawn(box, spreads));
            }
}

// ---------------------------------------------------------------------------
// Bands on device rows

struct DeviceRowsCase {
    int32_t top, bottom;
    float scale;
    int32_t bitmapTop, bitmapBottom;
    // An empty result still carries a one-row range at the bitmap's top, with its flag set. A
    // caller therefore has to test the flag; comparing top with bottom would make it draw a row
    // that isn't the band's.
    LayoutBandRows expected;
};

TEST(LayoutBandDeviceRowsTest, Table) {
    const DeviceRowsCase cases[] = {
        {10, 20, 1.0f, 0, 100, {10, 20, false}},
        {10, 20, 2.0f, 0, 100, {20, 40, false}},
        {14, 22, 1.25f, 0, 100, {18, 28, false}},   // 17.5 and 27.5 both go up
        {13, 21, 1.5f, 0, 100, {20, 32, false}},    // 19.5 up, 31.5 up
        {-1, 30, 1.0f, 0, 100, {0, 30, false}},     // kept within the bitmap
        {90, 130, 1.0f, 0, 100, {90, 100, false}},
        {120, 130, 1.0f, 0, 100, {0, 1, true}},     // below the bitmap: one pixel at its top
        {-30, -10, 1.0f, 0, 100, {0, 1, true}},     // above it
        {50, 50, 1.0f, 0, 100, {0, 1, true}},       // no rows
        {120, 130, 1.0f, 40, 100, {40, 41, true}},  // at the bitmap's own top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.top << ".." << c.bottom << " at " << c.scale);
        EXPECT_EQ(LayoutBandDeviceRows(c.top, c.bottom, c.scale, c.bitmapTop, c.bitmapBottom), c.expected);
    }
}

TEST(LayoutBandDeviceRowsTest, NeighbouringBandsMeetOnOneDeviceRowAtEveryScale) {
    const RECT box{0, 0, 400, 400};
    // Rows 3 to 389 grow to 2..390, which gives the 2 and 390 used below. These 388 rows leave at
    // least 29 for each of 13 bands, so every requested count can be reached.
    const std::vector<LayoutSpreadArea> spreads = {{kSpreadA, {0, 3, 400, 389}}};
    for (float scale : {1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 3.0f})
        for (uint32_t n : {2u, 3u, 7u, 8u, 13u}) {
            SCOPED_TRACE(::testing::Message() << n << " bands at " << scale);
            const std::vector<LayoutBand> bands = CutLayoutBands(box, spreads, n, true);
            // Fatal, because the first band is indexed below and a short list would make the chain
            // meaningless.
            ASSERT_EQ(bands.size(), n);
            const int32_t bitmapBottom = static_cast<int32_t>(400 * scale);
            // The chain starts at the first band's device top. Each band must then begin exactly
            // where the previous one ended, so a rounding that depended on a band's height or
            // position in the list would show up as a gap or a row drawn twice. At scale 1.5 the
            // chain runs from row 3 to row 585 of a bitmap 600 rows high.
            int32_t next = LayoutBandDeviceRows(bands[0].rect.top, bands[0].rect.bottom, scale, 0, bitmapBottom).top;
            EXPECT_EQ(next, LayoutDeviceRowEdge(2, scale));
            for (const LayoutBand& band : bands) {
                const LayoutBandRows rows =
                    LayoutBandDeviceRows(band.rect.top, band.rect.bottom, scale, 0, bitmapBottom);
                EXPECT_FALSE(rows.empty);
                EXPECT_EQ(rows.top, next);
                EXPECT_LT(rows.top, rows.bottom);
                next = rows.bottom;
            }
            EXPECT_EQ(next, LayoutDeviceRowEdge(390, scale));
        }
}

// ---------------------------------------------------------------------------
// Worker counts

TEST(LayoutDrawThreadsMgrTest, WorkerCountTable) {
    struct Case {
        uint32_t concurrency;
        bool multiThreaded;
        uint64_t expected;
    };
    // The expected count is the concurrency less one, since the main thread draws bands too. Zero
    // has its own cases because subtracting one from an unsigned zero would wrap to a huge number
    // of workers.
    const Case cases[] = {{0, true, 0}, {1, true, 0}, {2, true, 1}, {8, true, 7}, {8, false, 0}, {0, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LayoutDrawThreadsMgr::WorkerCountFor(c.concurrency, c.multiThreaded), c.expected)
            << c.concurrency << " threads, multi-threaded " << c.multiThreaded;
}

// ---------------------------------------------------------------------------
// Fake band tasks

std::atomic<uint32_t> gFakeConcurrency{1};
// The manager takes a plain function pointer, which can't carry a captured value, so the count
// lives in a global that a test sets before it makes or uses a manager.
uint32_t FakeConcurrency() { return gFakeConcurrency.load(); }

// What a draw's tasks leave behind. The pixel buffer is written by whichever
// thread runs a band, each band its own rows; the finish counts only on the
// main thread.
struct DrawRecord {
    // The pixels start at zero, which marks a pixel nobody drew. The record has to outlive every
    // task made for it, since tasks keep a reference and still write to it from their destructor.
    DrawRecord(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w * h), 0) {}
    int32_t width, height;
    std::vector<uint32_t> pixels;
    // A plain vector that grows while earlier tasks may already be running on workers, so Run must
    // never touch it. The counters below are atomic because any thread may raise them.
    std::vector<int> finishes;           // per task, main thread only
    std::atomic<int> runs{0};
    std::atomic<int> runsOffMain{0};
    std::atomic<int> finishesOffMain{0};
    std::atomic<int> destroyed{0};
    std::atomic<int> destroyedOffMain{0};
};

// Not idempotent: a pixel composited twice comes out different.
uint32_t Shade(int32_t x, int32_t y) { return static_cast<uint32_t>(1 + 7 * y + 3 * x); }

class BandWriterTask : public CLayoutDrawTask {
public:
    // kRun throws on any thread before a pixel is written, kRunOnWorker only off the main thread
    // and draws normally on it, and kFinish draws its band and throws after the finish has been
    // counted.
    enum class Failure { kNone, kRun, kRunOnWorker, kFinish };

    BandWriterTask(const LayoutBand& band, float scale, DrawRecord& record, Failure failure = Failure::kNone)
        : CLayoutDrawTask(band, nullptr, {}, Setup(scale)), fRecord(record), fFailure(failure) {
        // The task's slot is the size before the push, so the first task gets 0. An index is kept
        // rather than a pointer because later pushes may move the vector's storage.
        fIndex = record.finishes.size();
        record.finishes.push_back(0);
    }
    ~BandWriterTask() override {
        // Counting here shows both that the last reference was dropped and on which thread that
        // happened, which the finish count alone couldn't tell.
        ++fRecord.destroyed;
        if (!QVThreading::IsMainThreadDomain()) ++fRecord.destroyedOffMain;
    }

    void Run() override {
        // Counted before anything can throw, so a failing task still adds to the runs and the
        // totals can be compared with the number of tasks made.
        ++fRecord.runs;
        const bool onMain = QVThreading::IsMainThreadDomain();
        if (!onMain) ++fRecord.runsOffMain;
        if (fFailure == Failure::kRunOnWorker && !onMain) {
            // The signal has to come before the throw: the test's main thread is blocked on the
            // gate and would otherwise never wake.
            Entered().Signal();
            throw std::runtime_error("the band broke on a worker");
        }
        if (fFailure == Failure::kRun) throw std::runtime_error("the band broke");
        const float scale = static_cast<float>(GetScale());
        const LayoutBandRows rows = LayoutBandDeviceRows(fBand.rect.top, fBand.rect.bottom, scale, 0, fRecord.height);
        // The flagged range still holds one row at the bitmap's top, so going on would draw over a
        // row that another band may own.
        if (rows.empty) return;
        // The whole bitmap width is written, whatever the band's left and right edges, so two
        // bands sharing a row would collide even with separate columns. Adding instead of
        // assigning exposes repeats: pixel (4, 15) gets 1 + 105 + 12 = 118, and 236 if drawn
        // twice. The pixels aren't atomic, so ThreadSanitizer can report two threads meeting on
        // one.
        for (int32_t y = rows.top; y < rows.bottom; ++y)
            for (int32_t x = 0; x < fRecord.width; ++x) fRecord.pixels[static_cast<size_t>(y * fRecord.width + x)] += Shade(x, y);
    }
    void FinishOnMainThread() override {
        // Off the main thread only the atomic counter is raised; touching the plain finishes
        // vector here would itself be a data race and blur the result.
        if (!QVThreading::IsMainThreadDomain()) {
            ++fRecord.finishesOffMain;
            return;
        }
        // Counted before the possible throw, so a task whose finish fails still shows exactly one
        // finish.
        ++fRecord.finishes[fIndex];
        if (fFailure == Failure::kFinish) throw std::logic_error("the band could not be finished");
    }

    // Signalled when a worker enters a kRunOnWorker task.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        // The flag remembers a signal that arrives before the wait, so Wait returns at once in
        // that case. It also guards against spurious wake-ups, since Wait rechecks it under the
        // mutex.
        bool open = false;
        void Signal() {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
            changed.notify_all();
        }
        void Wait() {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return open; });
        }
        void Reset() {
            std::lock_guard<std::mutex> lock(mutex);
            open = false;
        }
    };
    static Gate& Entered() {
        // Shared by all tasks and alive until the process ends, so an open gate would carry over
        // into the next test; SetUp closes it each time.
        static Gate gate;
        return gate;
    }

private:
    // Static because it runs while the base class is being constructed, before this class's own
    // members exist.
    static LayoutDrawTaskSetup Setup(float scale) {
        LayoutDrawTaskSetup setup;
        setup.scale = scale;
        return setup;
    }

    DrawRecord& fRecord;
    Failure fFailure;
    size_t fIndex = 0;
};

// The view: 300 x 400 window pixels; three spreads, two of them side by side.
const std::vector<LayoutSpreadArea> kViewSpreads = {
    {kSpreadA, {10, 20, 290, 180}},
    {kSpreadB, {10, 190, 140, 390}},
    {kSpreadC, {150, 195, 290, 385}},
};

class DrawThreadsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The base set-up runs first, as the flags come from the host it prepares. The fatal check
        // ends the set-up early if they are missing, since Draw dereferences the pointer.
        flags = qvh::test::HostScrollDrawFlags();
        ASSERT_TRUE(flags);
        BandWriterTask::Entered().Reset();
    }

    // A whole draw of the view over `dirty` with the given flags and hardware
    // concurrency, on a manager of its own.
    std::unique_ptr<DrawRecord> Draw(uint32_t drawFlags, uint32_t concurrency, float scale, RECT dirty,
                                     LayoutDrawThreadsMgr* manager = nullptr) {
        // Set before a manager is created below, so that no manager made here can see the count
        // left by an earlier draw.
        gFakeConcurrency = concurrency;
        std::unique_ptr<LayoutDrawThreadsMgr> own;
        if (!manager) {
            own = std::make_unique<LayoutDrawThreadsMgr>(&FakeConcurrency);
            manager = own.get();
        }
        // No Configure call follows, so the manager has to pick up the new flags itself during the
        // split and the draw. That is the path a real draw takes, and the worker counts recorded
        // afterwards show that it worked.
        flags->SetLayoutDrawFlags(drawFlags);
        // Sized in device pixels, so scale 1.25 gives 375 x 500. The record is on the heap, so the
        // references held by the tasks stay good when the pointer is returned.
        auto record = std::make_unique<DrawRecord>(static_cast<int32_t>(300 * scale), static_cast<int32_t>(400 * scale));
        HRGN region = CreateRectRgn(dirty.left, dirty.top, dirty.right, dirty.bottom);
        const std::vector<LayoutBand> bands = manager->SplitIntoBands(region, kViewSpreads);
        // The region belongs to this function and is needed only for the split; the bands carry
        // their own rectangles.
        DeleteObject(region);
        manager->DrawBands(bands, [&](const LayoutBand& band) {
            return LayoutDrawTaskPtr(new BandWriterTask(band, scale, *record));
        });
        lastBandCount = bands.size();
        // The counts are copied out now because a manager made by this function is destroyed on
        // return, and its threads with it.
        lastThreadCount = manager->GetThreadCount();
        lastWorkerCount = manager->GetWorkerCount();
        // DrawBands has to return only after its last task is finished. A task left behind would
        // write into a record that the caller may already have freed.
        EXPECT_EQ(manager->GetTasksWaiting(), 0);
        EXPECT_TRUE(manager->IsInputQueueEmpty());
        return record;
    }

    // Call this only once the draw has been drained and no test holds a task pointer, because it
    // expects every task made to be destroyed already. It holds for failing tasks too, as both
    // counters are raised before their throws.
    static void ExpectEveryTaskFinishedOnceOnTheMainThread(const DrawRecord& record) {
        EXPECT_EQ(record.runs.load(), static_cast<int>(record.finishes.size()));
        for (size_t i = 0; i < record.finishes.size(); ++i) EXPECT_EQ(record.finishes[i], 1) << "task " << i;
        EXPECT_EQ(record.finishesOffMain.load(), 0);
        EXPECT_EQ(record.destroyed.load(), static_cast<int>(record.finishes.size()));
        EXPECT_EQ(record.destroyedOffMain.load(), 0);
    }

    CScrollDrawFlagsUtils* flags = nullptr;
    size_t lastBandCount = 0;
    size_t lastThreadCount = 0;
    uint64_t lastWorkerCount = 0;
};

// The buffer expected of a draw: every redrawn device row composited once.
std::vector<uint32_t> ExpectedPixels(RECT dirty, float scale) {
    const int32_t width = static_cast<int32_t>(300 * scale), height = static_cast<int32_t>(400 * scale);
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height), 0);
    // Rows are marked first and shaded once afterwards, since the two lower spreads share rows and
    // would otherwise be added twice. For the whole view at scale 1 the marked rows are 19..181
    // and 189..391, and the eight rows between them stay zero.
    std::vector<bool> drawn(static_cast<size_t>(height), false);
    for (const RECT& r : Redrawn(dirty, kViewSpreads)) {
        const LayoutBandRows rows = LayoutBandDeviceRows(r.top, r.bottom, scale, 0, height);
        if (!rows.empty)
            for (int32_t y = rows.top; y < rows.bottom; ++y) drawn[static_cast<size_t>(y)] = true;
    }
    for (int32_t y = 0; y < height; ++y)
        if (drawn[static_cast<size_t>(y)])
            for (int32_t x = 0; x < width; ++x) pixels[static_cast<size_t>(y * width + x)] = Shade(x, y);
    return pixels;
}

struct DrawCase {
    float scale;
    RECT dirty;
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << "scale " << c.scale << ", dirty " << c.dirty.left << "," << c.dirty.top << "," << c.dirty.right << ","
        << c.dirty.bottom;
}

std::string DrawCaseName(const ::testing::TestParamInfo<DrawCase>& info) {
    // Matched to the value list by position only, so a case added or moved there needs the same
    // change here; an extra case would read past the end of the array.
    static const char* const kNames[] = {"WholeViewAt100", "WholeViewAt125", "PartAt150", "StripAt200"};
    return kNames[info.index];
}

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class IdenticalBuffersTest : public DrawThreadsTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(IdenticalBuffersTest, OffOneWorkerAndManyWorkersDrawTheSamePixels) {
    const DrawCase c = GetParam();
    // Computed without cutting any bands, so the three draws are compared with an independent
    // result and not just with one another.
    const std::vector<uint32_t> expected = ExpectedPixels(c.dirty, c.scale);

    // The concurrency stays at 8 here, which shows that the flag alone keeps every band on the
    // main thread.
    auto off = Draw(kOff, 8, c.scale, c.dirty);
    EXPECT_EQ(lastThreadCount, 0u);
    EXPECT_EQ(lastWorkerCount, 0u);
    EXPECT_EQ(off->runsOffMain.load(), 0);
    EXPECT_EQ(off->pixels, expected);
    ExpectEveryTaskFinishedOnceOnTheMainThread(*off);

    auto oneWorker = Draw(kMultiThreaded, 2, c.scale, c.dirty);
    EXPECT_EQ(lastWorkerCount, 1u);
    EXPECT_EQ(lastThreadCount, 1u);
    EXPECT_EQ(oneWorker->pixels, expected);
    ExpectEveryTaskFinishedOnceOnTheMainThread(*oneWorker);

    auto manyWorkers = Draw(kMultiThreaded, 8, c.scale, c.dirty);
    EXPECT_EQ(lastWorkerCount, 7u);
    EXPECT_EQ(lastThreadCount, std::min<size_t>(7, lastBandCount));  // one worker per task, up to the count
    EXPECT_EQ(manyWorkers->pixels, expected);
    ExpectEveryTaskFinishedOnceOnTheMainThread(*manyWorkers);
}

INSTANTIATE_TEST_SUITE_P(Views, IdenticalBuffersTest,
                         ::testing::Values(DrawCase{1.0f, {0, 0, 300, 400}}, DrawCase{1.25f, {0, 0, 300, 400}},
                                           DrawCase{1.5f, {20, 60, 200, 300}}, DrawCase{2.0f, {0, 170, 300, 200}}),
                         DrawCaseName);

TEST_F(DrawThreadsTest, HardwareConcurrencyZeroAndOneDrawEverythingOnTheMainThread) {
    const RECT dirty{0, 0, 300, 400};
    for (uint32_t concurrency : {0u, 1u}) {
        SCOPED_TRACE(::testing::Message() << "hardware concurrency " << concurrency);
        // Has to precede the manager's construction, because the worker and band counts are
        // checked before any draw.
        gFakeConcurrency = concurrency;
        LayoutDrawThreadsMgr manager(&FakeConcurrency);
        EXPECT_EQ(manager.GetWorkerCount(), 0u);
        EXPECT_EQ(manager.GetBandCount(), 1u);
        auto record = Draw(kMultiThreaded, concurrency, 1.0f, dirty, &manager);
        EXPECT_EQ(lastWorkerCount, 0u);
        EXPECT_EQ(lastThreadCount, 0u);
        EXPECT_EQ(lastBandCount, 2u);  // one band per area: the spread above, the pair side by side
        EXPECT_EQ(record->runsOffMain.load(), 0);
        EXPECT_EQ(record->pixels, ExpectedPixels(dirty, 1.0f));
        ExpectEveryTaskFinishedOnceOnTheMainThread(*record);
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(DrawThreadsTest, ADirtyAreaMeetingNoSpreadMakesNoTaskAndNoThread) {
    // The nearest spread starts at column 10 and row 20. The growth by one pixel happens after the
    // intersection, so it can't pull this box into a spread.
    auto record = Draw(kMultiThreaded, 8, 1.0f, {0, 0, 5, 5});
    EXPECT_EQ(lastBandCount, 0u);
    EXPECT_EQ(lastThreadCount, 0u);
    EXPECT_TRUE(record->finishes.empty());
}

TEST_F(DrawThreadsTest, ATaskThrowingOnAWorkerStillReachesTheMainThreadAndIsReported) {
    gFakeConcurrency = 4;
    LayoutDrawThreadsMgr manager(&FakeConcurrency);
    // Submit is called directly here, without a draw to read the flags first, so the manager is
    // configured by hand.
    manager.Configure(kMultiThreaded);
    DrawRecord record(300, 400);
    manager.Submit(LayoutDrawTaskPtr(
        new BandWriterTask({kSpreadA, {0, 0, 300, 50}}, 1.0f, record, BandWriterTask::Failure::kRunOnWorker)));
    // Fatal, because without a worker nothing would open the gate and the wait below would never
    // end.
    ASSERT_EQ(manager.GetThreadCount(), 1u);
    // Only a worker can take the task while the main thread waits here.
    BandWriterTask::Entered().Wait();
    manager.Drain();

    EXPECT_EQ(manager.GetTasksWaiting(), 0);
    EXPECT_EQ(record.runsOffMain.load(), 1);
    ExpectEveryTaskFinishedOnceOnTheMainThread(record);
    EXPECT_EQ(qvh::AssertionLog::Count("A band draw task failed: the band broke on a worker"), 1)
        << qvh::test::AssertionTexts();
    // The exception was thrown on a worker, yet its report has to be made on the main thread, so
    // the failure must be carried over with the task.
    for (const auto& r : qvh::AssertionLog::Records()) EXPECT_TRUE(r.onMainThread) << r.text;

    // The worker lives on: the next draw uses it and draws every band.
    const size_t threads = manager.GetThreadCount();
    auto next = Draw(kMultiThreaded, 4, 1.0f, {0, 0, 300, 400}, &manager);
    // The earlier worker counts towards the three allowed, and the number of threads doesn't
    // shrink when a draw has fewer bands.
    EXPECT_EQ(manager.GetThreadCount(), std::max<size_t>(threads, std::min<size_t>(3, lastBandCount)));
    EXPECT_EQ(next->pixels, ExpectedPixels({0, 0, 300, 400}, 1.0f));
    ExpectEveryTaskFinishedOnceOnTheMainThread(*next);
}

TEST_F(DrawThreadsTest, FailingTasksOnTheMainThreadAreFinishedAndReportedAndTheOthersDrawn) {
    gFakeConcurrency = 8;
    LayoutDrawThreadsMgr manager(&FakeConcurrency);
    // With the workers off, the tasks run on the main thread, so which task fails and what the
    // others draw doesn't depend on timing.
    flags->SetLayoutDrawFlags(kOff);
    DrawRecord record(300, 400);
    const std::vector<LayoutBand> bands = {{kSpreadA, {0, 0, 300, 10}},
                                           {kSpreadA, {0, 10, 300, 20}},
                                           {kSpreadA, {0, 20, 300, 30}}};
    int made = 0;
    manager.DrawBands(bands, [&](const LayoutBand& band) {
        const auto failure = made == 0 ? BandWriterTask::Failure::kRun
                             : made == 1 ? BandWriterTask::Failure::kFinish
                                         : BandWriterTask::Failure::kNone;
        ++made;
        return LayoutDrawTaskPtr(new BandWriterTask(band, 1.0f, record, failure));
    });
    EXPECT_EQ(manager.GetTasksWaiting(), 0);
    ExpectEveryTaskFinishedOnceOnTheMainThread(record);
    EXPECT_EQ(qvh::AssertionLog::Count("A band draw task failed: the band broke"), 1) << qvh::test::AssertionTexts();
    EXPECT_EQ(qvh::AssertionLog::Count("A band draw task failed: the band could not be finished"), 1);
    EXPECT_EQ(record.pixels[0], 0u);                               // the first band threw before drawing
    // The index is row times width plus column: row 15, column 4 is element 4504, with the shade 1
    // + 105 + 12 = 118.
    EXPECT_EQ(record.pixels[15 * 300 + 4], Shade(4, 15));          // the second drew, only its finish threw
    EXPECT_EQ(record.pixels[25 * 300 + 4], Shade(4, 25));
}

TEST_F(DrawThreadsTest, FailingTasksAmongManyWorkersNeverHangTheDrain) {
    gFakeConcurrency = 8;
    LayoutDrawThreadsMgr manager(&FakeConcurrency);
    flags->SetLayoutDrawFlags(kMultiThreaded);
    for (int round = 0; round < 20; ++round) {
        // A fresh record for each round, destroyed at the round's end, while the manager and its
        // workers carry on. A worker lost to an exception in one round would therefore be missing
        // from the thread count of the next.
        DrawRecord record(300, 400);
        std::vector<LayoutBand> bands;
        for (int32_t i = 0; i < 40; ++i) bands.push_back({kSpreadA, {0, i * 10, 300, i * 10 + 10}});
        int made = 0;
        manager.DrawBands(bands, [&](const LayoutBand& band) {
            // The tasks numbered 0, 3, 6 and so on up to 39 fail, 14 of the 40, which makes the
            // 280 reports counted after 20 rounds.
            const auto failure = made++ % 3 == 0 ? BandWriterTask::Failure::kRun : BandWriterTask::Failure::kNone;
            return LayoutDrawTaskPtr(new BandWriterTask(band, 1.0f, record, failure));
        });
        EXPECT_EQ(manager.GetTasksWaiting(), 0);
        ExpectEveryTaskFinishedOnceOnTheMainThread(record);
        EXPECT_EQ(manager.GetThreadCount(), 7u);  // no worker died
    }
    EXPECT_EQ(qvh::AssertionLog::Count("A band draw task failed: the band broke"), 20 * 14);
}

TEST_F(DrawThreadsTest, MakingATaskThatThrowsDrainsTheTasksAlreadySubmitted) {
    gFakeConcurrency = 4;
    LayoutDrawThreadsMgr manager(&FakeConcurrency);
    flags->SetLayoutDrawFlags(kMultiThreaded);
    DrawRecord record(300, 400);
    const std::vector<LayoutBand> bands = {{kSpreadA, {0, 0, 300, 10}}, {kSpreadA, {0, 10, 300, 20}},
                                           {kSpreadA, {0, 20, 300, 30}}};
    int made = 0;
    EXPECT_THROW(manager.DrawBands(bands,
                                   [&](const LayoutBand& band) {
                                       // The third call throws when two tasks are already with the
                                       // workers. DrawBands has to drain them before it lets the
                                       // exception out, because they refer to a record on this
                                       // test's stack. The failed call constructs no task, so two
                                       // slots remain.
                                       if (made++ == 2) throw std::runtime_error("no task");
                                       return LayoutDrawTaskPtr(new BandWriterTask(band, 1.0f, record));
                                   }),
                 std::runtime_error);
    EXPECT_EQ(manager.GetTasksWaiting(), 0);
    EXPECT_EQ(record.finishes.size(), 2u);
    ExpectEveryTaskFinishedOnceOnTheMainThread(record);
}

TEST_F(DrawThreadsTest, StopEndsEveryWorkerAndStartingAgainMakesNewOnes) {
    gFakeConcurrency = 4;
    LayoutDrawThreadsMgr manager(&FakeConcurrency);
    const RECT dirty{0, 0, 300, 400};

    auto first = Draw(kMultiThreaded, 4, 1.0f, dirty, &manager);
    EXPECT_EQ(manager.GetThreadCount(), 3u);
    // Workers stay between draws and are reused.
    auto second = Draw(kMultiThreaded, 4, 1.0f, dirty, &manager);
    EXPECT_EQ(manager.GetThreadCount(), 3u);
    EXPECT_EQ(second->pixels, first->pixels);

    manager.Stop();
    EXPECT_FALSE(manager.HasThreadGroup());
    EXPECT_EQ(manager.GetThreadCount(), 0u);
    EXPECT_TRUE(manager.IsInputQueueEmpty());
    // A second stop must change nothing and report nothing; the empty assertion log at the end of
    // the test covers this call as well.
    manager.Stop();  // nothing left to stop
    EXPECT_TRUE(manager.IsInputQueueEmpty());

    auto third = Draw(kMultiThreaded, 4, 1.0f, dirty, &manager);
    EXPECT_EQ(manager.GetThreadCount(), 3u);
    EXPECT_EQ(third->pixels, first->pixels);
    ExpectEveryTaskFinishedOnceOnTheMainThread(*third);

    // Turning multi-threaded drawing off stops them; turning it on makes a group
    // that starts its workers with the next tasks.
    manager.Configure(kOff);
    EXPECT_FALSE(manager.HasThreadGroup());
    EXPECT_EQ(manager.GetWorkerCount(), 0u);
    manager.Configure(kMultiThreaded);
    EXPECT_TRUE(manager.HasThreadGroup());
    // The two counts differ here: the worker count is how many may run, the thread count how many
    // have been started. Threads start only when tasks are submitted.
    EXPECT_EQ(manager.GetThreadCount(), 0u);
    EXPECT_EQ(manager.GetWorkerCount(), 3u);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(DrawThreadsTest, StopWithTasksStillWaitingReportsAndFinishesThem) {
    gFakeConcurrency = 4;
    LayoutDrawThreadsMgr manager(&FakeConcurrency);
    // With no workers nothing takes the tasks from the queue, so both are certain to be waiting
    // when Stop is called.
    manager.Configure(kOff);
    DrawRecord record(300, 400);
    manager.Submit(LayoutDrawTaskPtr(new BandWriterTask({kSpreadA, {0, 0, 300, 10}}, 1.0f, record)));
    manager.Submit(LayoutDrawTaskPtr(new BandWriterTask({kSpreadA, {0, 10, 300, 20}}, 1.0f, record)));
    EXPECT_EQ(manager.GetTasksWaiting(), 2);
    // Stop reports the leftover count and the non-empty queue once each, then still runs, finishes
    // and releases both tasks. It has to, as the record is declared after the manager and is
    // destroyed before it.
    manager.Stop();
    EXPECT_EQ(qvh::AssertionLog::Count("fTasksWaiting == 0"), 1) << qvh::test::AssertionTexts();
    EXPECT_EQ(qvh::AssertionLog::Count("fInputQueue.empty()"), 1);
    EXPECT_EQ(manager.GetTasksWaiting(), 0);
    EXPECT_TRUE(manager.IsInputQueueEmpty());
    ExpectEveryTaskFinishedOnceOnTheMainThread(record);
}

TEST_F(DrawThreadsTest, TheProcessManagerStopsWithStopLayoutDrawThreadsAndTheUnload) {
    // The process-wide manager isn't given the fake function, so its concurrency is set through
    // the host hook instead.
    qvh::SetHardwareConcurrency(4);
    LayoutDrawThreadsMgr& manager = LayoutDrawThreadsMgr::Instance();
    EXPECT_EQ(&LayoutDrawThreadsMgr::Instance(), &manager);
    EXPECT_EQ(LayoutDrawThreadsMgr::ExistingInstance(), &manager);
    flags->SetLayoutDrawFlags(kMultiThreaded);
    DrawRecord record(300, 400);
    const std::vector<LayoutBand> bands = {{kSpreadA, {0, 0, 300, 10}}, {kSpreadA, {0, 10, 300, 20}}};
    // Both draws share one record, which ends with four tasks. The pixels get shaded twice and so
    // aren't compared here.
    auto make = [&](const LayoutBand& band) { return LayoutDrawTaskPtr(new BandWriterTask(band, 1.0f, record)); };

    manager.DrawBands(bands, make);
    // Three workers are allowed, but only two tasks were submitted, so only two threads were
    // started.
    EXPECT_EQ(manager.GetThreadCount(), 2u);
    StopLayoutDrawThreads();
    EXPECT_FALSE(manager.HasThreadGroup());
    EXPECT_TRUE(manager.IsInputQueueEmpty());

    // The plug-in's unload leaves no worker running the module's code.
    manager.DrawBands(bands, make);
    EXPECT_EQ(manager.GetThreadCount(), 2u);
    EXPECT_TRUE(TheLayoutPlugIn().Unload());
    EXPECT_FALSE(manager.HasThreadGroup());
    EXPECT_EQ(manager.GetThreadCount(), 0u);
    ExpectEveryTaskFinishedOnceOnTheMainThread(record);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// ---------------------------------------------------------------------------
// Reference counts

class CountedTask : public ILayoutDrawTask {
public:
    explicit CountedTask(std::atomic<int>& destroyed) : fDestroyed(destroyed) {}
    // The counter lives in the test and not in the task, so it can still be read after the
    // deletion it records.
    ~CountedTask() override { ++fDestroyed; }
    void Run() override {}
    void FinishOnMainThread() override {}

private:
    std::atomic<int>& fDestroyed;
};

TEST_F(DrawThreadsTest, TheLastReferenceDeletesTheTask) {
    std::atomic<int> destroyed{0};
    LayoutDrawTaskPtr first(new CountedTask(destroyed));
    EXPECT_EQ(first->RefCount(), 1);
    // Copying the pointer adds a reference to the same task. A new task starts at zero and the
    // first pointer brings it to one, so the second makes two and the task survives the first
    // reset.
    LayoutDrawTaskPtr second = first;
    EXPECT_EQ(first->RefCount(), 2);
    first.reset();
    EXPECT_EQ(second->RefCount(), 1);
    EXPECT_EQ(destroyed.load(), 0);
    second.reset();
    EXPECT_EQ(destroyed.load(), 1);
}

TEST_F(DrawThreadsTest, ReleasingAtZeroIsReportedAndDeletesNothing) {
    std::atomic<int> destroyed{0};
    // Held by a raw pointer so that the count stays at its initial zero; a LayoutDrawTaskPtr would
    // raise it at once.
    auto* task = new CountedTask(destroyed);
    EXPECT_EQ(task->RefCount(), 0);
    task->Release();
    EXPECT_EQ(qvh::AssertionLog::Count("oldCount > 0"), 1) << qvh::test::AssertionTexts();
    EXPECT_EQ(destroyed.load(), 0);
    EXPECT_EQ(task->RefCount(), 0);
    // The rejected release left the count at zero and not at -1, so one AddRef and one Release go
    // from 0 to 1 and back, and the task is deleted. The pointer must not be used after that.
    task->AddRef();
    task->Release();
    EXPECT_EQ(destroyed.load(), 1);
}

TEST_F(DrawThreadsTest, CountsStayExactUnderManyThreads) {
    std::atomic<int> destroyed{0};
    LayoutDrawTaskPtr held(new CountedTask(destroyed));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([task = held.get()] {
            for (int i = 0; i < 5000; ++i) {
                // Building a pointer from the raw address is allowed because the count is kept in
                // the task itself. The reference in held stays throughout, so none of the 80,000
                // releases can bring the count to zero; one lost update would leave it wrong after
                // the joins.
                LayoutDrawTaskPtr copy(task);
                LayoutDrawTaskPtr again = copy;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(held->RefCount(), 1);
    EXPECT_EQ(destroyed.load(), 0);
    held.reset();
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(qvh::AssertionLog::Count("oldCount > 0"), 0);
}

TEST_F(DrawThreadsTest, MakingATaskOffTheMainThreadIsReported) {
    DrawRecord record(10, 10);
    std::thread([&] {
        // The constructor also grows the record's plain vector on this thread. That causes no
        // race, as the main thread waits in join and looks at nothing until the thread has ended.
        LayoutDrawTaskPtr task(new BandWriterTask({kSpreadA, {0, 0, 10, 10}}, 1.0f, record));
        task.reset();
    }).join();
    EXPECT_EQ(qvh::AssertionLog::Count("QVThreading::IsMainThreadDomain()"), 1) << qvh::test::AssertionTexts();
}

} // namespace
