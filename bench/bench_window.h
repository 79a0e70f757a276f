#pragma once
// A benchmark's document opened in a layout window as qvhost opens one: at
// scale 1, drawn on every draw thread, sized in device pixels, showing its
// first spread fitted, so that what a benchmark times is what a user meets.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "doc/documents.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "runtime/event_loop.h"
#include "toolkit/ui_window.h"
#include "win/presentation.h"

namespace bench_window {

struct BenchWindow {
    IDocument* document = nullptr;
    IDocumentPresentation* presentation = nullptr;
    IControlView* view = nullptr;
    qelui::ui::UI_Window* ui = nullptr;
    // The document's spreads (pasteboard), the first of them shown.
    std::vector<ZQRect> spreads;
};

// Opens `file` in a layout window of `width` x `height` device pixels and
// shows its first spread fitted, painted whole when `paintWhole`. Nothing,
// after saying why on standard error under the benchmark's name `bench`,
// when the document or its window cannot be had.
inline std::optional<BenchWindow> OpenBenchWindow(qvh::Host& host, const std::filesystem::path& file,
                                                  const char* bench, int width, int height, bool paintWhole = true) {
    BenchWindow w;
    std::string error;
    w.document = qvh::OpenDocument(file.string(), &error);
    if (!w.document) {
        std::fprintf(stderr, "%s: %s\n", bench, error.c_str());
        return std::nullopt;
    }
    qelui::ui::UI_Window::SetDefaultScaleFactor(1);
    qvhost::SetMultiThreadedDrawing(true);
    w.presentation = qvhost::OpenLayoutWindow(w.document);
    if (DocumentPresentation* window = w.presentation ? DocumentPresentation::From(w.presentation) : nullptr)
        window->SetSize(ZQPoint{static_cast<ZQReal>(width), static_cast<ZQReal>(height)});
    host.GetEventLoop().RunUntilIdle();
    w.view = w.presentation ? qvhost::FrontLayoutView(w.presentation) : nullptr;
    w.ui = w.presentation ? qvhost::UIWindowOf(w.presentation) : nullptr;
    w.spreads = qvhost::SpreadBounds(w.document);
    if (!w.view || !w.ui || w.spreads.empty()) {
        std::fprintf(stderr, "%s: no layout window\n", bench);
        return std::nullopt;
    }
    qvhost::ShowSpread(w.view, w.spreads[0], true);
    host.GetEventLoop().RunUntilIdle();
    if (paintWhole) qvhost::PaintWholeViewAgain(w.view, w.ui);
    return w;
}

}  // namespace bench_window
