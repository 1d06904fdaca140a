#include "device/fileio/YmSafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The target a save replaces: the file a symbolic link points to, so the link stays a link.
std::string ResolveTarget(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            std::string target = resolved;
            std::free(resolved);
            return target;
        }
    }
    return path;
}

// The mode a new file gets: the old file's, else what the process's mask allows.
mode_t ModeFor(const std::string& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Removes the temporary file unless the save completed.
struct TemporaryFile {
    std::string path;
    bool keep = false;
    ~TemporaryFile()
    {
        if (!keep && !path.empty()) ::unlink(path.c_str());
    }
};

}  // namespace

CYmSafeSave::Outcome CYmSafeSave::Save(const std::string& path, uint32_t mode, const std::function<bool(CVokFile&)>& writer)
{
    if (path.empty() || path.back() == '/') return Outcome::kCannotCreate;
    const std::string target = ResolveTarget(path);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = folder + "/." + name + ".saving-XXXXXX";
    if (pattern.size() >= PATH_MAX) return Outcome::kCannotCreate;
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) return Outcome::kCannotCreate;
    TemporaryFile temporary{buffer.data()};
    ::fchmod(fd, ModeFor(target));
    ::close(fd);

    std::unique_ptr<CVokFile> file = m_factory ? m_factory() : std::make_unique<CVokFile>();
    if (file == nullptr || !file->Open(temporary.path.c_str(), (mode & ~CVokFile::kRead) | CVokFile::kWrite)) {
        return Outcome::kCannotCreate;
    }
    if (!writer(*file)) return Outcome::kWriterFailed;
    // The data must be on the disk before the rename makes it the file.
    const bool flushed = file->Flush();
    const bool closed = file->Close();
    if (!flushed || !closed) return Outcome::kWriteFailed;
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) return Outcome::kWriteFailed;
    temporary.keep = true;
    // The rename itself is made durable with the folder.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return Outcome::kSaved;
}
