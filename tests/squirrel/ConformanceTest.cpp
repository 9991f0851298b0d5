// Runs every conformance script (grouped by chapter of the language manual)
// and compares what it prints with the expected output next to it.
#include "CSqTestHost.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Paths are kept relative to SQ_CONFORMANCE_DIR and sorted, so test instances come in a stable
// order and their names start with the chapter directory.
std::vector<std::string> conformanceScripts() {
    std::vector<std::string> files;
    for (auto &e : fs::recursive_directory_iterator(SQ_CONFORMANCE_DIR))
        if (e.path().extension() == ".nut") files.push_back(fs::relative(e.path(), SQ_CONFORMANCE_DIR).string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ConformanceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ConformanceTest, PrintsExpectedOutput) {
    fs::path script = fs::path(SQ_CONFORMANCE_DIR) / GetParam();
    fs::path expected = script;
    // The expected output sits beside the script with the same name, e.g. arrays/a.nut pairs with
    // arrays/a.out.
    expected.replace_extension(".out");
    ASSERT_TRUE(fs::exists(expected)) << expected;
    CSqTestHost host;
    // the standard library chapter runs with the libraries registered
    if (GetParam().rfind("stdlib/", 0) == 0) host.registerStdlib();
    bool ok = host.run(readFile(script), GetParam().c_str());
    // The error strings are streamed only to explain a failure.
    EXPECT_TRUE(ok) << host.CompileError << host.RuntimeError;
    // readFile opens in binary mode, so the .out file must match the printed text byte for byte,
    // line endings included.
    EXPECT_EQ(readFile(expected), host.Output);
    // A fresh host starts at top 0, and both registerStdlib and run restore the top, so any
    // leftover value shows up here.
    EXPECT_EQ(0, sq_gettop(host.vm()));
}

std::string testName(const ::testing::TestParamInfo<std::string> &info) {
    std::string n = info.param;
    // gtest names allow only letters, digits and underscores, so stdlib/blob.nut becomes
    // stdlib_blob_nut.
    for (char &c : n)
        if (!isalnum((unsigned char)c)) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Chapters, ConformanceTest, ::testing::ValuesIn(conformanceScripts()), testName);

TEST(ConformanceCoverage, EveryManualChapterHasScripts) {
    const char *chapters[] = {"lexical", "datatypes", "execution_context", "statements", "expressions", "tables",
                              "arrays", "functions", "classes", "generators", "constants_enums", "threads",
                              "weak_references", "delegation", "metamethods", "builtin_functions", "legacy_forms",
                              "stdlib"};
    auto scripts = conformanceScripts();
    for (const char *c : chapters) {
        // A chapter counts only if some script path starts with its name and a slash, so a
        // top-level arrays.nut would not cover arrays.
        bool found = std::any_of(scripts.begin(), scripts.end(),
                                 [&](const std::string &s) { return s.rfind(std::string(c) + "/", 0) == 0; });
        EXPECT_TRUE(found) << c;
    }
}

} // namespace
