/*
 * Starts the simulator program in a child process and waits until its socket appears, so that a
 * test can connect to it and afterwards check what it held in memory. The constructor does the
 * launching and waiting, and IsReady() tells whether that worked. Stop() ends the child with
 * SIGTERM and must come before ReadMemory(), which parses the file the child was told to write.
 */
#pragma once

#include "support/TempDir.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace miditest {

// The simulated unit's memory as it writes it on exit.
struct SimMemoryImage {
    std::vector<uint8_t> global;
    std::vector<std::vector<uint8_t>> programs;
    std::vector<std::vector<uint8_t>> headers;
    std::vector<std::vector<uint8_t>> pcm;
    bool valid = false;
};

// Runs zt5-simunit as a child process on a socket in a fresh folder; stops it when it goes.
class SimUnitProcess {
public:
    static std::string ProgramPath()
    {
        // The environment variable wins over the path compiled in.
        if (const char* path = std::getenv("ZT5_SIMUNIT")) return path;
#ifdef ZT5_SIMUNIT_PATH
        return ZT5_SIMUNIT_PATH;
#else
        return {};
#endif
    }

    explicit SimUnitProcess(std::vector<std::string> options)
    {
        socketPath = folder.File("zt5sim");
        memoryPath = folder.File("memory.bin");
        std::vector<std::string> args{ProgramPath(), "--socket", socketPath, "--memory-out", memoryPath};
        args.insert(args.end(), options.begin(), options.end());
        // argv holds pointers into args, so args must not change or go before posix_spawn has
        // returned.
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
            return;
        }
        // Polls up to 1000 times with 10 ms pauses, about ten seconds. If that runs out, m_pid
        // stays set, so the destructor still kills the child.
        for (int i = 0; i < 1000; ++i) {
            struct stat info{};
            if (::stat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
                m_ready = true;
                return;
            }
            int status = 0;
            // A child that has already exited is reaped here; clearing m_pid keeps Stop() and the
            // destructor from signalling a pid that may be in use again.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    SimUnitProcess(const SimUnitProcess&) = delete;
    SimUnitProcess& operator=(const SimUnitProcess&) = delete;
    ~SimUnitProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    bool IsReady() const { return m_ready; }

    // Ends the simulator (it writes its memory first); its exit status, or -1.
    int Stop()
    {
        if (m_pid <= 0) return -1;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        pid_t done = ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        // A child ended by a signal has no exit status and gives -1 too.
        return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    SimMemoryImage ReadMemory() const
    {
        SimMemoryImage image;
        std::ifstream in(memoryPath, std::ios::binary);
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = 8;
        auto take = [&](size_t n) {
            std::vector<uint8_t> part;
            if (at + n <= file.size()) part.assign(file.begin() + static_cast<ptrdiff_t>(at), file.begin() + static_cast<ptrdiff_t>(at + n));
            // The position moves on even when the file is too short, so a truncated file fails the
            // size check at the end.
            at += n;
            return part;
        };
        if (file.size() < 8 || std::string(file.begin(), file.begin() + 8) != "ZT5SIMEM") return image;
        image.global = take(256);
        for (int i = 0; i < 8; ++i) image.programs.push_back(take(702));
        for (int b = 0; b < 4; ++b) {
            image.headers.push_back(take(16));
            std::vector<uint8_t> size = take(4);
            if (size.size() != 4) return image;
            // The size is big-endian: bytes 00 00 01 02 give 258.
            size_t count = (size_t{size[0]} << 24) | (size_t{size[1]} << 16) | (size_t{size[2]} << 8) | size[3];
            image.pcm.push_back(take(count));
        }
        image.valid = at == file.size();
        return image;
    }

    TempDir folder;
    std::string socketPath;
    std::string memoryPath;

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

}  // namespace miditest
