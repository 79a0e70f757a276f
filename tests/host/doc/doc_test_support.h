/*
 * Prepares and clears away what a document test works with: the global error code goes back to
 * kSuccess on both sides of the test, and a scratch folder is made empty before it and deleted
 * after it. The free functions find fixtures and move whole files in and out of strings without
 * keeping any state.
 */
#pragma once
// Shared by the document and command tests: a host with an empty document
// list, a scratch folder, the fixtures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cmd/command.h"
#include "doc/documents.h"
#include "files/document_file.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

inline std::filesystem::path FixtureDir() { return std::filesystem::path(QV_TEST_HOST_FIXTURES_DIR); }
inline std::string Fixture(const std::string& name) { return (FixtureDir() / name).string(); }
inline std::filesystem::path SamplesDir() {
    return std::filesystem::path(QV_TEST_SAMPLES_DIR);
}

// Binary mode keeps every byte, so texts can be compared exactly. A file that cannot be opened
// reads as empty.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << text;
}

class DocTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        // Process id, suite and test name keep tests that run side by side out of each other's
        // folders.
        fFolder = std::filesystem::temp_directory_path() /
                  ("qv-doc-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(fFolder);
        std::filesystem::create_directories(fFolder);
    }
    void TearDown() override {
        CloseAllDocuments();
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        HostTest::TearDown();
        std::filesystem::remove_all(fFolder);
    }
    IDocument* OpenFixture(const std::string& name, DocumentOptions options = {}) {
        std::string error;
        IDocument* doc = OpenDocument(Fixture(name), &error, options);
        // An ASSERT needs a void function, so after a failure the caller still receives the null
        // document.
        EXPECT_TRUE(doc) << error;
        return doc;
    }

    std::filesystem::path fFolder;
};

} // namespace qvh::test
