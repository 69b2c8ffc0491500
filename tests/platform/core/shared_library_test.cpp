/*
 * Checks that a table of function pointers is filled from a shared library opened at run time, and
 * that a failed load gives null and a single log line. Both tests go through one helper, which
 * captures the log during the load and hands back the table. Emscripten builds skip them.
 */
#include "platform/core/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace dd {
namespace {

struct MathApi {
    double (*cos)(double) = nullptr;
};

// Loads a one-function table, collecting the lines logged meanwhile.
std::unique_ptr<const MathApi> LoadMath(const char* soname, const char* symbol,
                                        std::vector<std::string>& lines) {
    log::SetSink([&](log::Level, std::string_view text) { lines.emplace_back(text); });
    auto api = LoadLibraryApi<MathApi>(
        soname, [&](SharedLibrary& library, MathApi& a) { library.Find(a.cos, symbol); }, "TEST",
        "going on without it");
    // The sink holds a reference to the caller's vector, so it must be removed before that vector
    // goes out of scope.
    log::SetSink(nullptr);
    return api;
}

TEST(SharedLibrary, FillsTheTableFromTheLibraryOpened) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build opens no libraries";
#endif
    std::vector<std::string> lines;
    auto api = LoadMath("libm.so.6", "cos", lines);
    ASSERT_NE(api, nullptr);
    // Exact comparison works as cos(0) is exactly 1; sin, say, would give 0.
    EXPECT_EQ(api->cos(0.0), 1.0);
    EXPECT_TRUE(lines.empty());
}

TEST(SharedLibrary, AMissingLibraryOrFunctionGivesNoTableAndOneLine) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build opens no libraries";
#endif
    struct Case {
        const char* soname;
        const char* symbol;
        const char* named;  // what the line must name
    };
    // The first case fails at opening the library, the second at finding the function in one that
    // opens.
    for (const Case& c :
         {Case{"libdd-no-such-library.so.0", "cos", "libdd-no-such-library.so.0"},
          Case{"libm.so.6", "dd_no_such_function", "no function dd_no_such_function"}}) {
        std::vector<std::string> lines;
        EXPECT_EQ(LoadMath(c.soname, c.symbol, lines), nullptr) << c.soname;
        // Stops here on a wrong count, since lines[0] is read below.
        ASSERT_EQ(lines.size(), 1u) << c.soname;
        EXPECT_NE(lines[0].find(std::string("TEST: cannot load ") + c.soname), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("; going on without it"), std::string::npos) << lines[0];
    }
}

}  // namespace
}  // namespace dd
