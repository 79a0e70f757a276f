#pragma once
// GPU reports written as the sniffer writes them, in a folder of the test's
// own that serves as the application's cached-data folder while it lives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/file_utils.h"
#include "gpu/GPUInfo.h"

namespace gpu_test {

// A whole report of a software renderer like this machine's: the GPU
// enabled, one card of 4096 MB, OpenGL 4.5, no adapter.
inline std::string UsableReport(const std::string& cardMemory = "4096", const std::string& version = "4.5 (Compatibility Profile) Mesa 22.3.6") {
    return "<?xml version=\"1.0\"?>\n<ZEZuzovezLog><NumDisplays>2</NumDisplays><EnableGPU>1</EnableGPU>"
           "<OGLVersion>" + version + "</OGLVersion><OGLExtensions>GL_ARB_vertex_program GL_ARB_fragment_program</OGLExtensions>"
           "<Vendor>Mesa/X.org</Vendor><Renderer>llvmpipe</Renderer><MaxNativeInstr>1024</MaxNativeInstr>"
           "<MaxNativeALUInstr>128</MaxNativeALUInstr><MaxNativeTexInstr>64</MaxNativeTexInstr>"
           "<MaxTempRegisters>64</MaxTempRegisters><TexUnits>8</TexUnits>"
           "<Driver><Name>llvmpipe</Name><AdapterRAM>" + cardMemory + "</AdapterRAM><Caption>Soft card</Caption>"
           "<DriverDate>2024-01-02</DriverDate><InstalledDisplayDrivers>swrast</InstalledDisplayDrivers>"
           "<VideoModeDescription>2560 x 1440</VideoModeDescription><DriverVersion>22.3.6</DriverVersion>"
           "<PNPDeviceID>PCI\\SOFT</PNPDeviceID></Driver></ZEZuzovezLog>\n";
}

// A folder of its own made for the test, used as the cached-data folder
// (and the application folder, which holds no sniffer unless a test puts
// one there) until it goes.
class ScopedGPUFolders {
public:
    ScopedGPUFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-gpu-XXXXXX").string();
        fRoot = mkdtemp(pattern.data()) ? pattern : std::string();
        std::filesystem::create_directories(Cache() + "/GPULog");
        std::filesystem::create_directories(App());
        qvh::SetCacheFolder(Cache());
        qvh::SetAppFolder(App());
    }
    ~ScopedGPUFolders() {
        qvh::SetCacheFolder("");
        qvh::SetAppFolder("");
        std::error_code ec;
        std::filesystem::remove_all(fRoot, ec);
    }
    std::string Root() const { return fRoot; }
    std::string Cache() const { return fRoot + "/cache"; }
    std::string App() const { return fRoot + "/app"; }
    std::string Report() const { return Cache() + "/GPULog/QVSniffer"; }
    void WriteReport(const std::string& text) const {
        std::ofstream out(Report(), std::ios::binary | std::ios::trunc);
        out << text;
    }

private:
    std::string fRoot;
};

} // namespace gpu_test
