// The fuzz target of the document reader: any bytes as a document file.
// Whatever they hold, opening must not crash, hang or leak; a refusal is one
// line that names the file and the place ("<file>:<line>:<column>: ..."); a
// document that opens says what it could not use in lines of the same form,
// saves, and opens again from what it saved.
//
// Built for libFuzzer with clang (tests/fuzz/CMakeLists.txt), or with the
// plain mutation driver beside it where clang is not there.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "doc/documents.h"
#include "files/document_file.h"
#include "host/host.h"
#include "hostile_seeds.h"
#include "runtime/assert.h"
#include "runtime/message_text.h"

namespace {

namespace fs = std::filesystem;

struct Harness {
    fs::path folder, document, copy;
    std::unique_ptr<qvh::Host> host;
};

Harness& TheHarness() {
    static Harness* harness = [] {
        auto* h = new Harness;
        h->folder = fs::temp_directory_path() / ("qv-reader-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(h->folder);
        h->document = h->folder / "fuzz.qvdoc.json";
        h->copy = h->folder / "copy.qvdoc.json";
        qvh::HostConfig config;
        config.printAssertions = false;
        h->host = std::make_unique<qvh::Host>(config);
        return h;
    }();
    return *harness;
}

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "document_reader_fuzz: %s: %s\n", what, qvh::EscapeForMessage(text, 2000).c_str());
    std::abort();
}

bool OneLine(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// "<file>:<line>:<column>: " with both numbers at least 1.
bool NamesFileAndPlace(const std::string& line, const std::string& file) {
    if (line.rfind(file + ":", 0) != 0) return false;
    size_t at = file.size() + 1;
    for (int part = 0; part < 2; ++part) {
        size_t digits = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at, ++digits;
        if (digits == 0 || at >= line.size() || line[at] != ':') return false;
        ++at;
    }
    return line.compare(at, 1, " ") == 0 && line.size() > at + 1;
}

void CheckLine(const char* what, const std::string& line, const std::string& file) {
    if (!OneLine(line)) Fail(what, "not one line: " + line);
    if (!NamesFileAndPlace(line, file)) Fail(what, "does not name the file and the place: " + line);
    if (line.size() > 4000) Fail(what, "too long: " + line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& h = TheHarness();
    {
        std::ofstream out(h.document, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    qvh::AssertionLog::Clear();
    qvh::DocumentOptions options;
    options.printsLoadReport = false;
    const std::string file = h.document.string();
    std::string error;
    IDocument* document = qvh::OpenDocument(file, &error, options);
    if (!document) {
        if (!qvh::OpenDocuments().empty()) Fail("refused, yet open", error);
        CheckLine("refusal", error, file);
    } else {
        for (const std::string& line : qvh::DocumentLoadReport(document)) CheckLine("load report", line, file);
        // What opened saves, and what was saved opens again.
        if (!qvh::SaveDocument(document, h.copy.string(), &error)) Fail("save", error);
        qvh::CloseDocument(document);
        IDocument* again = qvh::OpenDocument(h.copy.string(), &error, options);
        if (!again) Fail("the saved copy does not open", error);
        qvh::CloseDocument(again);
    }
    if (qvh::AssertionLog::Size() != 0) Fail("assertion while reading", qvh::AssertionLog::Texts().front());
    return 0;
}

// libFuzzer calls this before it reads its corpus: the hostile table is
// written into the first corpus folder given, so that fuzzing starts from it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (arg[0] == '-') continue;
        fs::path folder(arg);
        if (!fs::is_directory(folder)) continue;
        int n = 0;
        for (auto& [what, text] : qvfuzz::HostileSeeds())
            std::ofstream(folder / ("hostile-" + std::to_string(n++) + ".qvdoc.json"), std::ios::binary) << text;
        break;
    }
    return 0;
}
