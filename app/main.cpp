// qvhost: the host program. Finds the plug-ins, loads them as the host
// application does, and reports what each one registered.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/spread.h"
#include "doc/documents.h"
#include "host/host.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: qvhost [--plugins DIR] load\n"
                 "       qvhost [--plugins DIR] open FILE\n"
                 "  load   load every *.vpln of the plug-ins folder, run the start-up services,\n"
                 "         print the load report, shut down and unload\n"
                 "  open   load the plug-ins as load does, open the document FILE, print its name,\n"
                 "         spreads and pages, and close it; a file that cannot be read is reported\n"
                 "         on stderr and qvhost exits with 1\n"
                 "  --plugins DIR   the plug-ins folder (default: plugins beside qvhost)\n");
    return 2;
}

void PrintReport(const qvh::PluginLoadReport& r) {
    if (!r.loaded) {
        std::printf("%s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
        return;
    }
    std::printf("%s: Load %s; plug-in %u; received %zu boss factories %s %zu implementations\n", r.file.c_str(),
                r.loadAnswer.value_or(false) ? "true" : "false", r.plugin.Get(), r.bossFactories,
                r.factoriesFirst ? "before" : "interleaved with", r.implementations);
}

int Load(const std::string& folder) {
    qvh::Host host;
    std::printf("qvhost: plug-ins folder %s\n", folder.c_str());
    auto reports = host.LoadPlugins(folder);
    size_t loaded = 0;
    for (auto& r : reports) {
        PrintReport(r);
        if (r.loaded) ++loaded;
    }
    host.RunStartupServices();
    std::printf("qvhost: %zu of %zu plug-ins loaded; start-up services ran\n", loaded, reports.size());
    host.Shutdown();
    std::printf("qvhost: shut down and unloaded\n");
    return (!reports.empty() && loaded == reports.size()) ? 0 : 1;
}

// "pages 2-3" or "page 4", counted from 1 as a user counts.
std::string PageRange(int32_t first, int32_t count) {
    if (count == 1) return "page " + std::to_string(first + 1);
    return "pages " + std::to_string(first + 1) + "-" + std::to_string(first + count);
}

int Open(const std::string& folder, const std::string& file) {
    qvh::Host host;
    for (auto& r : host.LoadPlugins(folder))
        if (!r.loaded) std::fprintf(stderr, "qvhost: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    host.RunStartupServices();
    std::string error;
    IDocument* document = qvh::OpenDocument(file, &error);
    if (!document) {
        std::fprintf(stderr, "qvhost: %s\n", error.c_str());
        host.Shutdown();
        return 1;
    }
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    auto plural = [](int32_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::printf("qvhost: opened %s\n", document->GetFilePath().c_str());
    std::printf("%s: %s, %s, %s, %s\n", document->GetName().c_str(),
                plural(spreads->GetSpreadCount(), "spread", "spreads").c_str(),
                plural(pages->GetPageCount(), "page", "pages").c_str(),
                plural(masters->GetMasterSpreadCount(), "master spread", "master spreads").c_str(),
                plural(layers->GetCount(), "layer", "layers").c_str());
    int32_t page = 0;
    for (int32_t i = 0; i < spreads->GetSpreadCount(); ++i) {
        InterfacePtr<ISpread> spread(spreads->QueryNthSpread(i));
        int32_t count = spread ? spread->GetNumPages() : 0;
        std::printf("  spread %d: %s\n", i + 1, PageRange(page, count).c_str());
        page += count;
    }
    std::string name = document->GetName();
    qvh::CloseDocument(document);
    std::printf("qvhost: closed %s\n", name.c_str());
    host.Shutdown();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string folder = qvh::DefaultPluginFolder();
    std::vector<std::string> commands;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugins") == 0) {
            if (++i >= argc) return Usage();
            folder = argv[i];
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage();
            return 0;
        } else {
            commands.push_back(argv[i]);
        }
    }
    if (commands.size() == 2 && commands[0] == "open") return Open(folder, commands[1]);
    if (commands.size() != 1) return Usage();
    if (commands[0] == "load") return Load(folder);
    return Usage();
}
