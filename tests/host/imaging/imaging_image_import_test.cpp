// Image import: PNG sources read row by row into processed images, the
// session workspace's image cache, previews, and the document window's
// progress bar with the session's progress registry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "../doc/doc_test_support.h"
#include "doc/database.h"
#include "imaging/image_import.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/drawing_context.h"
#include "session/workspace.h"
#include "win/progress_bar.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::SamplesDir;

// Fixture for the import tests. Sunrise() names a readable 64 by 40 PNG, and several expectations
// below depend on exactly that size, so replacing the sample means updating them as well.
class ImageImportTest : public qvh::test::HostTest {
protected:
    std::string Sunrise() const { return (SamplesDir() / "images/sunrise.png").string(); }
};

TEST_F(ImageImportTest, RowsOfASourceGoIntoTheImageAtTheirPlace) {
    InterfacePtr<IImageReadSource> source(qvh::CreateImageReadSource(Sunrise()));
    InterfacePtr<IImageRowReader> reader(source->QueryRowReader());
    InterfacePtr<IProcessedImage> image(qvh::CreateProcessedImage(64, 40));
    EXPECT_EQ(image->GetSizeValue(), 64u * 40u);
    EXPECT_EQ(image->GetBounds(), (ImageBounds{0, 0, 64, 40}));
    ImageRowBufferDescription d = image->GetRowBufferDescription();
    // Four bytes per pixel: 64 columns * 4 = 256.
    EXPECT_EQ(d.rowBytes, 256);
    // Rows 10 to 19.
    ImageRowBufferDescription slice = d;
    // A slice is a copy of the full description narrowed to some rows. firstRow says which source
    // rows to read, while baseAddress says where the first of them lands, so both have to move
    // together.
    slice.firstRow = 10;
    slice.rows = 10;
    // The address is that of the slice's own first row: 10 * 256 = 2560 bytes into the buffer.
    slice.baseAddress = d.baseAddress + 10 * d.rowBytes;
    EXPECT_TRUE(reader->ReadRows(slice));
    // Rows 9 and 20 border the slice on either side. Their pixels still being 0 shows that the
    // read stayed inside rows 10 to 19.
    EXPECT_EQ(image->GetPixel(5, 9), 0u);
    EXPECT_EQ(image->GetPixel(5, 10) >> 24, 0xFFu);  // an opaque PNG
    EXPECT_EQ(image->GetPixel(5, 20), 0u);
    // Rows past the image are refused and nothing is written.
    slice.firstRow = 35;
    // 35 + 10 = 45 is beyond the 40 rows, so the whole request fails instead of being cut down to
    // the five rows that exist.
    EXPECT_FALSE(reader->ReadRows(slice));
    // The refused call counts too: one successful read plus one refusal makes 2.
    EXPECT_EQ(reader->GetReadCount(), 2);
    EXPECT_FALSE(image->IsFinished());
    // Reading rows does not finish an image; only this call does. It hands back the image's own
    // size, format and buffer, and the 12 comes out again as the finish ticks.
    EXPECT_TRUE(image->Finish(image->GetSizeValue(), image->GetFormat(), image->GetBuffer(), 12, ZQMatrix{}));
    EXPECT_TRUE(image->IsFinished());
    EXPECT_EQ(image->GetFinishTicks(), 12u);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ImageImportTest, ZeroSizedImagesHaveNoBufferAndReadNothing) {
    InterfacePtr<IProcessedImage> image(qvh::CreateProcessedImage(0, 12));
    EXPECT_EQ(image->GetSizeValue(), 0u);
    EXPECT_EQ(image->GetBuffer(), nullptr);
    // The path is missing on purpose: an attempt to open it would fail and leave an assertion, so
    // success below proves that the empty request returns first.
    InterfacePtr<IImageReadSource> source(qvh::CreateImageReadSource("/nonexistent/file.png"));
    InterfacePtr<IImageRowReader> reader(source->QueryRowReader());
    EXPECT_TRUE(reader->ReadRows(image->GetRowBufferDescription()));  // zero columns: nothing to read
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);  // the file was never opened
    // An empty image can still be finished, with size 0 and a null buffer that match what it
    // reported above.
    EXPECT_TRUE(image->Finish(0, image->GetFormat(), nullptr, 0, ZQMatrix{}));
}

TEST_F(ImageImportTest, AFileThatCannotBeReadIsReportedOnce) {
    InterfacePtr<IImageReadSource> source(qvh::CreateImageReadSource("/nonexistent/file.png"));
    InterfacePtr<IImageRowReader> reader(source->QueryRowReader());
    InterfacePtr<IProcessedImage> image(qvh::CreateProcessedImage(4, 4));
    EXPECT_FALSE(reader->ReadRows(image->GetRowBufferDescription()));
    // The second read fails like the first but must not log again, which is why the count below is
    // 1 and not 2.
    EXPECT_FALSE(reader->ReadRows(image->GetRowBufferDescription()));
    EXPECT_EQ(qvh::AssertionLog::Count("The image file could not be read: /nonexistent/file.png"), 1);
    // Opening a preview reader on the same path gives null, so callers have to test the result
    // before using it.
    EXPECT_EQ(qvh::OpenImageImportReader("/nonexistent/file.png"), nullptr);
}

TEST_F(ImageImportTest, TheCacheAnswersWhetherItHoldsAResultAtLeastThatLarge) {
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<IImageCache> cache(workspace.get(), IID_IIMAGECACHE);
    ASSERT_TRUE(cache);
    IDataBase* db = reinterpret_cast<IDataBase*>(0x1000);  // only compared
    UIDRef item(db, UID{42});
    InterfacePtr<IProcessedImage> image(qvh::CreateProcessedImage(10, 10));
    ZQReal value = 50;
    // On a miss the in-out value is left alone, so it still holds the 50 that was asked for.
    EXPECT_FALSE(cache->Lookup(item, 1, &value));
    EXPECT_EQ(value, 50);
    // The entry is filed under the item and the key 1 together, and its size is 10 * 10 = 100.
    cache->Store(item, 1, image.get());
    struct Case {
        ZQReal asked;
        bool answer;
    };
    // The cached 100 satisfies 50 and 100. It also satisfies 100 + 1e-9, so the comparison has a
    // small tolerance for rounding, while 101 is clearly larger and fails.
    for (const Case& c : {Case{50, true}, Case{100, true}, Case{100 + 1e-9, true}, Case{101, false}}) {
        // Lookup overwrites the value with the cached size, even when the answer is no, so the
        // question has to be set again on each pass.
        value = c.asked;
        EXPECT_EQ(cache->Lookup(item, 1, &value) != 0, c.answer) << c.asked;
        EXPECT_EQ(value, 100);  // the lookup gives the cached size
    }
    // Asking for as little as 1 rules out size as the reason for the next two misses; only the key
    // or the item differs.
    value = 1;
    EXPECT_FALSE(cache->Lookup(item, 2, &value));  // another key
    EXPECT_FALSE(cache->Lookup(UIDRef(db, UID{43}), 1, &value));
    InterfacePtr<IProcessedImage> other(qvh::CreateProcessedImage(2, 2));
    cache->Store(item, 1, other.get());  // replaces
    // Still one entry: the second Store took the place of the first, and the failed lookups added
    // nothing.
    EXPECT_EQ(cache->GetCount(), 1);
    InterfacePtr<IProcessedImage> held(cache->QueryImage(item, 1));
    EXPECT_EQ(held.get(), other.get());
    cache->Clear();
    EXPECT_EQ(cache->GetCount(), 0);
}

TEST_F(ImageImportTest, APreviewReaderScalesToItsDestination) {
    InterfacePtr<IImageImportReader> reader(qvh::OpenImageImportReader(Sunrise()));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetFormatClass(), kPNGImageFormatClass);
    InterfacePtr<IImageAttributes> attributes(reader.get(), IID_IIMAGEATTRIBUTES);
    ASSERT_TRUE(attributes);
    uint32_t w = 0, h = 0, kind = 0, none = 0;
    EXPECT_TRUE(attributes->GetAttribute(100, &w));
    EXPECT_TRUE(attributes->GetAttribute(101, &h));
    EXPECT_TRUE(attributes->GetAttribute(103, &kind));
    EXPECT_FALSE(attributes->GetAttribute(137, &none));
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(h, 40u);
    EXPECT_EQ(kind, 2u);
    // One destination row: 16 pixels of 3 bytes, 48 bytes in all.
    std::vector<uint8_t> row(16 * 3);
    EXPECT_FALSE(reader->ReadRow(0, row.data()));  // no destination yet
    // The two destinations differ only in the second field: 4 is refused and 3 is accepted, which
    // agrees with the 3 bytes per pixel of the row buffer.
    EXPECT_FALSE(reader->SetDestination({8, 4, 72 << 16, 16, 10}));
    EXPECT_TRUE(reader->SetDestination({8, 3, 72 << 16, 16, 10}));
    // Rows are numbered in the destination, not in the source: 10 rows make 9 the last valid
    // index, although the PNG has 40. The last row can be asked for without reading the earlier
    // ones.
    EXPECT_TRUE(reader->ReadRow(9, row.data()));
    EXPECT_FALSE(reader->ReadRow(10, row.data()));
    reader->Close();
    // Row 0 was valid while the reader was open, so this failure comes from Close alone.
    EXPECT_FALSE(reader->ReadRow(0, row.data()));
    Utils<IImageUtils> utils;
    ASSERT_TRUE(utils);
    // The direct route declines even for a readable PNG, so a caller needs another way to get its
    // preview.
    EXPECT_FALSE(utils->Create24bitRGBPreviewDirectly(row.data(), 16, 1, Sunrise()));
    EXPECT_TRUE(utils->FinishPreview(row.data(), 16, 1, 48, 3));
    // Only the last argument changed. 16 pixels of 3 bytes fill the 48-byte row exactly, whereas 4
    // bytes each would need 64.
    EXPECT_FALSE(utils->FinishPreview(row.data(), 16, 1, 48, 4));
}

TEST_F(ImageImportTest, ProgressBarsRecordWhatAWindowWouldShow) {
    // The log is shared static state, and the exact event count below holds only if it starts
    // empty.
    qvh::ProgressBarLog::Clear();
    InterfacePtr<ISessionDrawingContext> registry(GetExecutionContextSession(), IID_ISESSIONDRAWINGCONTEXT);
    ASSERT_TRUE(registry);
    int windowA = 0, windowB = 0;
    auto* a = reinterpret_cast<IZQUnknown*>(&windowA);  // only compared
    auto* b = reinterpret_cast<IZQUnknown*>(&windowB);
    EXPECT_TRUE(registry->RegisterProgressWindow(a));
    EXPECT_FALSE(registry->RegisterProgressWindow(b));  // one at a time
    // Registering the current window again succeeds but does not nest: the single release further
    // down empties the registry.
    EXPECT_TRUE(registry->RegisterProgressWindow(a));
    {
        // The bar is given no owner; the refresh event finds window a through the registry, so a
        // has to stay registered while the bar is in use. The inner scope destroys the bar before
        // the log is examined.
        DocWindowProgressBar bar(ZQString("Reading"), 0, 100);
        EXPECT_EQ(qvh::ProgressBarLog::LiveCount(), 1);
        bar.SetPosition(40);
        bar.SetPosition(140);  // kept in the range
        bar.RefreshOwner();
        EXPECT_EQ(bar.GetPosition(), 100);
    }
    registry->ReleaseProgressWindow(b);  // not registered: nothing
    EXPECT_EQ(registry->GetProgressWindow(), a);
    registry->ReleaseProgressWindow(a);
    EXPECT_EQ(registry->GetProgressWindow(), nullptr);
    using Kind = qvh::ProgressBarEvent::Kind;
    const auto& events = qvh::ProgressBarLog::Events();
    // The five events are creation, position 40, position 100, refresh and destruction. This is an
    // ASSERT because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, Kind::kCreated);
    EXPECT_EQ(events[0].message, "Reading");
    EXPECT_EQ(events[3].kind, Kind::kRefresh);
    EXPECT_EQ(events[3].owner, a);
    EXPECT_EQ(events[3].position, 100);
    EXPECT_EQ(events[4].kind, Kind::kDestroyed);
    // Positions are logged after limiting, so 140 appears as 100, and the starting position 0 is
    // not listed.
    EXPECT_EQ(qvh::ProgressBarLog::Positions(), (std::vector<int32_t>{40, 100}));
    EXPECT_EQ(qvh::ProgressBarLog::LiveCount(), 0);
}

} // namespace
