// eyedropper_bench: what the eyedropper costs in a layout window as qvhost
// opens one (1920x1080, every draw thread), each click played through the
// window's input with the eyedropper active.
//
// - A pick over a placed picture of 10,000 x 10,000 RGB pixels (shown at
//   5 %): the first click opens the picture's pixel reader (the pixels
//   decoded), the second picks another pixel of the same picture from the
//   reader kept open. Printed: both clicks' times and the readers opened by
//   each (the goal: the second within 1 ms, opening none).
// - A pick from a frame with 1,000 frames selected, which takes the paint
//   to all of them at once (one command), and an apply of the kept paint to
//   one more frame. Printed: the times (the goal: the 1,000 within 200 ms).
//
//   eyedropper_bench [--side N] [--targets N]
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_window.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/database.h"
#include "doc/image_pixels.h"
#include "doc/page_item.h"
#include "files/document_file.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/utils.h"
#include "runtime/event_loop.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "sel/eyedropper.h"
#include "sel/selection.h"
#include "session/action_manager.h"
#include "session/application.h"
#include "session/edit_menu.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/control_view.h"
#include "widgets/tools.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A PNG of side x side RGB pixels, red on the left half and blue on the
// right, written row by row at zlib's fastest level.
bool WritePicture(const fs::path& path, int side) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    auto put32 = [](std::vector<unsigned char>& v, uint32_t n) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<unsigned char>(n >> s));
    };
    auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
        std::vector<unsigned char> out;
        put32(out, static_cast<uint32_t>(data.size()));
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
        if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
        put32(out, static_cast<uint32_t>(crc));
        std::fwrite(out.data(), 1, out.size(), file);
    };
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::fwrite(kSignature, 1, sizeof kSignature, file);
    std::vector<unsigned char> header;
    put32(header, static_cast<uint32_t>(side));
    put32(header, static_cast<uint32_t>(side));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", header);
    z_stream z{};
    deflateInit(&z, 1);
    std::vector<unsigned char> row(1 + static_cast<size_t>(side) * 3, 0);
    for (int x = 0; x < side; ++x) {
        unsigned char* p = &row[1 + static_cast<size_t>(x) * 3];
        p[0] = x < side / 2 ? 255 : 0;
        p[2] = x < side / 2 ? 0 : 255;
    }
    std::vector<unsigned char> out(1 << 20);
    for (int y = 0; y <= side; ++y) {
        const bool last = y == side;
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int status = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            const size_t made = out.size() - z.avail_out;
            if (made) chunk("IDAT", std::vector<unsigned char>(out.begin(), out.begin() + static_cast<ptrdiff_t>(made)));
        } while (z.avail_out == 0 || (last && status != Z_STREAM_END));
    }
    deflateEnd(&z);
    chunk("IEND", {});
    return std::fclose(file) == 0;
}

// The document: a page with the picture at 5 % (500 points square), a
// source frame and `targets` small frames.
void WriteDocument(const fs::path& path, int side, int targets) {
    std::ofstream out(path);
    out << "{\"format\": \"quorvane-document\", \"version\": 1, \"name\": \"Eyedropper Bench\", \"pageSize\": [612, 792],"
           " \"layers\": [{\"uid\": 11, \"name\": \"Art\"}],"
           " \"swatches\": [{\"uid\": 20, \"name\": \"Paper\", \"color\": \"#ffffff\"},"
           " {\"uid\": 22, \"name\": \"Blue\", \"color\": \"#1f4fd8\"}],"
           " \"spreads\": [{\"pages\": [{}], \"items\": ["
        << "{\"uid\": 100, \"kind\": \"image\", \"bounds\": [0, 0, " << side << ", " << side
        << "], \"image\": \"picture.png\", \"transform\": [0.05, 0, 0, 0.05, 50, 20]},"
        << "{\"uid\": 101, \"kind\": \"rect\", \"bounds\": [50, 540, 150, 600], \"fill\": {\"swatch\": 22},"
           " \"stroke\": {\"color\": \"#d62828\", \"weight\": 2}, \"tints\": {\"fill\": 40}}";
    for (int i = 0; i < targets; ++i) {
        const int x = 160 + (i % 50) * 8, y = 540 + (i / 50) * 8;
        out << ", {\"kind\": \"rect\", \"bounds\": [" << x << ", " << y << ", " << x + 6 << ", " << y + 6
            << "], \"fill\": \"#2a9d4b\"}";
    }
    out << "]}]}\n";
}

} // namespace

int main(int argc, char** argv) {
    int side = 10000, targets = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--side") == 0) side = std::max(16, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--targets") == 0) targets = std::max(1, std::atoi(argv[i + 1]));
    }
    const fs::path folder = fs::temp_directory_path() / ("eyedropper-bench-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(folder, ec);
    const Clock::time_point writing = Clock::now();
    if (!WritePicture(folder / "picture.png", side)) {
        std::fprintf(stderr, "eyedropper_bench: the picture could not be written\n");
        return 1;
    }
    WriteDocument(folder / "bench.qvdoc.json", side, targets);
    std::printf("eyedropper_bench: a %dx%d RGB picture written in %.0f ms\n", side, side, Ms(Clock::now() - writing));

    qvh::HostConfig config;
    // The picture is larger than a document's pictures may be by default.
    config.readLimits.maxImagePixels = std::max<uint64_t>(config.readLimits.maxImagePixels, uint64_t(side) * side);
    qvh::Host host(config);
    for (auto& r : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!r.loaded) std::fprintf(stderr, "eyedropper_bench: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    host.RunStartupServices();
    const std::optional<bench_window::BenchWindow> opened =
        bench_window::OpenBenchWindow(host, folder / "bench.qvdoc.json", "eyedropper_bench", 1920, 1080, true);
    if (!opened) return 1;
    IControlView* view = opened->view;
    qelui::ui::UI_Window* ui = opened->ui;
    qvh::WindowInput input(*ui);
    int64_t now = 100000;
    auto windowPoint = [view](ZQPoint pasteboard) {
        view->ContentToWindowTransform(pasteboard);
        return pasteboard;
    };
    // One click with what it sets off, until the window is idle and painted.
    auto click = [&](ZQPoint pasteboard, bool option) {
        const ZQPoint at = windowPoint(pasteboard);
        qvh::InputModifiers keys;
        keys.optionAlt = option;
        const Clock::time_point t0 = Clock::now();
        input.Press(qvh::WindowInput::Button::kLeft, at, keys, now += 700);
        host.GetEventLoop().RunUntilIdle();
        input.Release(qvh::WindowInput::Button::kLeft, at, keys, now += 16);
        host.GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(ui);
        return Ms(Clock::now() - t0);
    };
    // The frames' points are their spread's: on the pasteboard through the
    // source frame's parent (the spread layer).
    IDataBase* db = opened->document->GetDataBase();
    InterfacePtr<IHierarchy> source(static_cast<IHierarchy*>(db->Instantiate(UID{101}, IID_IHIERARCHY)));
    InterfacePtr<ITransform> layer(
        static_cast<ITransform*>(source ? db->Instantiate(source->GetParentUID(), IID_ITRANSFORM) : nullptr));
    if (!layer) return 1;
    const ZQMatrix toPasteboard = layer->GetInnerToPasteboardMatrix();
    auto on = [&](double x, double y) { return toPasteboard.Transform(ZQPoint{x, y}); };

    Utils<IToolboxUtils>()->SetActiveTool(kEyeDropperToolBoss);
    host.GetEventLoop().RunUntilIdle();
    const int64_t opens0 = qvh::ImagePixelReaderOpens();
    const double first = click(on(100, 100), false);
    const int64_t opens1 = qvh::ImagePixelReaderOpens();
    const double second = click(on(400, 300), true);
    std::printf("  (the tool holds: %s)\n", qvh::DescribeEyeDropperStore().c_str());
    const int64_t opens2 = qvh::ImagePixelReaderOpens();
    std::printf("eyedropper_bench: picks over the %dx%d RGB picture, 1920x1080 window (ms)\n", side, side);
    std::printf("  first pick   %9.2f  (readers opened: %lld)\n", first, static_cast<long long>(opens1 - opens0));
    std::printf("  second pick  %9.2f  (readers opened: %lld; goal: at most 1 ms, none opened)\n", second,
                static_cast<long long>(opens2 - opens1));

    // Every small frame selected, then a pick from the source frame.
    Utils<IToolboxUtils>()->SetActiveTool(kPointerToolBoss);
    Utils<ISelectionUtils> selections;
    IActiveContext* context = selections ? selections->MakeViewContextView(view) : nullptr;
    std::string result, why;
    if (!context || !qvh::EditMenu::PerformMenuItem(context, "Edit", "Select All", {}, &result, &why)) {
        std::fprintf(stderr, "eyedropper_bench: Select All: %s\n", why.c_str());
        return 1;
    }
    host.GetEventLoop().RunUntilIdle();
    Utils<IToolboxUtils>()->SetActiveTool(kEyeDropperToolBoss);
    host.GetEventLoop().RunUntilIdle();
    const double all = click(on(100, 570), true);
    const double one = click(on(163, 543), false);
    std::printf("  pick given to %d selected items %9.2f  (goal: at most 200 ms)\n", targets + 1, all);
    std::printf("  apply to one frame              %9.2f\n", one);
    std::printf("  (the tool holds: %s)\n", qvh::DescribeEyeDropperStore().c_str());
    qvh::CloseAllDocuments();
    fs::remove_all(folder, ec);
    return 0;
}
