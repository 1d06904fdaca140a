/*
 * Runs the skin generator as a separate process and checks what it leaves on disk. GeneratorPath
 * finds the program, RunProgram starts it and gives its exit status, and FilesBelow and ReadAll
 * list and load the results. Two runs into separate temporary folders must give equal files, and
 * unusable arguments must give a non-zero status. When the generator was not built, the tests are
 * skipped instead of failed.
 */
#include "support/TempDir.h"
#include "tools/skingen/SkinGeometry.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The generator is built beside the tests: <build>/tools/skingen/zt5_skingen.
std::filesystem::path GeneratorPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // Dropping the file name and then its folder leads to the build root: build/tests/run gives
    // build. An unreadable link gives an empty path, which the tests take as not built.
    return self.parent_path().parent_path() / "tools" / "skingen" / "zt5_skingen";
}

int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::string programText = program.string();
    argv.push_back(programText.data());
    // posix_spawn wants mutable strings, so the arguments are copied. The copies are complete
    // before a pointer is taken, because growing the vector later would leave argv dangling.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, programText.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // -1 stands for a failed spawn or a child ended by a signal; it cannot clash with an exit
    // status, which is 0 to 255.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::vector<char> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> FilesBelow(const std::filesystem::path& root)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), root).string());
    }
    return files;
}

TEST(SkinGenerator, SameInputsGiveTheSameBytes)
{
    const std::filesystem::path generator = GeneratorPath();
    if (generator.empty() || !std::filesystem::exists(generator)) GTEST_SKIP() << "zt5_skingen is not built";
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    TempDir first;
    TempDir second;
    ASSERT_FALSE(first.Path().empty());
    ASSERT_FALSE(second.Path().empty());
    ASSERT_EQ(RunProgram(generator, {first.Path().string()}), 0);
    ASSERT_EQ(RunProgram(generator, {second.Path().string()}), 0);

    std::set<std::string> expected;
    for (const skin::ImageGeometry& image : skin::kImages) expected.insert(std::string("PNG/") + image.name + ".png");
    for (int size : skin::kIconSizes) expected.insert("ICON/Icon124_" + std::to_string(size) + ".png");
    EXPECT_EQ(FilesBelow(first.Path()), expected);
    // A file missing from the second folder reads as empty and so differs from a non-empty one.
    for (const std::string& file : FilesBelow(first.Path())) {
        EXPECT_EQ(ReadAll(first.Path() / file), ReadAll(second.Path() / file)) << file;
    }
}

TEST(SkinGenerator, RefusesAMissingFontFolder)
{
    const std::filesystem::path generator = GeneratorPath();
    if (generator.empty() || !std::filesystem::exists(generator)) GTEST_SKIP() << "zt5_skingen is not built";
    TempDir output;
    ASSERT_FALSE(output.Path().empty());
    // This font folder is a path inside a fresh temporary folder that nothing has created.
    EXPECT_NE(RunProgram(generator, {output.Path().string(), "--fonts", (output.Path() / "none").string()}), 0);
    EXPECT_NE(RunProgram(generator, {}), 0);
}

}  // namespace
