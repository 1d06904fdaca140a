// The layers' shape as their sources show it: the window messages live above native/, and no two
// folders of one layer include each other, however indirectly.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path SourceRoot()
{
    if (const char* root = std::getenv("ZT5_SOURCE_DIR"); root != nullptr && root[0] != '\0') return root;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Every source and header below the folder, as paths relative to the root.
std::vector<fs::path> SourcesBelow(const fs::path& root, const std::string& folder)
{
    std::vector<fs::path> sources;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
            sources.push_back(fs::relative(entry.path(), root));
        }
    }
    return sources;
}

// "platform/window/VokWindow.h" belongs to "platform/window"; "platform/VokRect.h" to "platform".
std::string FolderOf(const std::string& path)
{
    const size_t first = path.find('/');
    const size_t second = path.find('/', first + 1);
    return second == std::string::npos ? path.substr(0, first) : path.substr(0, second);
}

TEST(FolderStructure, NativeSpeaksNoWindowMessages)
{
    const fs::path root = SourceRoot();
    const std::regex win32(R"(lParam|wParam|WM_|0x020[0-9A])");
    std::string mentions;
    for (const fs::path& source : SourcesBelow(root, "native")) {
        std::ifstream in(root / source);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (std::regex_search(line, win32)) mentions += source.string() + ":" + std::to_string(number) + "\n";
        }
    }
    EXPECT_EQ(mentions, "");
}

// Which folder of the layer includes which, with one include line that shows it.
std::map<std::string, std::map<std::string, std::string>> IncludesBetweenFolders(const fs::path& root,
                                                                              const std::string& layer)
{
    const std::regex include("^\\s*#\\s*include\\s+\"(" + layer + "/[^\"]+)\"");
    std::map<std::string, std::map<std::string, std::string>> edges;
    for (const fs::path& source : SourcesBelow(root, layer)) {
        std::ifstream in(root / source);
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, include)) continue;
            const std::string from = FolderOf(source.string());
            const std::string to = FolderOf(match[1].str());
            if (from != to) edges[from].emplace(to, source.string() + " includes " + match[1].str());
        }
    }
    return edges;
}

TEST(FolderStructure, NoTwoFoldersOfALayerIncludeEachOther)
{
    const fs::path root = SourceRoot();
    for (const char* layer : {"native", "platform", "framework", "device", "controls", "app"}) {
        SCOPED_TRACE(layer);
        auto edges = IncludesBetweenFolders(root, layer);
        ASSERT_FALSE(edges.empty());
        // What each folder reaches through its includes.
        std::map<std::string, std::set<std::string>> reaches;
        for (const auto& [from, targets] : edges) {
            std::vector<std::string> pending{from};
            while (!pending.empty()) {
                const std::string folder = pending.back();
                pending.pop_back();
                for (const auto& [to, why] : edges[folder]) {
                    if (reaches[from].insert(to).second) pending.push_back(to);
                }
            }
        }
        for (const auto& [from, targets] : edges) {
            for (const auto& [to, why] : targets) {
                EXPECT_FALSE(reaches[to].contains(from)) << why << ", and " << to << " leads back to " << from;
            }
        }
    }
}

}  // namespace
