#include "app/application/Q4470Application.h"
#include "native/instance/SingleInstance.h"
#include "support/TempDir.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>

namespace {

TEST(ApplicationPlacement, WindowIsKeptInsideTheWorkArea)
{
    struct Case {
        CVokRect area;
        int32_t x, y;
        int32_t expectedX, expectedY;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1024, 738}, 500, 300, 324, 212},
        {{0, 0, 1024, 738}, -20, 5, 0, 5},
        {{0, 0, 1024, 738}, 50, 50, 50, 50},
        {{0, 0, 1024, 738}, INT_MAX, INT_MAX, 324, 212},  // no overflow in x + 700
        {{0, 0, 1024, 738}, INT_MIN, INT_MIN, 0, 0},
        {{0, 0, 600, 400}, 10, 10, 0, 0},                  // smaller than the window
        {{0, 27, 1280, 1024}, 100, 0, 100, 27},            // a panel above the work area
        {{1280, 0, 2560, 1024}, 0, 0, 1280, 0},            // the work area of a second screen
    };
    for (const Case& c : cases) {
        int32_t x = c.x;
        int32_t y = c.y;
        CQ4470Application::ClampWindowPosition(c.area, x, y);
        EXPECT_EQ(x, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.expectedY) << c.x << "," << c.y;
    }
}

class ApplicationHandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.Path().empty());
        folder = dir.File("run");
        ASSERT_TRUE(native::instance::MakePrivateFolder(folder));
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(dir.Path() / "work");
        std::filesystem::current_path(dir.Path() / "work");
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    bool RunUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            g_main_context_iteration(nullptr, FALSE);
            g_usleep(1000);
        }
        return done();
    }

    TempDir dir;
    std::string folder;
    std::filesystem::path previous;
};

TEST_F(ApplicationHandOver, SecondStartSendsItsFirstPathMadeAbsolute)
{
    native::instance::SingleInstance running(folder);
    ASSERT_EQ(running.Start(), native::instance::SingleInstance::Role::kPrimary);
    std::vector<std::string> received;
    running.Listen([&](const std::string& path) { received.push_back(path); });

    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const std::string work = std::filesystem::current_path().string();
    const std::vector<Case> cases = {
        {{"zt5-editor", "-x", "rel/a.t5a", "b.t5a"}, work + "/rel/a.t5a"},
        {{"zt5-editor"}, ""},
        {{"zt5-editor", "-x"}, ""},
        {{"zt5-editor", "/abs/c.t5a"}, "/abs/c.t5a"},
        {{"zt5-editor", std::string(5000, 'n')}, ""},  // too long: the editor only comes forward
    };
    for (const Case& c : cases) {
        CQ4470Application second;
        second.SetCommandLine(c.arguments);
        EXPECT_TRUE(second.HandOverToRunningEditor(folder));
        const size_t before = received.size();
        ASSERT_TRUE(RunUntil([&] { return received.size() == before + 1; }));
        EXPECT_EQ(received.back(), c.expected);
    }
}

TEST_F(ApplicationHandOver, FirstStartBecomesTheRunningEditor)
{
    CQ4470Application first;
    first.SetCommandLine(std::vector<std::string>{"zt5-editor", "a.t5a"});
    EXPECT_FALSE(first.HandOverToRunningEditor(folder));
    native::instance::SingleInstance later(folder);
    EXPECT_EQ(later.Start(), native::instance::SingleInstance::Role::kSecondary);
}

}  // namespace
