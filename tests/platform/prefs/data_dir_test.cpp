// Choosing the data directory from the flag and the environment.
#include "platform/prefs/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace dd::test {
namespace {

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
public:
    // Only the pointer to the name is kept and the destructor uses it again, so the name must
    // outlive the object; the string literals passed below do.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before the variable changes, because setenv and
        // unsetenv may invalidate the pointer getenv returned. A variable that was not set leaves
        // old_ empty, so the destructor unsets it again.
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirTest, FlagThenXdgThenHome) {
    struct Case {
        std::optional<std::string> flag, xdg, home;
        std::string expected;
    };
    // A relative flag is used as it stands, while a relative XDG_DATA_HOME is passed over and HOME
    // decides.
    const Case cases[] = {
        {"/games/dd", "/xdg", "/home/p", "/games/dd"},
        {"relative/dir", "/xdg", "/home/p", "relative/dir"},
        {std::nullopt, "/xdg", "/home/p", "/xdg/digdrop"},
        {"", "/xdg", "/home/p", "/xdg/digdrop"},  // an empty flag value is no flag
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/digdrop"},
        {std::nullopt, "", "/home/p", "/home/p/.local/share/digdrop"},
        {std::nullopt, "not/absolute", "/home/p", "/home/p/.local/share/digdrop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both objects end with each pass of the loop, so no row sees the variables of the row
        // before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(ResolveDataDir(c.flag), std::filesystem::path(c.expected));
    }
}

TEST(DataDirTest, WithoutHomeTheUserDatabaseAnswers) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no user database under node";
#endif
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    // The home directory now depends on the machine, so only the path's form can be checked.
    std::filesystem::path dir = ResolveDataDir(std::nullopt);
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_TRUE(dir.string().ends_with("/.local/share/digdrop")) << dir;
}

}  // namespace
}  // namespace dd::test
