// qvhost: the host program. Finds the plug-ins, loads them as the host
// application does, and reports what each one registered.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: qvhost [--plugins DIR] load\n"
                 "  load   load every *.vpln of the plug-ins folder, run the start-up services,\n"
                 "         print the load report, shut down and unload\n"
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
    if (commands.size() != 1) return Usage();
    if (commands[0] == "load") return Load(folder);
    return Usage();
}
