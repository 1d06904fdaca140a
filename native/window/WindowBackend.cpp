/*
 * Chooses the backend that windows, popup menus and file choosers come from, and holds the file
 * name rules of a chooser. An installed replacement goes before GTK, and GTK before the headless
 * fallback. For a save, FinishSaveName gets an extension from ExtensionToAppend, has
 * WithDefaultExtension add it, then looks on disk and may ask the user. Filter matching is
 * separate: it splits the pattern list at ';' and gives the pieces to a wildcard matcher.
 */
#include "native/window/WindowBackend.h"

#include "native/ui/Gtk.h"
#include "native/window/GtkBackend.h"
#include "native/window/HeadlessBackend.h"

#include <sys/stat.h>

#include <atomic>
#include <cctype>

namespace native {

namespace {

std::atomic<WindowBackend*> g_replacement{nullptr};

bool MatchesPattern(const char* name, const char* pattern)
{
    // Iterative wildcard match with one backtracking point for the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            // On a mismatch the last '*' swallows one more character and the rest of the pattern
            // starts over. With "*.wav" and "a.b.wav", the first dot matches but 'b' is not 'w',
            // so the star grows until it covers "a.b" and ".wav" fits the end.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

}  // namespace

WindowBackend& GetWindowBackend()
{
    // Read anew on each call, so a replacement takes effect at once; a reference obtained earlier
    // still names the old backend.
    if (WindowBackend* replacement = g_replacement.load()) return *replacement;
    if (EnsureGtk()) return GetGtkBackend();
    static HeadlessBackend headless;
    return headless;
}

WindowBackend* SetWindowBackend(WindowBackend* backend)
{
    // The pointer is not owned. ScopedWindowBackend puts the returned value back, so nested scopes
    // must end in reverse order.
    return g_replacement.exchange(backend);
}

bool FileNameMatchesPatterns(const std::string& name, const std::string& patterns)
{
    size_t start = 0;
    // At start == size the last piece is empty and skipped; the next start lies past the end and
    // stops the loop. An empty list thus matches nothing.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string pattern = patterns.substr(start, end - start);
        while (!pattern.empty() && pattern.front() == ' ') pattern.erase(pattern.begin());
        while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
        if (!pattern.empty()) {
            if (pattern == "*.*" || pattern == "*") return true;
            if (MatchesPattern(name.c_str(), pattern.c_str())) return true;
        }
        start = end + 1;
    }
    return false;
}

std::string ExtensionToAppend(const FileChooserRequest& request, int filterIndex)
{
    if (request.defaultExtension.empty()) return {};
    const bool defaultIsWildcard = request.defaultExtension.find_first_of("*?") != std::string::npos;
    // The index is 1-based; zero, a negative number or one past the last filter falls through to
    // the default extension.
    if (filterIndex >= 1 && static_cast<size_t>(filterIndex) <= request.filters.size()) {
        const std::string& patterns = request.filters[static_cast<size_t>(filterIndex) - 1].patterns;
        const std::string first = patterns.substr(0, patterns.find(';'));
        // "*.wav" names an extension; "*.*" and "*" do not.
        if (first.size() > 2 && first[0] == '*' && first[1] == '.' && first.find_first_of("*?", 2) == std::string::npos) {
            return first.substr(2);
        }
    }
    // A wildcard ("*.*") names no extension to append.
    return defaultIsWildcard ? std::string() : request.defaultExtension;
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty()) return path;
    // Only the last component counts: "/a.b/song" still gets an extension, while a path ending in
    // '/' comes back unchanged.
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + extension;
}

std::optional<std::string> FinishSaveName(const FileChooserRequest& request, const std::string& typed, int filterIndex,
                                          NativeWindow owner)
{
    const std::string path = WithDefaultExtension(typed, ExtensionToAppend(request, filterIndex));
    struct stat info {};
    // The test uses the completed name, so typing "song" with "wav" asks about "song.wav". When
    // stat fails, the path is returned without a question.
    if (!request.confirmOverwrite || ::stat(path.c_str(), &info) != 0) return path;
    MessageBoxRequest question;
    question.caption = request.title;
    const size_t slash = path.rfind('/');
    question.text = "\"" + (slash == std::string::npos ? path : path.substr(slash + 1)) +
                    "\" already exists.\nDo you want to replace it?";
    question.buttons = MessageButtons::kYesNo;
    question.icon = MessageIcon::kWarning;
    question.owner = owner;
    // Any answer other than Yes counts as declining.
    if (GetMessageBoxBackend().Show(question) == MessageAnswer::kYes) return path;
    return std::nullopt;
}

}  // namespace native
