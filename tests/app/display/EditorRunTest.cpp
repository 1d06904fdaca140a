// The editor binary end to end on the test run's X server: a Receive All from the simulated
// unit through the menu, a save through the file chooser, Exit; and a second start handing its
// file to the first. Keys go through XTEST (xdotool) after the window has the focus, a menu
// item's key after its menu is on the screen.

#include "device/data/Q4470AllData.h"
#include "device/fileio/Q4470DataFileIO.h"
#include "device/transfer/TransferFixture.h"
#include "support/SimUnitProcess.h"
#include "support/TempDir.h"
#include "support/media/AudioEncoder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string BuildFolder()
{
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/')) + "/..";
}

std::string EditorPath()
{
    return BuildFolder() + "/app/zt5-editor";
}

// Runs a command and gives its standard output.
std::string Shell(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        ::pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    return output;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The ids of the visible windows whose name matches the pattern (a regular expression).
std::vector<std::string> Windows(const std::string& pattern)
{
    std::istringstream lines(Shell("xdotool search --onlyvisible --name " + Quoted(pattern)));
    std::vector<std::string> ids;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) ids.push_back(line);
    }
    return ids;
}

std::string WaitForWindow(const std::string& pattern, int seconds = 30)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < limit) {
        const std::vector<std::string> ids = Windows(pattern);
        if (!ids.empty()) return ids.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

void Keys(const std::string& window, const std::string& keys)
{
    Shell("xdotool windowfocus --sync " + window);
    Shell("xdotool key --delay 60 " + keys);
}

// The editor's popup windows (menus) are named after the program.
constexpr const char* kPopupPattern = "^zt5-editor$";

bool WaitUntilGone(const std::string& pattern, int seconds = 30)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!Windows(pattern).empty()) {
        if (std::chrono::steady_clock::now() >= limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Opens a menu of the menu bar by its Alt mnemonic and picks an item by its mnemonic once the
// menu is on the screen: a key that comes before the menu has opened would be lost.
bool PickMenuItem(const std::string& window, const std::string& menuKey, const std::string& itemKey)
{
    if (!WaitUntilGone(kPopupPattern)) return false;
    Keys(window, menuKey);
    if (WaitForWindow(kPopupPattern).empty()) return false;
    Shell("xdotool key " + itemKey);
    return true;
}

// One editor process with its own configuration, runtime folder and MIDI sockets.
class EditorProcess {
public:
    EditorProcess(const TempDir& home, const std::string& midiSockets, const std::vector<std::string>& arguments,
                  const std::string& workingFolder = std::string(), const std::string& program = EditorPath())
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (text.rfind("XDG_CONFIG_HOME=", 0) == 0 || text.rfind("XDG_DATA_HOME=", 0) == 0 ||
                text.rfind("XDG_RUNTIME_DIR=", 0) == 0 ||
                text.rfind("ZT5_MIDI_SOCKETS=", 0) == 0) {
                continue;
            }
            environment.push_back(text);
        }
        environment.push_back("XDG_CONFIG_HOME=" + home.File("config"));
        environment.push_back("XDG_DATA_HOME=" + home.File("data"));
        environment.push_back("XDG_RUNTIME_DIR=" + home.File("runtime"));
        environment.push_back("ZT5_MIDI_SOCKETS=" + midiSockets);
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());

        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<char*> env;
        for (std::string& e : environment) env.push_back(e.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~EditorProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // The exit code, or -1 when it did not end in time (or was killed).
    int Wait(int seconds = 20)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_pid > 0 && std::chrono::steady_clock::now() < limit) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files a running process has mapped: its executable and shared objects.
std::string MappedFiles(pid_t pid)
{
    return ReadAll("/proc/" + std::to_string(pid) + "/maps");
}

bool MapsDecoder(pid_t pid)
{
    const std::string maps = MappedFiles(pid);
    return maps.find("zt5_compressed_audio.so") != std::string::npos || maps.find("libavcodec") != std::string::npos;
}

// The visible windows of one process.
size_t WindowCount(pid_t pid)
{
    std::istringstream lines(Shell("xdotool search --onlyvisible --pid " + std::to_string(pid)));
    size_t count = 0;
    for (std::string line; std::getline(lines, line);) count += line.empty() ? 0 : 1;
    return count;
}

std::string WriteMp3(const std::string& path)
{
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(0.5 * std::sin(0.0576 * static_cast<double>(i)));
    return mediatest::EncodeAudioFile(path, mediatest::EncodedFormat::kMp3, 48000, {tone}) ? path : std::string();
}

// 16-bit stereo at 48 kHz, a tenth of a second of a ramp.
std::string WriteWave(const std::string& path)
{
    const auto little = [](uint32_t value, int size) {
        std::string bytes;
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
        return bytes;
    };
    constexpr uint32_t kFrames = 4800;
    std::string data;
    for (uint32_t i = 0; i < kFrames * 2; ++i) data += little(i * 3, 2);
    std::ofstream(path, std::ios::binary) << "RIFF" << little(36 + kFrames * 4, 4) << "WAVEfmt " << little(16, 4)
                                          << little(1, 2) << little(2, 2) << little(48000, 4) << little(192000, 4)
                                          << little(4, 2) << little(16, 2) << "data" << little(kFrames * 4, 4) << data;
    return path;
}

class EditorRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs the X server of the test run";
        if (::access(EditorPath().c_str(), X_OK) != 0) GTEST_SKIP() << "the editor was not built";
        if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "needs xdotool";
        std::filesystem::create_directories(home.Path() / "config");
        std::filesystem::create_directories(home.Path() / "runtime");
        ::chmod(home.File("runtime").c_str(), 0700);
    }

    TempDir home;
};

TEST_F(EditorRun, ReceivesAllDataSavesItAndExits)
{
    if (std::getenv("ZT5_SIMUNIT") == nullptr) {
        ::setenv("ZT5_SIMUNIT", (BuildFolder() + "/tools/simunit/zt5-simunit").c_str(), 1);
    }
    if (::access(miditest::SimUnitProcess::ProgramPath().c_str(), X_OK) != 0) GTEST_SKIP() << "no simulated unit";
    miditest::SimUnitProcess sim({"--frames", "2000"});
    ASSERT_TRUE(sim.IsReady());

    EditorProcess editor(home, sim.socketPath, {});
    ASSERT_TRUE(editor.Started());
    const std::string window = WaitForWindow("^Untitled - ZT5\\+ Editor$");
    ASSERT_FALSE(window.empty()) << "the editor window did not appear";

    ASSERT_TRUE(PickMenuItem(window, "alt+m", "r"));  // MIDI, Receive All Data
    ASSERT_FALSE(WaitForWindow("^Untitled \\* - ZT5\\+ Editor$", 60).empty()) << "Receive All did not finish";

    ASSERT_TRUE(PickMenuItem(window, "alt+f", "a"));  // File, Save As...
    const std::string chooser = WaitForWindow("^Save ZT5\\+ All Data File$");
    ASSERT_FALSE(chooser.empty()) << "no save dialog";
    const std::string saved = home.File("received.t5a");
    Shell("xdotool windowfocus --sync " + chooser);
    Shell("xdotool key --delay 40 ctrl+a");
    Shell("xdotool type --delay 20 " + Quoted(saved));
    Shell("xdotool key Return");
    ASSERT_FALSE(WaitForWindow("^received\\.t5a - ZT5\\+ Editor$").empty()) << "the save did not finish";

    ASSERT_TRUE(PickMenuItem(window, "alt+f", "x"));  // File, Exit
    EXPECT_EQ(editor.Wait(), 0);

    sim.Stop();
    CQ4470AllData loaded;
    CQ4470AllDataIO io;
    ASSERT_EQ(io.OpenPath(&loaded, saved.c_str()), CYmFileIO::kDone);
    EXPECT_EQ(transfertest::Differences(loaded, sim.ReadMemory()), "");
}

TEST_F(EditorRun, SecondStartHandsItsFileToTheFirst)
{
    const std::string work = home.File("work");
    std::filesystem::create_directories(home.Path() / "work" / "rel");
    {
        CQ4470AllData data;
        CVokFile file;
        ASSERT_TRUE(file.Open((work + "/rel/a.t5a").c_str(), CVokFile::kWrite | CVokFile::kBinary));
        ASSERT_TRUE(data.SaveFile(&file));
    }
    EditorProcess first(home, home.File("nosocket"), {});
    const std::string window = WaitForWindow("^Untitled - ZT5\\+ Editor$");
    ASSERT_FALSE(window.empty());
    const std::string preferences = home.File("config") + "/Tolv/ZT5+ Editor/preferences.conf";
    const std::string before = ReadAll(preferences);

    EditorProcess second(home, home.File("nosocket"), {"-x", "rel/a.t5a"}, work);
    EXPECT_EQ(second.Wait(), 0);
    ASSERT_FALSE(WaitForWindow("^a\\.t5a - ZT5\\+ Editor$").empty()) << "the file was not handed over";
    EXPECT_EQ(Windows("ZT5\\+ Editor$").size(), 1u);  // the second start made no window
    EXPECT_EQ(ReadAll(preferences), before);
    EXPECT_EQ(Shell("xdotool getwindowfocus"), window);

    ASSERT_TRUE(PickMenuItem(window, "alt+h", "a"));
    ASSERT_FALSE(WaitForWindow("^About ZT5\\+ Editor$").empty());
    ASSERT_TRUE(PickMenuItem(window, "alt+h", "a"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Windows("^About ZT5\\+ Editor$").size(), 1u);

    ASSERT_TRUE(PickMenuItem(window, "alt+f", "x"));
    EXPECT_EQ(first.Wait(), 0);
}

// The decoder module and FFmpeg come in with the first file that needs them, not at start-up.
TEST_F(EditorRun, OpensTheDecoderModuleWhenAFileFirstNeedsIt)
{
    if (!std::filesystem::exists(BuildFolder() + "/lib/zt5_compressed_audio.so")) GTEST_SKIP() << "built without the decoder module";
    const std::string mp3 = WriteMp3(home.File("tune.mp3"));
    ASSERT_FALSE(mp3.empty()) << "no MP3 encoder";
    const std::string wave = WriteWave(home.File("take.wav"));
    EditorProcess first(home, home.File("nosocket"), {});
    ASSERT_FALSE(WaitForWindow("^Untitled - ZT5\\+ Editor$").empty());
    EXPECT_FALSE(MapsDecoder(first.Pid())) << MappedFiles(first.Pid());

    // A WAVE file needs no decoder.
    EditorProcess wavePass(home, home.File("nosocket"), {wave});
    EXPECT_EQ(wavePass.Wait(), 0);
    ASSERT_FALSE(WaitForWindow("^Untitled \\* - ZT5\\+ Editor$").empty()) << "the WAVE file was not imported";
    EXPECT_FALSE(MapsDecoder(first.Pid())) << MappedFiles(first.Pid());

    // The MP3 brings the decoder in (the document is modified already, so the map tells).
    EditorProcess second(home, home.File("nosocket"), {mp3});
    EXPECT_EQ(second.Wait(), 0);
    bool mapped = false;
    for (int i = 0; i < 100 && !mapped; ++i) {
        mapped = MapsDecoder(first.Pid());
        if (!mapped) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(mapped);
}

// The editor copied to a tree of its own without lib/: it starts without a word and imports WAVE
// as ever. (An MP3 handed over then is a kind no front end takes: the host tests cover its
// message.)
TEST_F(EditorRun, WithoutTheDecoderModuleStartsAndImportsWave)
{
    const std::filesystem::path tree = home.Path() / "tree";
    std::filesystem::create_directories(tree / "app");
    const std::string copy = (tree / "app" / "zt5-editor").string();
    std::filesystem::copy_file(EditorPath(), copy);
    const std::string wave = WriteWave(home.File("take.wav"));

    EditorProcess first(home, home.File("nosocket"), {}, "", copy);
    const std::string window = WaitForWindow("^Untitled - ZT5\\+ Editor$");
    ASSERT_FALSE(window.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(WindowCount(first.Pid()), 1u) << "a message came up";

    EditorProcess second(home, home.File("nosocket"), {wave}, "", copy);
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_FALSE(WaitForWindow("^Untitled \\* - ZT5\\+ Editor$").empty()) << "the WAVE file was not imported";
    EXPECT_EQ(WindowCount(first.Pid()), 1u);
    EXPECT_FALSE(MapsDecoder(first.Pid()));
}

TEST(EditorStart, LinksNoFfmpegLibrary)
{
    if (::access(EditorPath().c_str(), X_OK) != 0) GTEST_SKIP() << "the editor was not built";
    const std::string libraries = Shell("ldd " + Quoted(EditorPath()));
    ASSERT_NE(libraries.find("libgtk-3"), std::string::npos) << libraries;
    for (const char* name : {"libavcodec", "libavformat", "libavutil", "libswresample", "zt5_compressed_audio"}) {
        EXPECT_EQ(libraries.find(name), std::string::npos) << name;
    }
}

TEST(EditorStart, WithoutADisplayItSaysSoAndEnds)
{
    if (::access(EditorPath().c_str(), X_OK) != 0) GTEST_SKIP() << "the editor was not built";
    TempDir home;
    std::filesystem::create_directories(home.Path() / "runtime");
    ::chmod(home.File("runtime").c_str(), 0700);
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=" + Quoted(home.File("config")) +
                                " XDG_RUNTIME_DIR=" + Quoted(home.File("runtime")) + " " + Quoted(EditorPath()) +
                                " 2>&1; echo \"exit=$?\"";
    const std::string output = Shell(command);
    EXPECT_NE(output.find("display"), std::string::npos) << output;
    EXPECT_NE(output.find("exit=1"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "config" / "Tolv"));  // no preference written
}

}  // namespace
