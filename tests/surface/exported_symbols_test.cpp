// What libqvhost exports is what its public headers declare for callers
// outside it: no instance of a standard library template (the plug-in and
// the host program make their own), nothing of the test kit, nothing of the
// host's internals. The symbols are read from the built library as the
// dynamic linker sees them (nm -D --defined-only).
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The mangled names of the library's defined dynamic symbols.
std::vector<std::string> ExportedSymbols(const std::string& library) {
    std::vector<std::string> symbols;
    const std::string command = "nm -D --defined-only '" + library + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return symbols;
    char line[8192];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const auto space = text.rfind(' ');
        if (space == std::string::npos) continue;
        std::string name = text.substr(space + 1);
        // Versioned names (name@VERSION) keep only the name.
        if (const auto at = name.find('@'); at != std::string::npos) name.erase(at);
        symbols.push_back(name);
    }
    return symbols;
}

std::string Demangled(const std::string& mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : mangled;
}

// True when the mangled name's entity lies in namespace std (its vtable,
// type information and guard variables included): the outermost name is
// std:: ("St") or one of the standard abbreviations (std::allocator,
// std::basic_string, std::string, the standard streams).
bool IsStandardLibrary(const std::string& mangled) {
    if (mangled.rfind("_Z", 0) != 0) return false;
    std::size_t at = 2;
    for (const char* special : {"TV", "TI", "TS", "TT", "GV", "TH", "TW"}) {
        if (mangled.compare(at, 2, special) == 0) {
            at += 2;
            break;
        }
    }
    if (at < mangled.size() && mangled[at] == 'N') {
        ++at;
        while (at < mangled.size() && (mangled[at] == 'r' || mangled[at] == 'V' || mangled[at] == 'K')) ++at;
        if (at < mangled.size() && (mangled[at] == 'R' || mangled[at] == 'O')) ++at;
    }
    if (mangled.compare(at, 10, "9__gnu_cxx") == 0) return true;
    if (at + 1 >= mangled.size() || mangled[at] != 'S') return false;
    const char next = mangled[at + 1];
    return next == 't' || next == 'a' || next == 'b' || next == 's' || next == 'i' || next == 'o' || next == 'd';
}

TEST(ExportedSymbols, TheNameCheckKnowsStandardNamesFromTheHosts) {
    struct Case {
        const char* mangled;
        bool standard;
    };
    const Case cases[] = {
        {"_ZNSt6vectorIiSaIiEE17_M_realloc_insertIJRKiEEEvN9__gnu_cxx17__normal_iteratorIPiS1_EEDpOT_", true},
        {"_ZNKSt10filesystem7__cxx114path11is_absoluteEv", true},
        {"_ZNSaIcED2Ev", true},
        {"_ZTVSt23_Sp_counted_ptr_inplaceI8DocumentSaIS0_ELN9__gnu_cxx12_Lock_policyE2EE", true},
        {"_ZN9__gnu_cxx12__to_xstringINSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEcEET_PFiPT0_mPKS8_P13__va_"
         "list_tagEmSB_z",
         true},
        {"_ZN10Dispatcher12ScheduleTaskESt10shared_ptrINS_4TaskEEi", false},
        {"_Z17GetRegionRectDataP6HRGN__RSt6vectorI4RECTSaIS2_EE", false},
        {"QvhostSomething", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsStandardLibrary(c.mangled), c.standard) << Demangled(c.mangled);
}

struct Exported {
    std::vector<std::string> standard, testKit, internals;
};

Exported ReadExported() {
    Exported exported;
    const std::vector<std::string> symbols = ExportedSymbols(QV_QVHOST_LIBRARY);
    for (const std::string& mangled : symbols) {
        const std::string name = Demangled(mangled);
        if (IsStandardLibrary(mangled)) exported.standard.push_back(name);
        if (name.find("qvh::test::") != std::string::npos || name.find("ql_utils::test::") != std::string::npos)
            exported.testKit.push_back(name);
        if (name.find("qvh::detail::") != std::string::npos) exported.internals.push_back(name);
    }
    return exported;
}

std::string List(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += "\n  " + n;
    return text;
}

TEST(ExportedSymbols, TheHostLibraryExportsNoStandardLibraryInstance) {
    // A reading that found nothing would pass the checks below.
    ASSERT_GT(ExportedSymbols(QV_QVHOST_LIBRARY).size(), 500u) << QV_QVHOST_LIBRARY;
    const Exported exported = ReadExported();
    EXPECT_TRUE(exported.standard.empty())
        << exported.standard.size() << " standard library symbols exported:" << List(exported.standard);
}

// The test kit's hooks (testkit/hooks/...) and the internals the host's own
// tests call (qvh::detail) are exported by the test build of the library
// alone (bin/testkit, exports_testkit.map): the library qvhost and the
// plug-in load exports none of them.
TEST(ExportedSymbols, TheHostLibraryExportsNoTestKitOrInternalSymbol) {
    const Exported exported = ReadExported();
    EXPECT_TRUE(exported.testKit.empty()) << "test kit symbols exported:" << List(exported.testKit);
    EXPECT_TRUE(exported.internals.empty()) << "internal symbols exported:" << List(exported.internals);
}

}  // namespace
