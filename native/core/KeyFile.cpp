/*
 * Keeps one group of string and integer settings in memory as a GLib key file and writes the whole
 * file out after each change. Open must succeed before reads and writes have any effect: it
 * creates the folder, then loads the file, starts an empty one, or moves an unparsable one aside
 * first. The held handle doubles as the open state, so a failed Open leaves it null. Getters read
 * memory only, while setters check the name and value, change memory and then save.
 */
#include "native/core/KeyFile.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>

namespace native {

namespace {

struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};
struct TextDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
using Text = std::unique_ptr<gchar, TextDeleter>;

constexpr int kMaxSetAsideNames = 100;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Succeeds when the folder already exists; the 0700 mode applies only to folders it has to create.
bool CreateFolderFor(const std::string& path)
{
    Text folder(g_path_get_dirname(path.c_str()));
    return g_mkdir_with_parents(folder.get(), 0700) == 0;
}

}  // namespace

void KeyFile::Deleter::operator()(GKeyFile* file) const
{
    g_key_file_free(file);
}

KeyFile::KeyFile() = default;
KeyFile::~KeyFile() = default;

bool KeyFile::IsValidName(std::string_view name)
{
    // Blanks at the ends are refused because the key file format trims them around names, so such
    // a name would not read back.
    if (name.empty() || IsBlank(name.front()) || IsBlank(name.back())) return false;
    if (name.find_first_of("=[]\r\n") != std::string_view::npos) return false;
    // GLib takes the name as a C string, so a NUL inside would cut it short.
    if (name.find('\0') != std::string_view::npos) return false;
    return g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr);
}

KeyFile::OpenResult KeyFile::Open(const std::string& path, const std::string& group)
{
    // Closed first, so every failure return below leaves nothing open from an earlier file.
    Close();
    m_setAside.clear();
    if (path.empty() || !IsValidName(group) || !CreateFolderFor(path)) return OpenResult::kFailed;
    m_path = path;
    m_group = group;

    GStatBuf status{};
    if (g_stat(path.c_str(), &status) != 0) {
        // Only a file that is truly absent may be created; any other error, such as a denied
        // folder, must not lead to a write.
        if (errno != ENOENT) return OpenResult::kFailed;
        return StartFresh(OpenResult::kCreated);
    }
    if (!S_ISREG(status.st_mode)) return OpenResult::kFailed;  // not ours to move

    Handle file(g_key_file_new());
    GError* rawError = nullptr;
    const gboolean loaded =
        g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_KEEP_COMMENTS, &rawError);
    // Takes ownership of the error, if there is one, so it is freed on each path out.
    std::unique_ptr<GError, ErrorDeleter> error(rawError);
    if (loaded) {
        if ((status.st_mode & 077) != 0) g_chmod(path.c_str(), 0600);  // private, as if written by us
        m_file = std::move(file);
        return OpenResult::kLoaded;
    }
    // The old file must be out of the way before StartFresh saves to the same path; if the rename
    // fails, it is left where it is.
    if (!SetAside()) return OpenResult::kFailed;
    return StartFresh(OpenResult::kStartedAfresh);
}

bool KeyFile::SetAside()
{
    // Tries ".bak", then ".bak.1" up to ".bak.99", and gives up when each name is taken.
    for (int attempt = 0; attempt < kMaxSetAsideNames; ++attempt) {
        std::string candidate = m_path + ".bak";
        if (attempt > 0) {
            candidate += '.';
            candidate += std::to_string(attempt);
        }
        GStatBuf status{};
        // Uses lstat so that a symbolic link with a missing target also counts as a taken name.
        if (g_lstat(candidate.c_str(), &status) == 0) continue;  // keep older copies too
        if (errno != ENOENT) return false;
        if (g_rename(m_path.c_str(), candidate.c_str()) != 0) return false;
        m_setAside = candidate;
        return true;
    }
    return false;
}

KeyFile::OpenResult KeyFile::StartFresh(OpenResult success)
{
    m_file.reset(g_key_file_new());
    // Saving at once proves the path is writable; if it is not, the handle is dropped so the
    // object does not look open.
    if (!Save()) {
        m_file.reset();
        return OpenResult::kFailed;
    }
    return success;
}

void KeyFile::Close()
{
    m_file.reset();
}

// Needs a non-null m_file, which the setters and StartFresh ensure before calling.
bool KeyFile::Save() const
{
    gsize length = 0;
    Text data(g_key_file_to_data(m_file.get(), &length, nullptr));
    if (!data) return false;
    GError* rawError = nullptr;
    // A temporary file in the same folder renamed over the old one: after a crash either the
    // old or the new contents are there, never a mixture.
    const gboolean saved = g_file_set_contents_full(m_path.c_str(), data.get(), static_cast<gssize>(length),
                                                    G_FILE_SET_CONTENTS_CONSISTENT, 0600, &rawError);
    std::unique_ptr<GError, ErrorDeleter> error(rawError);
    return saved != FALSE;
}

std::optional<std::string> KeyFile::GetString(std::string_view name) const
{
    if (!m_file || !IsValidName(name)) return std::nullopt;
    const std::string key(name);
    GError* rawError = nullptr;
    Text value(g_key_file_get_string(m_file.get(), m_group.c_str(), key.c_str(), &rawError));
    std::unique_ptr<GError, ErrorDeleter> error(rawError);
    // A null value covers both a missing key and text GLib cannot convert; the error is only
    // freed.
    if (!value) return std::nullopt;
    return std::string(value.get());
}

std::optional<int32_t> KeyFile::GetInt(std::string_view name) const
{
    if (!m_file || !IsValidName(name)) return std::nullopt;
    const std::string key(name);
    GError* rawError = nullptr;
    Text raw(g_key_file_get_value(m_file.get(), m_group.c_str(), key.c_str(), &rawError));
    std::unique_ptr<GError, ErrorDeleter> error(rawError);
    if (!raw) return std::nullopt;
    const std::string_view text(raw.get());
    // Parsed in 64 bits so that both 32-bit ranges fit before the check.
    int64_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" and an empty value give nothing.
    if (status != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < INT32_MIN || value > static_cast<int64_t>(UINT32_MAX)) return std::nullopt;
    // Keeps the bit pattern, so 4294967295 comes back as -1 and 2147483648 as the lowest int32_t.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool KeyFile::SetString(std::string_view name, std::string_view value)
{
    if (!m_file || !IsValidName(name)) return false;
    if (value.find('\0') != std::string_view::npos) return false;
    if (!g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr)) return false;
    const std::string key(name);
    // Copied because a string_view need not end in the NUL that GLib expects.
    const std::string text(value);
    g_key_file_set_string(m_file.get(), m_group.c_str(), key.c_str(), text.c_str());
    return Save();
}

bool KeyFile::SetInt(std::string_view name, int32_t value)
{
    if (!m_file || !IsValidName(name)) return false;
    // The longest value, "-2147483648", takes 11 characters; the last byte is held back for the
    // terminator.
    char digits[16] = {};
    const auto [end, status] = std::to_chars(digits, digits + sizeof digits - 1, value);
    if (status != std::errc()) return false;
    *end = '\0';
    const std::string key(name);
    g_key_file_set_value(m_file.get(), m_group.c_str(), key.c_str(), digits);
    return Save();
}

}  // namespace native
