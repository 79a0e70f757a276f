// Graphic trees and dictionaries from several threads: one finished tree
// read by many threads at once, and trees recorded by several threads at
// once, each its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "../host/imaging/imaging_support.h"
#include "imaging/imaging_record.h"
#include "imaging/zeb_procs.h"

namespace imaging_test {
namespace {

// Builds a graphic tree and a one-entry dictionary through the library's bound procs, then has six
// threads either share them or build trees of their own. RecordTree makes the trees for both tests
// and leaves its caller a reference to release. In the shared test the main thread finishes all
// writing before it starts a thread, so the workers purely read and compare with answers taken
// beforehand. Workers report trouble through an atomic count, which the main thread checks after
// joining them.
constexpr int kThreads = 6;

const QVImagingColor kBlack{0, 0, 0, 1};

// Records `count` strokes and fills into a new group, each also in a clip
// group of its own; answers the finished root.
TYVObjectPtr RecordTree(int count, double shift) {
    const qvh::imaging::RecordingProcs& rec = *qvh::imaging::Recording();
    TYVObjectPtr root = rec.newGroup(nullptr);
    const uint8_t ops[] = {0, 1, 1, 3};
    for (int i = 0; i < count; ++i) {
        const double x = shift + i;
        const double coords[] = {x, 0, x + 1, 0, x + 1, 1};
        const QVImagingPath path{ops, 4, coords, 6};
        const QVImagingStroke stroke{2, nullptr, 0, 0};
        // The clip group hangs under root and takes the fill, while the stroke goes to root
        // itself. So each pass adds three graphics, two of them leaves, and the totals the tests
        // expect depend on this shape.
        TYVObjectPtr clip = rec.clipGroup(root, &path, nullptr, 0);
        rec.fill(clip, &path, nullptr, &kBlack, 0);
        rec.stroke(root, &path, nullptr, &kBlack, &stroke);
    }
    rec.finish(root);
    return root;
}

using ImagingGraphicsThreadsTest = ImagingTest;

TEST_F(ImagingGraphicsThreadsTest, ManyThreadsReadOneFinishedTreeAndItsDictionary) {
    TYVObjectPtr root = RecordTree(50, 0);
    auto iterate = Bind<ZEBGraphicGroupIterateGraphicsProc>("ZEBGraphicGroupInterface", "IterateGraphics",
                                                            "ZEBGraphicGroupIterateGraphics");
    auto getType = Bind<ZEBGraphicGetTypeProc>("ZEBGraphicInterface", "GetType", "ZEBGraphicGetType");
    auto getBox = Bind<ZEBGraphicGetBoundingBoxProc>("ZEBGraphicInterface", "GetBoundingBox", "ZEBGraphicGetBoundingBox");
    auto newDictionary =
        Bind<TYVErrorPtr (*)(TYVObjectPtr*)>("ZEBNewDictionaryInterface", "NewDictionary", "ZEBNewDictionaryProc");
    TYVObjectPtr dictionary = nullptr;
    ASSERT_EQ(newDictionary(&dictionary), nullptr);
    TYVErrorPtr error = nullptr;
    auto set = reinterpret_cast<QXODictionarySetProc>(ResolveMethod(dictionary, "Set", "QXODictionarySetProc", &error));
    ASSERT_EQ(error, nullptr);
    auto get = reinterpret_cast<QXODictionaryGetProc>(ResolveMethod(dictionary, "Get", "QXODictionaryGetProc", &error));
    ASSERT_EQ(error, nullptr);
    int value = 0;
    TYVAtomPtr key = base.newAtom("GraphicVisibility");
    // A lookup gives back the very pointer stored here, so the readers compare addresses, and
    // value has to outlive their lookups.
    ASSERT_EQ(set(dictionary, key, &value), nullptr);

    float expected[4];
    ASSERT_EQ(getBox(root, expected), nullptr);
    // Travels through iterate's void pointer, because the callback captures nothing and could not
    // reach getType otherwise.
    struct Count {
        int graphics = 0;
        ZEBGraphicGetTypeProc getType;
        bool kindsAgree = true;
    };
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                Count count{0, getType, true};
                TYVErrorPtr e = iterate(
                    root,
                    [](int32_t kind, TYVObjectPtr graphic, void* c) -> int32_t {
                        auto* n = static_cast<Count*>(c);
                        ++n->graphics;
                        // Once false it stays false, so one disagreement anywhere in the walk
                        // survives to the check below.
                        n->kindsAgree = n->kindsAgree && n->getType(graphic) == kind;
                        return 0;
                    },
                    &count);
                float box[4];
                TYVErrorPtr boxError = getBox(root, box);
                void* found = nullptr;
                TYVErrorPtr getError = get(dictionary, key, &found);
                // 50 passes give 50 clip groups, 50 fills and 50 strokes, 150 in all: the walk
                // goes down into the clip groups and does not count root. The box has to match bit
                // for bit.
                if (e || boxError || getError || count.graphics != 150 || !count.kindsAgree || found != &value ||
                    std::memcmp(box, expected, sizeof box) != 0)
                    ++wrong;
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    base.deleteAtom(key);
    base.release(dictionary);
    base.release(root);
}

TEST_F(ImagingGraphicsThreadsTest, ThreadsRecordTreesOfTheirOwnAtOnce) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                // Thread 2 records x from 200 to 230 and thread 3 starts at 300, so no two threads
                // build the same tree.
                TYVObjectPtr root = RecordTree(30, 100.0 * t);
                // Clip groups are not leaves: 30 fills and 30 strokes make 60.
                if (qvh::imaging::Recording()->leafCount(root) != 60) ++wrong;
                base.release(root);
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace imaging_test
