// The GPU sniffer: `ZEZuzovez.exe REPORT` makes a surfaceless OpenGL context
// (no display server needed), writes what the driver says as the XML report
// the layout plug-in reads, first to a temporary file of its own beside it
// (REPORT.<pid>.tmp) and then renamed over REPORT, so that a reader never
// sees half a report, nor two sniffers started at once each other's, and
// exits. Without a
// context the report says the GPU is not enabled. Exit status: 0 written,
// 1 not written, 2 wrong arguments.
#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "gl/gl_context.h"

namespace {

using boost::property_tree::ptree;

uint64_t SystemMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) : 0;
}

bool IsSoftwareRenderer(const std::string& renderer) {
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("swrast") != std::string::npos;
}

// What comes after "Mesa " in the version text, else the whole text.
std::string DriverVersion(const std::string& version) {
    const size_t at = version.find("Mesa ");
    return at == std::string::npos ? version : version.substr(at + 5);
}

ptree Report() {
    ptree log;
    std::string error;
    qvh::gl::Context* context = qvh::gl::CreateContext({}, &error);
    const bool made = context && qvh::gl::MakeCurrent(context);
    // No display server is used: the displays the report counts are none.
    log.put("NumDisplays", 0);
    log.put("EnableGPU", made ? 1 : 0);
    std::string version, vendor, renderer, extensions;
    if (made) {
        version = qvh::gl::GetString(qvh::gl::kVersion);
        vendor = qvh::gl::GetString(qvh::gl::kVendor);
        renderer = qvh::gl::GetString(qvh::gl::kRenderer);
        for (const std::string& name : qvh::gl::GetExtensions()) extensions += (extensions.empty() ? "" : " ") + name;
    }
    log.put("OGLVersion", version);
    log.put("OGLExtensions", extensions);
    log.put("Vendor", vendor);
    log.put("Renderer", renderer);
    log.put("MaxNativeInstr", qvh::gl::GetProgramInteger(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_INSTRUCTIONS_ARB));
    log.put("MaxNativeALUInstr",
            qvh::gl::GetProgramInteger(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_ALU_INSTRUCTIONS_ARB));
    log.put("MaxNativeTexInstr",
            qvh::gl::GetProgramInteger(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_TEX_INSTRUCTIONS_ARB));
    log.put("MaxTempRegisters",
            qvh::gl::GetProgramInteger(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_TEMPORARIES_ARB));
    log.put("TexUnits", qvh::gl::GetInteger(GL_MAX_TEXTURE_UNITS));
    if (made) {
        // A software renderer draws in system memory: that is its memory.
        const uint64_t memory = IsSoftwareRenderer(renderer) ? SystemMemoryBytes() : 0;
        const uint64_t memory32 = memory > UINT32_MAX ? UINT32_MAX : memory;
        ptree driver;
        driver.put("Name", renderer);
        driver.put("AdapterRAM", memory / (1024 * 1024));
        driver.put("Caption", renderer);
        driver.put("DriverDate", "");
        driver.put("InstalledDisplayDrivers", IsSoftwareRenderer(renderer) ? "swrast" : "");
        driver.put("VideoModeDescription", "");
        driver.put("DriverVersion", DriverVersion(version));
        driver.put("PNPDeviceID", "");
        log.add_child("Driver", driver);
        ptree adapter;
        // A software renderer is no PCI device.
        adapter.put("VendorID", 0);
        adapter.put("DeviceId", 0);
        adapter.put("SubSysId", 0);
        adapter.put("Revision", 0);
        adapter.put("DedicatedVideoMemory", 0);
        adapter.put("DedicatedSystemMemory", 0);
        adapter.put("SharedSystemMemory", memory32);
        adapter.put("ConnectedDisplays", "");
        adapter.put("PrimaryDisplay", 0);
        log.add_child("Adapter", adapter);
    }
    qvh::gl::DestroyContext(context);
    ptree root;
    root.add_child("ZEZuzovezLog", log);
    return root;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: ZEZuzovez.exe REPORT\n");
        return 2;
    }
    const std::string report = argv[1];
    const std::string temporary = report + "." + std::to_string(getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return 1;
        boost::property_tree::write_xml(out, Report());
        out.flush();
        if (!out) return 1;
    }
    if (std::rename(temporary.c_str(), report.c_str()) != 0) {
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}

#if defined(__SANITIZE_ADDRESS__)
// Mesa's driver keeps allocations of its own until the process ends (its
// compiler's and the display's caches); they are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\nleak:libgallium\nleak:swrast_dri.so\nleak:libLLVM\nleak:libglapi.so\n"
           "leak:libGLdispatch.so\n";
}
#endif
