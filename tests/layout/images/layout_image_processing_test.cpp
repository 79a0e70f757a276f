// Image processing: the session's queue of image requests, the idle task that
// reads them a slice of rows per idle call with the reading shown in the
// window's progress bar, the cache of results, and the import preview.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "images/IImageProcessingQueue.h"
#include "public/interfaces/ILayoutController.h"
#include "images/ImageImportPreview.h"
#include "images/ImageProcessingIdleTask.h"
#include "images/ImageProcessingQueue.h"
#include "inval/QLLayoutController.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "host/host.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "imaging/image_import.h"
#include "om/boss.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "runtime/clock.h"
#include "runtime/event_loop.h"
#include "runtime/idle_task.h"
#include "runtime/zq_string.h"
#include "session/drawing_context.h"
#include "testkit/boss_builder.h"
#include "testkit/doc_builder.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "widgets/widget_parent.h"
#include "win/document_window.h"
#include "win/progress_bar.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

// The plain layout view that View creates by default. Its layout controller is not swapped, so an
// invalidation of the whole view really reaches the queue, which the tests on dropping requests
// rely on.
constexpr ClassID kImageViewBoss{0xF0B901};

std::filesystem::path SamplesDir() {
    return std::filesystem::path(QV_TEST_SAMPLES_DIR);
}

// The process id keeps test processes that run side by side apart. Within one process the same
// name gives the same path, so two files needed at once must have different names.
std::string TempPath(const std::string& name) {
    return testing::TempDir() + "image_processing_" + std::to_string(::getpid()) + "_" + name;
}

// Pixel (3, 532) gives 0xFF031417: 532 is 0x14 modulo 256, and 3 ^ 532 is 0x17 modulo 256. The
// opaque alpha keeps the value from being 0, so a pixel that was read differs from one still
// empty. The pattern repeats every 256 rows and columns, so it cannot tell rows apart that lie a
// multiple of 256 from each other.
uint32_t PatternPixel(int x, int y) {
    return 0xFF000000u | ((x & 0xFF) << 16) | ((y & 0xFF) << 8) | ((x ^ y) & 0xFF);
}

// A PNG of `width` x `height` whose pixel (x, y) is opaque RGB (x, y, x ^ y)
// (each modulo 256).
std::string WritePatternPNG(const std::string& name, int width, int height) {
    // RGB24 leaves the top byte unused and the PNG gets no alpha channel. The 0xFF that
    // PatternPixel expects in a pixel read back must therefore be supplied by the reading side.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    qvh::test::FillArgb(surface, PatternPixel);
    std::string path = TempPath(name);
    // EXPECT rather than ASSERT: a fatal assertion needs a function returning void, and this way
    // the surface is destroyed on failure too.
    EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    return path;
}


constexpr ClassID kZoomableImageViewBoss{0xF0B902};
constexpr ImplementationID kKeepingControllerImpl{0xF0B903};

// A layout controller that keeps every invalidation to itself (counts it),
// so that what a caller drops of the view's requests shows on its own.
class KeepingController : public QLLayoutController {
public:
    using QLLayoutController::QLLayoutController;
    // Does not call the base class. The base drops the view's queued requests when the whole view
    // is invalidated, and that would hide whether the panorama drops them itself.
    void InvalidateContentRect(const ZQRect*, bool) override { ++invalidations; }
    int invalidations = 0;
};

// What the plug-in's resources give the test, defined for its time: the idle
// task, the queue on the session's workspace and two layout views, the
// second with a layout panorama and a controller that keeps invalidations.
void DefineImageBosses(qvh::test::BossScopes& scopes) {
    // The object model belongs to the session, so a host must be running before this is called.
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    EXPECT_TRUE(om);
    // Looked up first because each fixture's SetUp comes through here: an implementation that is
    // already known is not registered a second time.
    if (om && !qvh::FindImplementation(kImageProcessingQueueImpl))
        HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
    if (om && !qvh::FindImplementation(kKeepingControllerImpl))
        om->RegisterImplementation(kLayoutUIPluginID, kKeepingControllerImpl, &CreateImplementation<KeepingController>,
                                   &DestroyImplementation<KeepingController>, &SizeOfImplementation<KeepingController>,
                                   nullptr, nullptr, nullptr);
    // This has to happen before the workspace is asked for the queue, because the queue's
    // implementation is put on the workspace boss here. Both views also swap in the host's control
    // view, which View's unchecked cast to AbstractControlView depends on.
    scopes.Define({
        {kImageProcessingIdleTaskBoss, std::nullopt, {{IID_IIDLETASK, kImageProcessingIdleTaskImpl}}},
        qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss)
            .As(kImageViewBoss)
            .Only({IID_ICONTROLVIEW, IID_IWIDGETPARENT, IID_ILAYOUTCONTROLLER})
            .Swap({{IID_ICONTROLVIEW, kHostControlViewImpl}}),
        qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss)
            .As(kZoomableImageViewBoss)
            .Only({IID_ICONTROLVIEW, IID_IWIDGETPARENT, IID_ILAYOUTCONTROLLER, IID_ILAYOUTCONTROLDATA, IID_IPANORAMA})
            .Swap({{IID_ICONTROLVIEW, kHostControlViewImpl}, {IID_ILAYOUTCONTROLLER, kKeepingControllerImpl}}),
        qvh::test::DefinitionWithSwaps(kSessionWorkspaceBoss,
                                       {{IID_IIMAGEPROCESSINGQUEUE, kImageProcessingQueueImpl}})});
}

// A layout view (control view, widget parent, controller) that may sit in a
// window.
struct View {
    // The frame gives the view an area of 800 x 600 window pixels. Without a later PutInto the
    // view has no window, and a request made for it is read without showing progress.
    explicit View(ClassID boss = kImageViewBoss) : controller(CreateObject2<ILayoutController>(boss)) {
        InterfacePtr<IControlView> v(controller.get(), IID_ICONTROLVIEW);
        view = static_cast<AbstractControlView*>(v.get());
        if (view) view->SetFrame({0, 0, 800, 600}, 0);
    }
    // The task finds the window for its progress bar through this parent, so call it before the
    // first idle call that should show progress.
    void PutInto(IZQUnknown* window) {
        InterfacePtr<IWidgetParent> parent(controller.get(), IID_IWIDGETPARENT);
        if (parent) parent->SetParent(window);
    }
    // The view's record grows from its creation on, so a count of 1 means one invalidation in the
    // view's whole life, not one since the last idle call. Entries of other kinds are left out.
    std::vector<RECT> InvalidatedRects() const {
        std::vector<RECT> rects;
        for (const auto& i : view->Invalidations())
            if (i.kind == ControlViewInvalidation::Kind::kInvalidate) rects.push_back(i.Box());
        return rects;
    }
    InterfacePtr<ILayoutController> controller;
    // Not owned: it points to another interface of the object that controller keeps alive, so it
    // must not be used after controller is reset.
    AbstractControlView* view = nullptr;
};

// Runs the queue on a host whose clock the test moves by hand. A test builds a placed image,
// queues requests for a View with Enqueue, and calls IdleCall once per slice it wants read. It
// then checks the target image, the cache, the queue's state, the progress log and the view's
// invalidations.
class ImageProcessingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both logs are static and would carry entries over from an earlier test. They are emptied
        // before the host starts, so the tests can compare absolute counts.
        qvh::AssertionLog::Clear();
        qvh::ProgressBarLog::Clear();
        qvh::HostConfig config;
        // Several tests provoke assertions on purpose. They are still logged and counted, just not
        // printed.
        config.printAssertions = false;
        config.clock = &fClock;
        fHost = std::make_unique<qvh::Host>(config);
        // Before the workspace is queried below, since this call is what gives the workspace its
        // image processing queue.
        DefineImageBosses(fBosses);
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        fQueue = InterfacePtr<IImageProcessingQueue>(workspace.get(), IID_IIMAGEPROCESSINGQUEUE);
        fCache = InterfacePtr<IImageCache>(workspace.get(), IID_IIMAGECACHE);
        // A fatal failure here keeps the test body from running, so the tests use fQueue and
        // fCache without checking them. TearDown runs all the same.
        ASSERT_TRUE(fQueue);
        ASSERT_TRUE(fCache);
        fWindow = InterfacePtr<IZQUnknown>(CreateObject(kHostDocumentWindowBoss, IID_IWINDOW));
        ASSERT_TRUE(fWindow);
    }
    // Goes from the users to what they use: the held interfaces first, then the documents, the
    // boss definitions and at last the host. The files are removed when no document is open on
    // them any more; a file that was never written does no harm.
    void TearDown() override {
        fQueue.reset();
        fCache.reset();
        fWindow.reset();
        qvh::CloseAllDocuments();
        fBosses.Clear();
        fHost.reset();
        for (const std::string& f : fFiles) std::remove(f.c_str());
    }

    // A document with an image frame; answers the placed image's UIDRef.
    UIDRef ImageItem(const std::string& file) {
        // Filled in by the builder through the pointer passed to Item. It names the frame, while
        // the requests need the image placed inside it, which is the frame's first child. If no
        // document could be built, the answer has no database and an invalid UID.
        UID frame{0};
        qvh::model::ItemSpec spec;
        spec.kind = "image";
        spec.bounds = {36, 36, 136, 96};
        spec.image = file;
        IDocument* doc =
            qvh::test::DocBuilder("Images").Layer("Layer 1").Spread(1, nullptr, true).Item(spec, &frame).Build();
        IDataBase* db = doc ? doc->GetDataBase() : nullptr;
        InterfacePtr<IHierarchy> hierarchy(UIDRef(db, frame), IID_IHIERARCHY);
        return UIDRef(db, hierarchy ? hierarchy->GetChildUID(0) : kInvalidUID);
    }

    // Queues a request reading `file` into a new image of `width` x `height`.
    InterfacePtr<IProcessedImage> Enqueue(const UIDRef& item, View& view, const std::string& file, int32_t width,
                                          int32_t height, uint32_t key = 1) {
        // The target is returned so that a test can watch it fill. The key tells apart several
        // results for one item: it is the key under which the cache stores this one. Width times
        // height is the value FindQueuedRequestValue later reports for the request.
        InterfacePtr<IImageReadSource> source(qvh::CreateImageReadSource(file));
        InterfacePtr<IProcessedImage> target(qvh::CreateProcessedImage(width, height));
        fQueue->Enqueue(ImageProcessingRequest(item, view.controller.get(), source.get(), target.get(), key));
        return target;
    }

    // The casts are unchecked; they hold because DefineImageBosses sets exactly these
    // implementations for the queue and the idle task.
    ImageProcessingIdleTask* Task() const {
        auto* queue = static_cast<ImageProcessingQueue*>(fQueue.get());
        return static_cast<ImageProcessingIdleTask*>(queue->GetIdleTask());
    }
    // One idle phase, a second of clock time after the previous one.
    void IdleCall() {
        // The step is longer than the 1000 the task asks for while input or tracking is pending,
        // so a task that was put off that way is due again.
        fClock.Advance(1100);
        qvh::IdleTaskManager::Instance().RunDueTasks();
    }
    // Notes the file so that TearDown removes it.
    std::string Pattern(const std::string& name, int w, int h) {
        fFiles.push_back(WritePatternPNG(name, w, h));
        return fFiles.back();
    }

    // Declared before fHost, which holds a pointer to it, so that it is destroyed after the host.
    qvh::ManualClock fClock{100000};
    std::unique_ptr<qvh::Host> fHost;
    qvh::test::BossScopes fBosses;
    InterfacePtr<IImageProcessingQueue> fQueue;
    InterfacePtr<IImageCache> fCache;
    InterfacePtr<IZQUnknown> fWindow;
    std::vector<std::string> fFiles;
};

TEST(ImageProcessingSlices, OneSliceReadsAboutAMebibyte) {
    struct Case {
        int32_t rows, rowBytes, expected;
    };
    // The expected values follow from n, the whole mebibytes in rows x rowBytes, and then rows / n
    // rounded down. 3000 x 16000 is 48,000,000 bytes, so n = 45 and 3000 / 45 gives 66. With n = 0
    // all rows go in one slice. One row of 16 MiB would give 1 / 16 = 0 and is raised to 1, but an
    // image without rows stays at 0.
    const Case cases[] = {
        {3000, 16000, 66},     // 4000 x 3000 at 4 bytes: n = 45
        {1600, 2048, 533},     // n = 3
        {40, 256, 40},         // less than a mebibyte: one slice
        {1, 1 << 24, 1},       // at least one row
        {0, 400, 0},           // no rows: nothing to slice
        {10, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.rowBytes);
        EXPECT_EQ(ImageProcessingIdleTask::RowsPerSlice(c.rows, c.rowBytes), c.expected);
    }
}

TEST_F(ImageProcessingTest, TheIdleTaskReadsASliceOfRowsPerIdleCallAndShowsProgress) {
    // Fixes the text for the length of the test, so that the message compared below does not
    // depend on the translations loaded.
    qvh::test::ScopedTranslation reading("ReadingMsg", "Reading ^1...");
    std::string file = Pattern("slices.png", 512, 1600);  // 3 MiB at 4 bytes: 533 rows per slice
    UIDRef item = ImageItem(file);
    View view;
    view.PutInto(fWindow.get());
    InterfacePtr<IProcessedImage> target = Enqueue(item, view, file, 512, 1600, 7);
    ASSERT_NE(Task(), nullptr);
    // Queuing the request is what installs the task; the test does not install it itself.
    EXPECT_TRUE(qvh::IdleTaskManager::Instance().IsInstalled(Task()));
    EXPECT_STREQ(Task()->GetTaskName(), "ImageProcessingIdleTask");

    // The first call both starts the request and reads its first slice, rows 0 to 532. The slice
    // index then stands at 1.
    IdleCall();
    EXPECT_EQ(fQueue->GetState(), IImageProcessingQueue::kProcessing);
    EXPECT_EQ(Task()->GetRowsPerSlice(), 533);
    EXPECT_EQ(Task()->GetSliceIndex(), 1);
    ASSERT_NE(Task()->GetProgressBar(), nullptr);
    EXPECT_EQ(Task()->GetProgressBar()->GetMessage().GetUTF8String(), "Reading Image...");
    EXPECT_EQ(Task()->GetProgressBar()->GetMaximum(), 100);
    // The rows read so far are there, the others not yet.
    EXPECT_EQ(target->GetPixel(3, 532), PatternPixel(3, 532));
    // Row 533 is the first of the second slice. Zero means unread here, since a pattern pixel
    // always has its alpha set.
    EXPECT_EQ(target->GetPixel(3, 533), 0u);
    EXPECT_EQ(qvh::IdleTaskManager::Instance().DelayOf(Task()), 0);  // as soon as possible

    // After three slices 3 x 533 = 1599 of the 1600 rows are there, so the image must not count as
    // finished yet.
    IdleCall();
    IdleCall();
    EXPECT_FALSE(target->IsFinished());
    IdleCall();  // the last slice: one row

    // The percentages are rounded down: 533 / 1600 is 33, 1066 / 1600 is 66 and 1599 / 1600 is 99.
    // The 0 comes from the start and the 100 from the last row.
    EXPECT_EQ(qvh::ProgressBarLog::Positions(), (std::vector<int32_t>{0, 33, 66, 99, 100}));
    EXPECT_EQ(qvh::ProgressBarLog::LiveCount(), 0);
    // Every refresh showed the task's window; the registration is let go after each.
    for (const auto& e : qvh::ProgressBarLog::Events()) {
        if (e.kind == qvh::ProgressBarEvent::Kind::kRefresh) {
            EXPECT_EQ(e.owner, fWindow.get());
        }
    }
    InterfacePtr<ISessionDrawingContext> registry(GetExecutionContextSession(), IID_ISESSIONDRAWINGCONTEXT);
    EXPECT_EQ(registry->GetProgressWindow(), nullptr);

    EXPECT_TRUE(target->IsFinished());
    InterfacePtr<IProcessedImage> cached(fCache->QueryImage(item, 7));
    // The same object, not a copy: the image that was filled is the one the cache hands out.
    EXPECT_EQ(cached.get(), target.get());
    // Besides the first row these points cover the slice borders: row 1066 is the first of the
    // third slice and row 1599 is the whole fourth slice.
    for (auto [x, y] : {std::pair{0, 0}, {511, 1599}, {300, 1066}, {17, 1599}})
        EXPECT_EQ(target->GetPixel(x, y), PatternPixel(x, y)) << x << ", " << y;
    // The placed image (100 x 60 at 36, 36 of its frame) invalidated in the view.
    ASSERT_EQ(view.InvalidatedRects().size(), 1u);
    InterfacePtr<IShape> shape(item, IID_ISHAPE);
    ZQRect painted = shape->GetPaintedBounds(view.view->GetContentToWindowMatrix());
    RECT box = view.InvalidatedRects()[0];
    // The box is rounded outwards to whole pixels, so a partly covered pixel at the edge is
    // painted again too.
    EXPECT_EQ(box.left, static_cast<LONG>(std::floor(painted.left)));
    EXPECT_EQ(box.bottom, static_cast<LONG>(std::ceil(painted.bottom)));
    EXPECT_LT(box.left, box.right);
    EXPECT_LT(box.top, box.bottom);

    EXPECT_TRUE(fQueue->IsEmpty());
    EXPECT_EQ(fQueue->GetState(), IImageProcessingQueue::kActive);
    // An empty queue takes its task out of the idle manager; the next Enqueue installs it again.
    EXPECT_FALSE(qvh::IdleTaskManager::Instance().IsInstalled(Task()));
    EXPECT_FALSE(Task()->HasCurrentRequest());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ImageProcessingTest, TheEventLoopsIdlePhaseWorksTheQueueOff) {
    std::string file = (SamplesDir() / "images/sunrise.png").string();
    UIDRef item = ImageItem(file);
    View view;
    // Same item, different keys: the two results do not replace each other, hence the count of 2
    // in the cache below.
    InterfacePtr<IProcessedImage> first = Enqueue(item, view, file, 64, 40, 1);
    InterfacePtr<IProcessedImage> second = Enqueue(item, view, file, 64, 40, 2);
    // Goes through the host's own loop instead of IdleCall, so the test does not move the clock
    // between the two requests.
    fHost->GetEventLoop().RunUntilIdle();
    EXPECT_TRUE(first->IsFinished());
    EXPECT_TRUE(second->IsFinished());
    EXPECT_EQ(fCache->GetCount(), 2);
    EXPECT_TRUE(fQueue->IsEmpty());
    // Without a window the view shows no progress.
    EXPECT_TRUE(qvh::ProgressBarLog::Events().empty());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ImageProcessingTest, PausesWhileInputOrTrackingWaitAndWaitsWhenThereIsNothingToDo) {
    std::string file = (SamplesDir() / "images/sunrise.png").string();
    UIDRef item = ImageItem(file);
    View view;
    InterfacePtr<IProcessedImage> target = Enqueue(item, view, file, 64, 40);
    // RunTask is called directly to see its answer, the wait until the next call. With either flag
    // set it reads nothing and asks to be called again in 1000.
    EXPECT_EQ(Task()->RunTask(IIdleTask::kInputPending), 1000);
    EXPECT_EQ(Task()->RunTask(IIdleTask::kTrackingInProgress), 1000);
    EXPECT_FALSE(target->IsFinished());
    // 64 x 40 at 4 bytes is 10,240 bytes, a single slice, so this one call finishes the image. The
    // next call finds the queue empty and answers the longer wait of 3000.
    EXPECT_EQ(Task()->RunTask(0), IIdleTask::kRunAsSoonAsPossible);
    EXPECT_TRUE(target->IsFinished());
    EXPECT_EQ(Task()->RunTask(0), 3000);
}

TEST_F(ImageProcessingTest, ZeroSizedImagesFinishAtOnceWithoutReading) {
    struct Case {
        int32_t width, height;
    };
    for (const Case& c : {Case{0, 0}, Case{0, 30}, Case{30, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        UIDRef item = ImageItem("missing.png");
        View view;
        // A file that does not exist: any read would fail and be reported.
        InterfacePtr<IImageReadSource> source(qvh::CreateImageReadSource(TempPath("missing.png")));
        InterfacePtr<IProcessedImage> target(qvh::CreateProcessedImage(c.width, c.height));
        // Built by hand instead of with Enqueue, because the test needs the source afterwards to
        // ask how often it was read.
        fQueue->Enqueue(ImageProcessingRequest(item, view.controller.get(), source.get(), target.get(), 3));
        IdleCall();
        EXPECT_TRUE(target->IsFinished());
        InterfacePtr<IProcessedImage> cached(fCache->QueryImage(item, 3));
        EXPECT_EQ(cached.get(), target.get());
        InterfacePtr<IImageRowReader> reader(source->QueryRowReader());
        EXPECT_EQ(reader->GetReadCount(), 0);
        EXPECT_TRUE(fQueue->IsEmpty());
        EXPECT_TRUE(qvh::ProgressBarLog::Events().empty());
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ImageProcessingTest, AnUnreadableFileIsReportedAndTheQueueGoesOn) {
    std::string bad = TempPath("not_a.png");
    // Noted before the file is written, so that it is removed even if the test stops early.
    fFiles.push_back(bad);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // queue reads the file.
    std::ofstream(bad) << "not an image";
    std::string good = (SamplesDir() / "images/sunrise.png").string();
    UIDRef item = ImageItem(good);
    View view;
    InterfacePtr<IProcessedImage> failed = Enqueue(item, view, bad, 64, 40, 1);
    InterfacePtr<IProcessedImage> read = Enqueue(item, view, good, 64, 40, 2);

    // One idle call ends one request, even a failed one: the second stays queued until the next
    // call.
    IdleCall();
    EXPECT_EQ(qvh::AssertionLog::Count("The image file could not be read: " + bad), 1);
    // The failed request ends like a completion: the cache gets what was read (nothing).
    EXPECT_TRUE(failed->IsFinished());
    EXPECT_EQ(failed->GetPixel(0, 0), 0u);
    EXPECT_FALSE(fQueue->IsEmpty());

    IdleCall();  // nothing current: the next one starts
    EXPECT_TRUE(read->IsFinished());
    EXPECT_EQ(fCache->GetCount(), 2);
    EXPECT_TRUE(fQueue->IsEmpty());
    // Exactly the one report counted above, so the failure led to no further assertions.
    EXPECT_EQ(qvh::AssertionLog::Size(), 1u) << qvh::test::AssertionTexts();
}

TEST_F(ImageProcessingTest, DroppingAViewsRequestsAbortsTheOneBeingReadAndTheNextStarts) {
    std::string file = Pattern("abort.png", 512, 1600);
    UIDRef item = ImageItem(file);
    View a, b;
    InterfacePtr<IProcessedImage> a1 = Enqueue(item, a, file, 512, 1600, 1);
    InterfacePtr<IProcessedImage> a2 = Enqueue(item, a, file, 512, 1600, 2);
    InterfacePtr<IProcessedImage> b1 = Enqueue(item, b, file, 512, 1600, 3);
    // The third argument is the least value asked for and the fourth the key. The request is worth
    // 512 x 1600 = 819,200, so asking for at least 1 finds it and asking for at least 819,201
    // answers 0.
    EXPECT_EQ(fQueue->FindQueuedRequestValue(a.controller.get(), item, 1, 2), 512u * 1600u);
    EXPECT_EQ(fQueue->FindQueuedRequestValue(a.controller.get(), item, 512u * 1600u + 1, 2), 0u);
    IdleCall();
    ASSERT_EQ(fQueue->GetState(), IImageProcessingQueue::kProcessing);
    EXPECT_EQ(Task()->GetCurrentItem(), item);

    // The first request of this view is half read and the second still waits; both must go. Only
    // the one being read has state in the task, which is why the task is checked as well.
    fQueue->RemoveRequestsForView(a.controller.get());
    EXPECT_EQ(fQueue->GetState(), IImageProcessingQueue::kActive);
    EXPECT_FALSE(Task()->HasCurrentRequest());
    // The other view's request is still waiting, so the task must stay installed.
    EXPECT_TRUE(qvh::IdleTaskManager::Instance().IsInstalled(Task()));
    EXPECT_EQ(fQueue->FindQueuedRequestValue(a.controller.get(), item, 0, 1), 0u);
    EXPECT_EQ(fQueue->FindQueuedRequestValue(b.controller.get(), item, 0, 3), 512u * 1600u);

    // Four calls for the four slices of 512 x 1600. The count leaves no spare call, so the other
    // view's request has to start in the very first one.
    for (int i = 0; i < 4; ++i) IdleCall();
    EXPECT_TRUE(b1->IsFinished());
    EXPECT_FALSE(a1->IsFinished());
    EXPECT_FALSE(a2->IsFinished());
    EXPECT_TRUE(fQueue->IsEmpty());
}

// A zoom draws every item of the view again at the new scale: the panorama
// drops what was queued for the old one (whatever its controller does with
// the invalidation); the same scale again changes nothing.
TEST_F(ImageProcessingTest, ZoomingAViewDropsItsRequests) {
    std::string file = (SamplesDir() / "images/sunrise.png").string();
    UIDRef item = ImageItem(file);
    View zoomed(kZoomableImageViewBoss), other;
    InterfacePtr<IPanorama> panorama(zoomed.controller.get(), IID_IPANORAMA);
    auto* controller = dynamic_cast<KeepingController*>(zoomed.controller.get());
    ASSERT_TRUE(panorama && controller);
    Enqueue(item, zoomed, file, 64, 40, 1);
    Enqueue(item, other, file, 64, 40, 2);
    // Scales to the factors the panorama already has, which must count as no change: the request
    // stays and nothing is invalidated.
    panorama->ScalePanorama(panorama->GetXScaleFactor(1), panorama->GetYScaleFactor(1));
    EXPECT_EQ(fQueue->FindQueuedRequestValue(zoomed.controller.get(), item, 0, 1), 64u * 40u);
    EXPECT_EQ(controller->invalidations, 0);
    panorama->ScalePanorama(2.0, 2.0);
    EXPECT_GT(controller->invalidations, 0);
    EXPECT_EQ(fQueue->FindQueuedRequestValue(zoomed.controller.get(), item, 0, 1), 0u);
    EXPECT_EQ(fQueue->FindQueuedRequestValue(other.controller.get(), item, 0, 2), 64u * 40u);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ImageProcessingTest, InvalidatingTheWholeViewDropsItsRequests) {
    std::string file = (SamplesDir() / "images/sunrise.png").string();
    UIDRef item = ImageItem(file);
    View a, b;
    Enqueue(item, a, file, 64, 40, 1);
    Enqueue(item, b, file, 64, 40, 2);
    ZQRect part{0, 0, 10, 10};
    a.controller->InvalidateContentRect(&part, true);  // a part: requests stay
    EXPECT_EQ(fQueue->FindQueuedRequestValue(a.controller.get(), item, 0, 1), 64u * 40u);
    // A null rectangle stands for the whole view. Requests of other views are not touched, even
    // for the same item.
    a.controller->InvalidateContentRect(nullptr, true);
    EXPECT_EQ(fQueue->FindQueuedRequestValue(a.controller.get(), item, 0, 1), 0u);
    EXPECT_EQ(fQueue->FindQueuedRequestValue(b.controller.get(), item, 0, 2), 64u * 40u);
}

TEST_F(ImageProcessingTest, RemovalsByItemAndDatabaseAndItemsThatAreGone) {
    std::string file = (SamplesDir() / "images/sunrise.png").string();
    UIDRef item = ImageItem(file);
    // A second call builds a second document, so the two requests can later be removed one by item
    // and one by database. Both use key 1, which does not make them clash because the items
    // differ.
    UIDRef other = ImageItem(file);
    View view;
    Enqueue(item, view, file, 64, 40, 1);
    Enqueue(other, view, file, 64, 40, 1);
    fQueue->RemoveRequestsForItem(UIDRef(item.GetDataBase(), kInvalidUID));  // nothing
    fQueue->RemoveRequestsForView(nullptr);                                 // nothing
    fQueue->RemoveRequestsForItem(item);
    EXPECT_EQ(fQueue->FindQueuedRequestValue(view.controller.get(), item, 0, 1), 0u);
    EXPECT_NE(fQueue->FindQueuedRequestValue(view.controller.get(), other, 0, 1), 0u);
    fQueue->RemoveRequestsForDatabase(other.GetDataBase());
    EXPECT_TRUE(fQueue->IsEmpty());
    EXPECT_FALSE(qvh::IdleTaskManager::Instance().IsInstalled(Task()));

    // An item deleted before its turn is dropped without reading.
    InterfacePtr<IProcessedImage> target = Enqueue(item, view, file, 64, 40, 1);
    // The request is already queued and names the item by its UIDRef, so the deletion shows only
    // when its turn comes.
    item.GetDataBase()->DeleteUID(item.GetUID());
    IdleCall();
    EXPECT_FALSE(target->IsFinished());
    EXPECT_TRUE(fQueue->IsEmpty());
}

TEST_F(ImageProcessingTest, ACachedResultIsShownWithoutReadingAgain) {
    std::string file = (SamplesDir() / "images/sunrise.png").string();
    UIDRef item = ImageItem(file);
    View view;
    InterfacePtr<IProcessedImage> done(qvh::CreateProcessedImage(64, 40));
    // Stored under the key the request will use, although nothing was ever read into it. It is
    // also larger than the request's target, so the two images cannot be confused.
    fCache->Store(item, 5, done.get());
    InterfacePtr<IImageReadSource> source(qvh::CreateImageReadSource(file));
    InterfacePtr<IProcessedImage> smaller(qvh::CreateProcessedImage(32, 20));
    fQueue->Enqueue(ImageProcessingRequest(item, view.controller.get(), source.get(), smaller.get(), 5));
    IdleCall();
    InterfacePtr<IImageRowReader> reader(source->QueryRowReader());
    EXPECT_EQ(reader->GetReadCount(), 0);
    EXPECT_FALSE(smaller->IsFinished());
    EXPECT_TRUE(fQueue->IsEmpty());
    // The view is invalidated as after a real reading, otherwise the cached image would not get
    // drawn.
    EXPECT_EQ(view.InvalidatedRects().size(), 1u);
    InterfacePtr<IProcessedImage> cached(fCache->QueryImage(item, 5));
    EXPECT_EQ(cached.get(), done.get());
}

TEST_F(ImageProcessingTest, FrontSuspendAndResume) {
    ImageProcessingRequest out;
    // Front needs a queue that is not empty and active. Each broken condition is reported with its
    // own text, this one here and the other one while suspended below.
    fQueue->Front(out);
    EXPECT_EQ(qvh::AssertionLog::Count("!fQueue.empty()"), 1);

    std::string file = (SamplesDir() / "images/sunrise.png").string();
    UIDRef item = ImageItem(file);
    View view;
    InterfacePtr<IProcessedImage> big = Enqueue(item, view, Pattern("suspend.png", 512, 1600), 512, 1600, 1);
    InterfacePtr<IProcessedImage> next = Enqueue(item, view, file, 64, 40, 2);
    IdleCall();
    ASSERT_EQ(fQueue->GetState(), IImageProcessingQueue::kProcessing);
    fQueue->Suspend();  // reads the current request to its end first
    EXPECT_TRUE(big->IsFinished());
    EXPECT_FALSE(next->IsFinished());
    EXPECT_EQ(fQueue->GetState(), IImageProcessingQueue::kSuspended);
    // Suspensions nest: after two calls the first Resume still answers kSuspended and the second
    // one makes the queue active.
    fQueue->Suspend();
    EXPECT_EQ(fQueue->Resume(), IImageProcessingQueue::kSuspended);
    fQueue->Front(out);
    EXPECT_EQ(qvh::AssertionLog::Count("fState == kActive"), 1);
    EXPECT_EQ(fQueue->Resume(), IImageProcessingQueue::kActive);
    EXPECT_EQ(fQueue->Resume(), IImageProcessingQueue::kActive);  // nothing more to resume
}

TEST_F(ImageProcessingTest, TheProgressOfAnotherWindowIsLeftAlone) {
    std::string file = Pattern("other_window.png", 512, 1600);
    UIDRef item = ImageItem(file);
    View view;
    view.PutInto(fWindow.get());
    InterfacePtr<IZQUnknown> other(CreateObject(kHostDocumentWindowBoss, IID_IWINDOW));
    InterfacePtr<ISessionDrawingContext> registry(GetExecutionContextSession(), IID_ISESSIONDRAWINGCONTEXT);
    // Takes the progress registration before the task can. The view has a window of its own here,
    // so the missing progress bar is due to this registration alone.
    ASSERT_TRUE(registry->RegisterProgressWindow(other.get()));
    InterfacePtr<IProcessedImage> target = Enqueue(item, view, file, 512, 1600);
    for (int i = 0; i < 4; ++i) IdleCall();
    EXPECT_TRUE(target->IsFinished());
    EXPECT_TRUE(qvh::ProgressBarLog::Events().empty());
    EXPECT_EQ(registry->GetProgressWindow(), other.get());
    // The test made the registration, so it gives it back before its window goes away.
    registry->ReleaseProgressWindow(other.get());
}

// The preview: scaled to fit, never enlarged, centred in the buffer.
TEST(ImageImportPreviewPlacement, ScaledToFitAndCentred) {
    struct Case {
        int32_t width, height;
        uint32_t imageWidth, imageHeight;
        int32_t previewWidth, previewHeight, row, column;
    };
    // For 64 x 40 in 32 x 32 the scale is the smaller of 32 / 64 and 32 / 40, so 0.5. That gives
    // 32 x 20, with (32 - 20) / 2 = 6 rows above it. The thin image is scaled by 0.01 and its
    // height of 0.1 becomes 0.
    const Case cases[] = {
        {200, 200, 100, 50, 100, 50, 75, 50},   // scale capped at 1.0
        {32, 32, 64, 40, 32, 20, 6, 0},         // halved
        {10, 100, 1000, 10, 10, 0, 50, 0},      // too thin to show
    };
    for (const Case& c : cases) {
        auto p = ImageImportPreview::Place(c.width, c.height, c.imageWidth, c.imageHeight);
        EXPECT_EQ(p.width, c.previewWidth);
        EXPECT_EQ(p.height, c.previewHeight);
        // The offset counts bytes, three per pixel and with no padding between rows. The first
        // case starts at 75 x 200 x 3 + 50 x 3 = 45,150.
        EXPECT_EQ(p.offset, static_cast<int64_t>(c.row) * c.width * 3 + c.column * 3);
    }
}

class ImageImportPreviewTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        // The base class comes first: defining the bosses needs the session it sets up.
        qvh::test::HostTest::SetUp();
        DefineImageBosses(fBosses);
    }
};

TEST_F(ImageImportPreviewTest, SunriseAs24BitRGB) {
    std::string file = (SamplesDir() / "images/sunrise.png").string();
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(png), 64);
    ASSERT_EQ(cairo_image_surface_get_height(png), 40);
    // Turns a pixel of cairo's ARGB word into the byte order of the preview, red first. It reads
    // from png, so the surface must live until the last comparison.
    auto source = [&](int x, int y) {
        const uint32_t p = qvh::test::ArgbAt(png, x, y);
        return std::vector<uint8_t>{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
    };
    ImageImportPreview preview(nullptr);

    // Into 200 x 200: 64 x 40 (not enlarged) at row 80, column 68.
    std::vector<uint8_t> buffer(200 * 200 * 3, 0xAB);
    // The buffer is filled with 0xAB beforehand, so bytes the preview leaves alone can be
    // recognised. The answer 0 means success.
    ASSERT_EQ(preview.Create24bitRGBPreview(buffer.data(), 200, 200, file), 0);
    auto at = [&](const std::vector<uint8_t>& b, int width, int x, int y) {
        const uint8_t* p = b.data() + (y * width + x) * 3;
        return std::vector<uint8_t>{p[0], p[1], p[2]};
    };
    for (auto [x, y] : {std::pair{0, 0}, {63, 39}, {32, 20}, {10, 30}})
        EXPECT_EQ(at(buffer, 200, 68 + x, 80 + y), source(x, y)) << x << ", " << y;
    EXPECT_EQ(at(buffer, 200, 67, 80), (std::vector<uint8_t>{0xAB, 0xAB, 0xAB}));   // left of it
    EXPECT_EQ(at(buffer, 200, 68, 120), (std::vector<uint8_t>{0xAB, 0xAB, 0xAB}));  // below it

    // Into 32 x 32: 32 x 20 at row 6, each pixel the nearest of the image.
    std::vector<uint8_t> small(32 * 32 * 3, 0xAB);
    ASSERT_EQ(preview.Create24bitRGBPreview(small.data(), 32, 32, file), 0);
    // The centre of preview pixel x lies at (x + 0.5) x 2 = 2x + 1 in the image. The last one,
    // (31, 19), therefore takes image pixel (63, 39).
    for (auto [x, y] : {std::pair{0, 0}, {31, 19}, {15, 10}})
        EXPECT_EQ(at(small, 32, x, 6 + y), source(2 * x + 1, 2 * y + 1)) << x << ", " << y;
    EXPECT_EQ(at(small, 32, 0, 5), (std::vector<uint8_t>{0xAB, 0xAB, 0xAB}));
    cairo_surface_destroy(png);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ImageImportPreviewTest, AFileThatCannotBeReadAnswersOne) {
    std::vector<uint8_t> buffer(30 * 30 * 3, 0);
    ImageImportPreview preview(nullptr);
    EXPECT_EQ(preview.Create24bitRGBPreview(buffer.data(), 30, 30, TempPath("none.png")), 1);
    // The file is readable here, so the answer 1 comes from the null buffer.
    EXPECT_EQ(preview.Create24bitRGBPreview(nullptr, 30, 30, (SamplesDir() / "images/sunrise.png").string()), 1);
    // The failed call with a real buffer must not have written to it.
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0; }));
}

} // namespace
