/*
 * Checks how the program finds, opens and shares the module that decodes compressed audio, and
 * what callers get when it can't be used. A generated MP3 tone is the input; where no tone can be
 * written, the checks that need one are left out or fall back to a missing file. The count of
 * opens belongs to the whole process and other tests may have raised it, so tests compare it with
 * a value taken beforehand. Refused modules are built as objects of their own, which leaves the
 * shared one untouched.
 */
#include "native/media/AudioDecoder.h"
#include "native/media/CompressedAudioModule.h"

#include "support/TempDir.h"
#include "support/media/AudioEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

using native::CompressedAudioModule;
using native::DecodedAudio;
using native::DecodeStatus;

constexpr size_t kCapacity = 671744;

// Writes half a second of 440 Hz at half amplitude: 24000 samples at 48000 per second. An empty
// result means that the encoder could not write the file, so callers test for it before they rely
// on decoding.
std::string WriteTone(const TempDir& dir, const std::string& name)
{
    std::vector<float> tone(24000);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / 48000.0));
    }
    const std::string path = dir.File(name);
    return mediatest::EncodeAudioFile(path, mediatest::EncodedFormat::kMp3, 48000, {tone}) ? path : std::string();
}

// Without these the other tests of compressed audio would skip themselves quietly.
TEST(CompressedAudioModule, TheBuildsModuleLiesOneFolderUpFromTheExecutable)
{
    const std::string path = CompressedAudioModule::PathBesideExecutable();
    if (path.empty()) GTEST_SKIP() << "built without the decoder module (-DZT5_FFMPEG=OFF)";
    // build/tests/test_native_media finds build/lib/zt5_compressed_audio.so.
    EXPECT_TRUE(path.ends_with("/tests/../lib/zt5_compressed_audio.so")) << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const CompressedAudioModule& module = CompressedAudioModule::Shared();
    ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
    EXPECT_TRUE(module.LoadError().empty());
    EXPECT_TRUE(module.DecodersPresent()) << "FFmpeg lacks the MP3 or the AAC decoder";
}

TEST(CompressedAudioModule, ARefusedModuleLeavesCompressedAudioUnavailable)
{
    TempDir dir;
    std::ofstream(dir.File("text.so")) << "not a library\n";
    const std::string mp3 = WriteTone(dir, "tone.mp3");
    struct Case {
        const char* name;
        std::string path;
        bool opens;  // whether dlopen is called at all
    };
    // The empty path is the one case that must not reach dlopen. The others each count as one
    // open, although the open itself or a later check refuses the module.
    const Case cases[] = {
        {"no module in this build", "", false},
        {"missing", dir.File("none.so"), true},
        {"not a library", dir.File("text.so"), true},
        {"a later version of the interface", ZT5_STAND_IN_LATER_VERSION_PATH, true},
        {"no entry point", ZT5_STAND_IN_NO_ENTRY_PATH, true},
    };
    for (const Case& c : cases) {
        const int before = CompressedAudioModule::OpenCount();
        const CompressedAudioModule module(c.path);
        EXPECT_EQ(CompressedAudioModule::OpenCount() - before, c.opens ? 1 : 0) << c.name;
        EXPECT_FALSE(module.IsLoaded()) << c.name;
        EXPECT_FALSE(module.DecodersPresent()) << c.name;
        EXPECT_FALSE(module.LoadError().empty()) << c.name;
        DecodedAudio audio;
        // Fill the result with stale values first, so the checks below show that a refused decode
        // clears it and doesn't merely leave it alone.
        audio.channels = 2;
        audio.frames = 7;
        audio.channelData[0].assign(7, 1.0f);
        EXPECT_EQ(module.Decode(mp3.empty() ? dir.File("none.mp3") : mp3, kCapacity, audio), DecodeStatus::kUnavailable)
            << c.name;
        EXPECT_EQ(audio.channels, 0) << c.name;
        EXPECT_EQ(audio.frames, 0u) << c.name;
        EXPECT_TRUE(audio.channelData[0].empty()) << c.name;
    }
}

// The loader is asked from the UI thread; it is safe from any thread all the same, and however
// many ask, the process opens the module once.
TEST(CompressedAudioModule, IsOpenedOnceWhicheverThreadsAsk)
{
    TempDir dir;
    const std::string mp3 = WriteTone(dir, "tone.mp3");
    const int before = CompressedAudioModule::OpenCount();
    std::vector<const CompressedAudioModule*> seen(8, nullptr);
    std::vector<int> decoded(8, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t) {
        // t is captured by value because the loop goes on changing it while the threads run. Each
        // thread writes only its own elements of seen and decoded, so they need no lock.
        threads.emplace_back([&, t] {
            seen[t] = &CompressedAudioModule::Shared();
            if (!native::IsCompressedAudioAvailable() || mp3.empty()) return;
            DecodedAudio audio;
            // The tone has 24000 frames; the lower bound leaves room for a codec that changes the
            // length a little.
            if (native::DecodeAudioFile(mp3, kCapacity, audio) == DecodeStatus::kOk && audio.frames > 20000) ++decoded[t];
        });
    }
    for (std::thread& thread : threads) thread.join();
    const int opened = CompressedAudioModule::OpenCount();
    // The difference is 0 when an earlier test in this process has already opened the shared
    // module, and 1 when this test is the first to ask.
    EXPECT_LE(opened - before, 1);
    for (const CompressedAudioModule* module : seen) EXPECT_EQ(module, &CompressedAudioModule::Shared());
    if (CompressedAudioModule::Shared().DecodersPresent() && !mp3.empty()) {
        for (size_t t = 0; t < decoded.size(); ++t) EXPECT_EQ(decoded[t], 1) << "thread " << t;
    }
    native::IsCompressedAudioAvailable();
    EXPECT_EQ(CompressedAudioModule::OpenCount(), opened);
}

}  // namespace
