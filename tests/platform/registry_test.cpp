#include "platform/registry.h"

#include "tests/platform/desktop.h"

namespace platform {
namespace {

TEST(Registry, KeysHaveValuesAndChildren) {
    Registry registry(scratch_folder());
    EXPECT_TRUE(registry.write("App/Windows/Main", "1 2 3 4"));
    EXPECT_TRUE(registry.has_key("App/Windows"));
    EXPECT_EQ(registry.read("App/Windows"), std::nullopt);
    EXPECT_TRUE(registry.write("App/Windows", ""));
    EXPECT_EQ(registry.read("App/Windows"), "");
    EXPECT_EQ(registry.read("app//WINDOWS/main"), "1 2 3 4");
    EXPECT_FALSE(registry.has_key("App/Other"));
}

TEST(Registry, NoPathLeavesTheStoreOrMeetsAnother) {
    Registry registry(scratch_folder() / "store");
    const std::string paths[] = {"..",  "../outside", "/outside",  ".",   ".value",
                                 "%2e", "a",          {"a\0b", 3}, "\xe9"};
    for (const std::string& path : paths) EXPECT_TRUE(registry.write(path, path));
    for (const std::string& path : paths) EXPECT_EQ(registry.read(path), path);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_folder()), {}), 1);
}

}  // namespace
}  // namespace platform
