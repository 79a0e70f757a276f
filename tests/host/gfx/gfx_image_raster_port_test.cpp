// Raster ports on library images (class 5645), the library's view of every
// raster port's pixels (GetImagePort, IImageListRasterPortData) and the
// colour management objects drawing ports are given.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/color_management.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_port.h"
#include "gfx/gruser.h"
#include "gfx/image_raster_port.h"
#include "gfx/view_port.h"
#include "imaging/imaging_host.h"
#include "../imaging/imaging_playback_support.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "testkit/testkit.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

using playback_test::Procs;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
// Differs from both fill colours and from cleared memory (0), so a word that still holds it was
// not written by a fill.
constexpr uint32_t kGuard = 0x12345678;

// Pixels of `width` x `height` words filled with a guard value, of which an
// image shows the rectangle `bounds` (device pixels) placed at `(x, y)` of
// the memory: what lies around the image must never change.
struct Memory {
    // `size_t(w) * h` widens before multiplying, so the product is not worked out in int.
    Memory(int w, int h) : width(w), height(h), words(size_t(w) * h, kGuard) {}
    int width, height;
    // Sized once and never resized, so the addresses that Address() hands to the library stay good
    // for as long as this object lives.
    std::vector<uint32_t> words;
    // Four bytes a word: a memory 50 words wide has rows of 200 bytes. Images over only part of
    // the width use this same step from row to row.
    int32_t RowBytes() const { return width * 4; }
    uint32_t At(int x, int y) const { return words[size_t(y) * width + x]; }
    // Neither this nor At() checks its arguments; both count words row by row. In a memory 50
    // wide, (10, 12) is word 12 * 50 + 10 = 610.
    void* Address(int x, int y) { return &words[size_t(y) * width + x]; }
};

// Library objects of a test, given back at its end.
class Objects {
public:
    ~Objects() {
        // Last kept, first released: a list goes before the images that were put in it.
        for (auto it = fObjects.rbegin(); it != fObjects.rend(); ++it) Procs::Get().release(*it);
    }
    TYVObjectPtr Keep(TYVObjectPtr object) {
        // Null is not stored, so the destructor has only real objects to release. It is still
        // handed back, so the caller can assert on the result.
        if (object) fObjects.push_back(object);
        return object;
    }
    // Gives one kept count back early.
    void Drop(TYVObjectPtr object) {
        for (auto it = fObjects.begin(); it != fObjects.end(); ++it)
            if (*it == object) {
                // Gives back one count only: the same object kept twice stays in the vector once
                // more. The loop has to end here because erase() makes the iterator invalid. An
                // object that was never kept is passed over silently.
                Procs::Get().release(object);
                fObjects.erase(it);
                return;
            }
    }

    // An image of the host's format over `memory` from (x, y): `bounds` in
    // device pixels; the memory stays the test's.
    TYVObjectPtr ImageOver(Memory& memory, int x, int y, const int32_t bounds[4]) {
        const Procs& p = Procs::Get();
        // `bounds` is left, top, right, bottom, so the rows number bounds[3] - bounds[1]. With
        // {100, 200, 130, 210} over a memory 50 wide this is 200 * 10 = 2000 bytes, counted from
        // the image's first pixel.
        const size_t bytes = size_t(memory.RowBytes()) * size_t(bounds[3] - bounds[1]);
        TYVSharedBufferPtr buffer = p.newBuffer(bytes, memory.Address(x, y), nullptr, 0, nullptr);
        TYVObjectPtr image = nullptr;
        // The row step passed is the memory's, not the image's own width times four. That is what
        // lets an image of 30 columns sit inside rows of 50 and leave the other 20 alone.
        TYVErrorPtr error = p.newImage(&image, reinterpret_cast<TYVObjectPtr>(buffer), const_cast<int32_t*>(bounds), 1,
                                       nullptr, memory.RowBytes(), 256, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(error, nullptr);
        // Runs on success too, when `error` is null; the functions below rely on the same when
        // they pass a call's result straight in.
        p.errorRelease(error);
        // Only the test's own count goes here. The image is drawn on long after this, so it has to
        // hold the buffer by itself.
        p.bufferRelease(buffer);
        return Keep(image);
    }
    TYVObjectPtr List(std::initializer_list<TYVObjectPtr> images) {
        const Procs& p = Procs::Get();
        TYVObjectPtr list = nullptr;
        p.errorRelease(p.newImageList(&list, nullptr));
        // The caller's counts on the images are not used up: images made by ImageOver stay in
        // fObjects and are released from there. With no images the loop does nothing and an empty
        // list results, which the tests of unusable input need.
        for (TYVObjectPtr image : images) p.errorRelease(p.addImage(list, image));
        return Keep(list);
    }
    TYVObjectPtr ImageOf(TYVObjectPtr imagePort) {
        TYVObjectPtr image = nullptr;
        Procs::Get().errorRelease(Procs::Get().getImage(imagePort, &image));
        // The image answered is treated as carrying a count of its own. When it is one that
        // ImageOver made, it is then in fObjects twice and released twice, once for each count.
        // NthImage works the same way.
        return Keep(image);
    }
    TYVObjectPtr NthImage(TYVObjectPtr list, int32_t index) {
        TYVObjectPtr image = nullptr;
        Procs::Get().errorRelease(Procs::Get().getNthImage(list, index, &image));
        return Keep(image);
    }

private:
    // One entry for each count owed, not for each object, so duplicates are expected.
    std::vector<TYVObjectPtr> fObjects;
};

std::vector<int32_t> BoundsOf(TYVObjectPtr image) {
    // The error is dropped, so a failed call that writes nothing shows up as four zeros in the
    // caller's comparison.
    int32_t bounds[4] = {0, 0, 0, 0};
    Procs::Get().errorRelease(Procs::Get().getBounds(image, bounds));
    return {bounds[0], bounds[1], bounds[2], bounds[3]};
}

// Plays a recorded fill of `rect` (device pixels) in `color` through a new
// drawing port on `imagePort`, inside `area`; answers StartDrawing's `draw`.
int PlayFill(TYVObjectPtr imagePort, const double rect[4], const playback_test::Color& color, const int32_t area[4]) {
    playback_test::Op fill;
    fill.path.Rect(rect[0], rect[1], rect[2], rect[3]);
    fill.color = color;
    playback_test::Recorder recorder;
    // -1 cannot be mistaken for the 1 the tests expect from a fill that was drawn.
    if (!recorder.Ok()) return -1;
    TYVObjectPtr graphic = recorder.Record({fill});
    const int draw = playback_test::PlayInto(imagePort, graphic, playback_test::Drawing{}, area);
    // The recording is needed only until PlayInto returns; giving it back here keeps the count of
    // live objects level for TearDown.
    Procs::Get().release(graphic);
    return draw;
}

// The host with the imaging library; every library object a test makes is
// given back by the time the host is gone.
class ImageRasterPortTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        // Fatal, so without the library the test body is not run at all, instead of failing at
        // every step.
        ASSERT_NE(GRUser::Instance()->GetAddrProc(), nullptr) << "the imaging library did not load";
        // Taken before the host starts and compared after it is gone, so whatever the host itself
        // makes and gives back in between cancels out.
        fLiveObjects = qvh::test::ImagingLiveObjectCount();
        HostTest::SetUp();
        // Cleared once the host is up, so errors logged while starting are not held against the
        // test.
        qvh::ImagingErrorLog::Clear();
    }
    void TearDown() override {
        // Puts the library's own lookup back before the host shuts down, even when a test that
        // replaced it left early through a failed ASSERT.
        qvh::test::ClearGRUserAddrProc();
        HostTest::TearDown();
        // Read after the host has gone, so errors raised during shutdown count too. A test that
        // provokes library errors on purpose must clear the log itself.
        EXPECT_EQ(qvh::ImagingErrorLog::Size(), 0u) << "unexpected imaging errors";
        qvh::ImagingErrorLog::Clear();
        EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), fLiveObjects) << "library objects leaked";
    }

    static InterfacePtr<IImageRasterPortData> NewImagePortBoss() {
        return InterfacePtr<IImageRasterPortData>(
            CreateObject2<IImageRasterPortData>(kImageRasterPortBoss, IID_IIMAGERASTERPORTDATA));
    }

    int64_t fLiveObjects = 0;
};

TEST_F(ImageRasterPortTest, ThePortOnAnImageIsARasterPortLikeEveryOther) {
    InterfacePtr<IImageRasterPortData> data = NewImagePortBoss();
    ASSERT_TRUE(data);
    for (ZQIID iid : {IID_IVIEWPORT, IID_IGRAPHICSPORT, IID_IRASTERPORT, IID_IDRAWMANAGER, IID_IIMAGELISTRASTERPORTDATA,
                      IID_IRENDERINGSETTINGS}) {
        InterfacePtr<IZQUnknown> face(data.get(), iid);
        EXPECT_TRUE(face) << "interface " << iid.Get();
    }
    InterfacePtr<IRenderingSettings> settings(data.get(), IID_IRENDERINGSETTINGS);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetRenderingIntent(), 0);
}

// Host drawing and the library's drawing through the port's image port land
// in the image's own bytes, at the image's device pixels, and nowhere else.
TEST_F(ImageRasterPortTest, BothKindsOfDrawingLandInTheImagesBytesOnly) {
    Objects objects;
    Memory memory(50, 40);
    // The image shows 30 x 10 pixels from (10, 12) of the memory as the
    // device pixels (100, 200)-(130, 210).
    const int32_t bounds[4] = {100, 200, 130, 210};
    TYVObjectPtr image = objects.ImageOver(memory, 10, 12, bounds);
    ASSERT_TRUE(image);

    InterfacePtr<IImageRasterPortData> data = NewImagePortBoss();
    data->SetImage(image);
    EXPECT_EQ(data->GetImage(), image);
    InterfacePtr<IGraphicsPort> port(data.get(), IID_IGRAPHICSPORT);
    InterfacePtr<IRasterPort> raster(data.get(), IID_IRASTERPORT);
    InterfacePtr<IViewPort> view(data.get(), IID_IVIEWPORT);
    ASSERT_TRUE(port && raster && view);
    // The port applies no shift for the image's origin at (100, 200), so the fills below are given
    // directly in device pixels.
    EXPECT_EQ(raster->GetMatrix(), ZQMatrix{});
    EXPECT_DOUBLE_EQ(view->GetDeviceScale(), 1.0);

    // Host: everything red (far beyond the image), then a blue square at
    // device pixels (102, 203)-(105, 206).
    port->SetRGBColor(1, 0, 0);
    // Has to come before the blue square, which is painted over it. It reaches past the image on
    // all four sides, so missing clipping would overwrite guard words.
    port->FillRect({-1000, -1000, 1000, 1000});
    port->SetRGBColor(0, 0, 1);
    port->FillRect({102, 203, 105, 206});

    // Library: a blue fill of device pixels (120, 190)-(125, 260), drawn
    // inside the whole image.
    TYVObjectPtr imagePort = raster->GetImagePort();
    ASSERT_TRUE(imagePort);
    const double fill[4] = {120, 190, 125, 260};
    // The fill runs from row 190 to 260 while the image has rows 200 to 209, so this checks
    // clipping above and below for the library's drawing as well.
    EXPECT_EQ(PlayFill(imagePort, fill, {0, 0, 1, 1}, bounds), 1);

    for (int y = 0; y < memory.height; ++y)
        for (int x = 0; x < memory.width; ++x) {
            // Memory (12, 15) is device pixel (102, 203), the first of the blue square; memory (9,
            // 12) is (99, 200), one column left of the image, and must still hold the guard.
            const int dx = x - 10 + 100, dy = y - 12 + 200;   // the device pixel the memory shows there
            uint32_t expected = kGuard;
            if (dx >= 100 && dx < 130 && dy >= 200 && dy < 210) {
                const bool hostBlue = dx >= 102 && dx < 105 && dy >= 203 && dy < 206;
                // No test of `dy` is needed: the library's fill covers all ten rows of the image.
                const bool libraryBlue = dx >= 120 && dx < 125;
                expected = hostBlue || libraryBlue ? kBlue : kRed;
            }
            // Stops at the first wrong word; otherwise one misplaced fill could report up to 2000
            // failures.
            ASSERT_EQ(memory.At(x, y), expected) << "memory (" << x << ", " << y << ")";
        }
}

TEST_F(ImageRasterPortTest, TheImagePortAndTheImageListShowTheSameImage) {
    Objects objects;
    Memory memory(20, 20);
    const int32_t bounds[4] = {0, 5, 20, 15};
    TYVObjectPtr image = objects.ImageOver(memory, 0, 5, bounds);
    InterfacePtr<IImageRasterPortData> data = NewImagePortBoss();
    data->SetImage(image);
    InterfacePtr<IRasterPort> raster(data.get(), IID_IRASTERPORT);
    InterfacePtr<IImageListRasterPortData> lists(data.get(), IID_IIMAGELISTRASTERPORTDATA);
    ASSERT_TRUE(raster && lists);

    TYVObjectPtr imagePort = raster->GetImagePort();
    ASSERT_TRUE(imagePort);
    EXPECT_EQ(raster->GetImagePort(), imagePort) << "kept for the port's life";
    EXPECT_EQ(objects.ImageOf(imagePort), image);

    // The list is answered with a count for the caller, so it is kept and released. The image port
    // above is not: it belongs to the raster port.
    TYVObjectPtr list = objects.Keep(lists->GetImageList());
    ASSERT_TRUE(list);
    EXPECT_EQ(Procs::Get().getNumImages(list), 1);
    TYVObjectPtr first = objects.NthImage(list, 0);
    EXPECT_EQ(first, image);
    EXPECT_EQ(BoundsOf(first), (std::vector<int32_t>{0, 5, 20, 15}));
    // The base address is that of the image's top left pixel, device (0, 5), and not of device (0,
    // 0). Here it is word 5 * 20 = 100 of the memory.
    EXPECT_EQ(Procs::Get().peekBaseAddr(first), memory.Address(0, 5));
}

// The port keeps its image (and so its pixels' owner) alive: the caller may
// give its own count back at once.
TEST_F(ImageRasterPortTest, ThePortKeepsItsImage) {
    const Procs& p = Procs::Get();
    Memory memory(8, 8);
    TYVObjectPtr space = nullptr;
    p.errorRelease(p.newBaseColorSpace(&space, 1, 0));
    TYVObjectPtr image = nullptr;
    const int32_t bounds[4] = {0, 0, 8, 8};
    ASSERT_EQ(p.newAlloc(&image, space, const_cast<int32_t*>(bounds), 32, 1, 0, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    p.release(space);

    InterfacePtr<IImageRasterPortData> data = NewImagePortBoss();
    data->SetImage(image);
    p.release(image);   // the port's count is the last

    InterfacePtr<IGraphicsPort> port(data.get(), IID_IGRAPHICSPORT);
    port->SetRGBColor(1, 0, 0);
    port->FillRect({0, 0, 2, 1});
    // Asked of the port's image, since the test has no count of its own left to rely on.
    const auto* pixels = static_cast<const uint32_t*>(p.peekBaseAddr(data->GetImage()));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[1], kRed);
    // The fill covers columns 0 and 1 only. The 0 here shows both that it stopped there and that
    // the new image started out cleared.
    EXPECT_EQ(pixels[2], 0u);
}

TEST_F(ImageRasterPortTest, OnAnImageListThePortDrawsIntoItsFirstImage) {
    Objects objects;
    Memory first(10, 10), second(10, 10);
    const int32_t bounds[4] = {0, 0, 10, 10};
    TYVObjectPtr a = objects.ImageOver(first, 0, 0, bounds);
    TYVObjectPtr b = objects.ImageOver(second, 0, 0, bounds);
    TYVObjectPtr list = objects.List({a, b});

    InterfacePtr<IImageRasterPortData> data = NewImagePortBoss();
    InterfacePtr<IImageListRasterPortData> lists(data.get(), IID_IIMAGELISTRASTERPORTDATA);
    lists->SetImageList(list);
    // Both interfaces belong to one port: giving a list through one changes the image the other
    // answers.
    EXPECT_EQ(data->GetImage(), a);
    TYVObjectPtr answered = objects.Keep(lists->GetImageList());
    // The very list that was given comes back, not a new one built around the first image.
    EXPECT_EQ(answered, list);

    InterfacePtr<IGraphicsPort> port(data.get(), IID_IGRAPHICSPORT);
    port->SetRGBColor(1, 0, 0);
    port->FillRect({0, 0, 10, 10});
    // The last pixel of the image, so the fill reached the far corner; the second image has the
    // same bounds and would show a fill that went to it instead.
    EXPECT_EQ(first.At(9, 9), kRed);
    EXPECT_EQ(second.At(9, 9), kGuard);

    InterfacePtr<IRasterPort> raster(data.get(), IID_IRASTERPORT);
    EXPECT_EQ(objects.ImageOf(raster->GetImagePort()), a);
}

// A port without a usable image has no pixels: nothing for the library,
// drawing goes nowhere, and what was wrong is reported.
TEST_F(ImageRasterPortTest, WithoutAUsableImageThePortHasNoPixels) {
    struct Case {
        const char* name;
        // Handed the port, the objects and the memory of its own round, so a case can build what
        // it needs and leave the release to `objects`.
        std::function<void(IImageRasterPortData*, Objects&, Memory&)> give;
        const char* reported;   // nil: nothing reported
    };
    // Captured by reference in some of the lambdas below, so it must live as long as `cases`.
    const int32_t bounds[4] = {0, 0, 4, 4};
    const std::vector<Case> cases = {
        {"no image given", [](IImageRasterPortData*, Objects&, Memory&) {}, nullptr},
        {"a nil image", [](IImageRasterPortData* d, Objects&, Memory&) { d->SetImage(nullptr); }, "no image"},
        {"a nil image after a good one",
         [&](IImageRasterPortData* d, Objects& o, Memory& m) {
             // A good image first, so that the nil one has something to take away. If the port
             // held on to it, the fill further down would turn memory (0, 0) red.
             d->SetImage(o.ImageOver(m, 0, 0, bounds));
             d->SetImage(nullptr);
         },
         "no image"},
        {"an image of another pixel format",
         [&](IImageRasterPortData* d, Objects& o, Memory&) {
             TYVObjectPtr image = nullptr;
             // Made without a colour space and with 8, 0 where the image in ThePortKeepsItsImage,
             // which can be drawn on, has 32, 1.
             Procs::Get().errorRelease(Procs::Get().newAlloc(&image, nullptr, const_cast<int32_t*>(bounds), 8, 0, 0,
                                                             nullptr, nullptr, nullptr, nullptr));
             d->SetImage(o.Keep(image));
         },
         "cannot be drawn on"},
        {"an object that is not an image",
         [&](IImageRasterPortData* d, Objects& o, Memory&) { d->SetImage(o.List({})); }, "not an image"},
        {"an empty image list",
         [](IImageRasterPortData* d, Objects& o, Memory&) {
             // Goes through the list interface of the same port, so the checks on `data` below
             // cover this case too.
             InterfacePtr<IImageListRasterPortData>(d, IID_IIMAGELISTRASTERPORTDATA)->SetImageList(o.List({}));
         },
         "not a list holding images"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a message from the case before cannot satisfy or spoil this
        // one's check.
        qvh::AssertionLog::Clear();
        Objects objects;
        Memory memory(4, 4);
        InterfacePtr<IImageRasterPortData> data = NewImagePortBoss();
        c.give(data.get(), objects, memory);
        // At least one, since the same trouble may be reported more than once. A case with nothing
        // to report needs the log to be wholly empty.
        if (c.reported)
            EXPECT_GE(qvh::AssertionLog::Count(c.reported), 1) << qvh::test::AssertionTexts();
        else
            EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
        // Must happen before the test ends, because TearDown fails on any entry left in this log.
        qvh::ImagingErrorLog::Clear();   // what the library answered the bad objects

        EXPECT_EQ(data->GetImage(), nullptr);
        InterfacePtr<IRasterPort> raster(data.get(), IID_IRASTERPORT);
        EXPECT_EQ(raster->GetImagePort(), nullptr);
        InterfacePtr<IImageListRasterPortData> lists(data.get(), IID_IIMAGELISTRASTERPORTDATA);
        EXPECT_EQ(lists->GetImageList(), nullptr);
        InterfacePtr<IGraphicsPort> port(data.get(), IID_IGRAPHICSPORT);
        port->SetRGBColor(1, 0, 0);
        port->FillRect({0, 0, 4, 4});
        // Tells something only in the case that first gives an image over `memory`; the other
        // cases never hand the memory to the port.
        EXPECT_EQ(memory.At(0, 0), kGuard);
    }
}

// A plain raster port on a cairo surface: the library sees the surface's
// pixels through an image made on first use and kept.
TEST_F(ImageRasterPortTest, APlainRasterPortShowsItsSurfaceToTheLibrary) {
    Objects objects;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 20);
    {
        // The inner block lets go of every interface of the port before the surface is destroyed
        // below.
        InterfacePtr<IViewPort> view(qvh::gfx::CreateRasterPort(surface));
        InterfacePtr<IRasterPort> raster(view.get(), IID_IRASTERPORT);
        InterfacePtr<IImageListRasterPortData> lists(view.get(), IID_IIMAGELISTRASTERPORTDATA);
        InterfacePtr<IRenderingSettings> settings(view.get(), IID_IRENDERINGSETTINGS);
        ASSERT_TRUE(raster && lists && settings);
        EXPECT_EQ(settings->GetRenderingIntent(), 0);

        TYVObjectPtr imagePort = raster->GetImagePort();
        ASSERT_TRUE(imagePort);
        EXPECT_EQ(raster->GetImagePort(), imagePort);
        TYVObjectPtr image = objects.ImageOf(imagePort);
        EXPECT_EQ(BoundsOf(image), (std::vector<int32_t>{0, 0, 30, 20}));
        // The same address and the same row step mean that the library works on the surface's own
        // bytes and not on a copy.
        EXPECT_EQ(Procs::Get().peekBaseAddr(image), cairo_image_surface_get_data(surface));
        // cairo chooses the row step, so it is asked for instead of being worked out from the
        // width.
        EXPECT_EQ(Procs::Get().getByteWidth(image), cairo_image_surface_get_stride(surface));

        TYVObjectPtr list = objects.Keep(lists->GetImageList());
        ASSERT_TRUE(list);
        EXPECT_EQ(Procs::Get().getNumImages(list), 1);
        EXPECT_EQ(objects.NthImage(list, 0), image);

        // What the library draws is in the surface.
        const double fill[4] = {5, 5, 10, 8};
        const int32_t area[4] = {0, 0, 30, 20};
        EXPECT_EQ(PlayFill(imagePort, fill, {1, 0, 0, 1}, area), 1);
        EXPECT_EQ(qvh::test::ArgbAt(surface, 5, 6), kRed);
        // The fill covers columns 5 to 9, so column 10 is the first one past it and still has the
        // cleared value of a new surface.
        EXPECT_EQ(qvh::test::ArgbAt(surface, 10, 6), 0u);

        // Even the port's own list is not accepted: a port made on a surface answers a list but
        // reports an attempt to give it one.
        lists->SetImageList(list);
        EXPECT_GE(qvh::AssertionLog::Count("draws on its own surface"), 1);
    }
    cairo_surface_destroy(surface);
}

// Without the imaging library every raster port still draws, and has
// nothing to show the library.
TEST_F(ImageRasterPortTest, WithoutTheLibraryThereIsNothingToShow) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    {
        InterfacePtr<IViewPort> view(qvh::gfx::CreateRasterPort(surface));
        // Set before the first request for the image port. That port is made on first use and then
        // kept, so a request made earlier would leave one to answer with.
        qvh::test::SetGRUserAddrProc(nullptr);
        InterfacePtr<IRasterPort> raster(view.get(), IID_IRASTERPORT);
        EXPECT_EQ(raster->GetImagePort(), nullptr);
        InterfacePtr<IImageListRasterPortData> lists(view.get(), IID_IIMAGELISTRASTERPORTDATA);
        EXPECT_EQ(lists->GetImageList(), nullptr);

        Utils<IColorManagementUtils> colorManagement;
        ASSERT_TRUE(colorManagement);
        EXPECT_EQ(colorManagement->CreateColorTransformation(nullptr, nullptr, nullptr), nullptr);
        // Undone inside the block, so the port is let go with the library within reach again.
        qvh::test::ClearGRUserAddrProc();
    }
    cairo_surface_destroy(surface);
}

class FixedIntent final : public IRenderingSettings {
public:
    explicit FixedIntent(int32 intent) : fIntent(intent) {}
    // Answers no other interface, so code given this object can use it for the intent alone.
    IZQUnknown* QueryInterface(ZQIID) override { return nullptr; }
    // Nothing is counted and nothing is deleted: the object lives on the test's stack, and whoever
    // takes a count on it must not use it after the test.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32 GetRenderingIntent() const override { return fIntent; }

private:
    int32 fIntent;
};

// The rendering intent a colour transformation holds, read back from the
// dictionary ("RenderingIntent"); -1 when it holds none.
intptr_t IntentOf(TYVObjectPtr transformation) {
    auto get = playback_test::PortMethod<QXODictionaryGetProc>(transformation, "Get", "QXODictionaryGetProc");
    // A dictionary without the method reads the same as one that holds no intent.
    if (!get) return -1;
    const Procs& p = Procs::Get();
    TYVAtomPtr key = p.newAtom("RenderingIntent");
    // Preset to -1, so a Get that succeeds without writing a value also reads as none held, and is
    // not confused with the intent 0.
    void* value = reinterpret_cast<void*>(intptr_t(-1));
    TYVErrorPtr error = get(transformation, key, &value);
    // Deleted before the error is looked at, so both ways out have given the key back.
    p.deleteAtom(key);
    if (error) {
        p.errorRelease(error);
        return -1;
    }
    // The entry is a number carried in a pointer's place, so it is cast back and never followed.
    return reinterpret_cast<intptr_t>(value);
}

TEST_F(ImageRasterPortTest, AColourTransformationHoldsTheRenderingIntent) {
    Utils<IColorManagementUtils> colorManagement;
    ASSERT_TRUE(colorManagement);
    InterfacePtr<IImageRasterPortData> data = NewImagePortBoss();
    InterfacePtr<IRenderingSettings> portSettings(data.get(), IID_IRENDERINGSETTINGS);
    // Not 0, so the last case shows that the intent is taken from the settings; the first two
    // would pass even if 0 were always stored.
    FixedIntent relative(1);
    const struct {
        const char* name;
        IRenderingSettings* settings;
        intptr_t intent;
    } cases[] = {{"the defaults", nullptr, 0}, {"a raster port's settings", portSettings.get(), 0},
                 {"relative colorimetric", &relative, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TYVObjectPtr transformation = colorManagement->CreateColorTransformation(nullptr, nullptr, c.settings);
        // The size is checked first because back() on an empty log is undefined.
        ASSERT_TRUE(transformation) << (qvh::ImagingErrorLog::Size() ? qvh::ImagingErrorLog::Texts().back() : "");
        // EXPECT and not ASSERT, so a wrong intent still reaches the release below and does not
        // add a leak to the failure.
        EXPECT_EQ(IntentOf(transformation), c.intent);
        Procs::Get().release(transformation);
    }
}

} // namespace
