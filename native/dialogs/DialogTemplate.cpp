/*
 * Turns the line-based text of a dialog template, passed in or loaded from an embedded resource,
 * into a DialogTemplate with both languages filled in. ParseDialogTemplate cuts the text into
 * lines; a LineParser yields the record word and its key=value pairs, and ParseDialog or ParseItem
 * applies those pairs to the result. The dialog record has to come before the items. Parsing stops
 * at the first error, whose reason travels back with the line number.
 */
#include "native/dialogs/DialogTemplate.h"

#include "native/Resources.h"

#include <charconv>
#include <set>
#include <utility>

namespace native {

const std::string& DialogItemTemplate::Text(UiLanguage language) const
{
    const std::string& chosen = text[DialogLanguageIndex(language)];
    return chosen.empty() ? text[0] : chosen;
}

const DialogRect& DialogItemTemplate::Rect(UiLanguage language) const
{
    // No fallback is needed here: ParseItem copies the English value into each Japanese field that
    // the text left out.
    return rect[DialogLanguageIndex(language)];
}

const std::string& DialogTemplate::Caption(UiLanguage language) const
{
    const std::string& chosen = caption[DialogLanguageIndex(language)];
    return chosen.empty() ? caption[0] : chosen;
}

const DialogItemTemplate* DialogTemplate::FindItem(int id) const
{
    // Items without an id carry -1 and there may be many of them, so a negative id matches none.
    if (id < 0) return nullptr;
    for (const DialogItemTemplate& item : items) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

namespace {

struct Pair {
    std::string key;
    std::string value;
};

// Walks one line from left to right with a single position that never moves back. It keeps only a
// view, so the line's text must outlive the parser.
class LineParser {
public:
    explicit LineParser(std::string_view line) : m_line(line) {}

    // The word ends before a blank or '=', and that character stays unread so that ReadPairs can
    // check for '=' itself.
    bool ReadWord(std::string& word)
    {
        SkipBlanks();
        const size_t start = m_position;
        while (m_position < m_line.size() && !IsBlank(m_line[m_position]) && m_line[m_position] != '=') ++m_position;
        word.assign(m_line.substr(start, m_position - start));
        return !word.empty();
    }

    // key=value pairs up to the end of the line.
    bool ReadPairs(std::vector<Pair>& pairs, std::string& error)
    {
        for (;;) {
            SkipBlanks();
            if (m_position >= m_line.size()) return true;
            Pair pair;
            // The '=' must follow the key directly: 'w = 5' fails because a blank stands where '='
            // is expected.
            if (!ReadWord(pair.key) || m_position >= m_line.size() || m_line[m_position] != '=') {
                error = "expected key=value";
                return false;
            }
            ++m_position;
            if (!ReadValue(pair.value, error)) return false;
            pairs.push_back(std::move(pair));
        }
    }

private:
    // '\r' counts as blank so that lines ending in CR LF parse like those ending in LF alone.
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
    void SkipBlanks()
    {
        while (m_position < m_line.size() && IsBlank(m_line[m_position])) ++m_position;
    }

    // A bare value runs to the next blank, so it may contain '=' and may be empty: 'text= id=3'
    // gives an empty text.
    bool ReadValue(std::string& value, std::string& error)
    {
        if (m_position < m_line.size() && m_line[m_position] == '"') return ReadQuoted(value, error);
        const size_t start = m_position;
        while (m_position < m_line.size() && !IsBlank(m_line[m_position])) ++m_position;
        value.assign(m_line.substr(start, m_position - start));
        return true;
    }

    bool ReadQuoted(std::string& value, std::string& error)
    {
        ++m_position;
        while (m_position < m_line.size()) {
            const char c = m_line[m_position++];
            if (c == '"') return true;
            if (c != '\\') {
                value.push_back(c);
                continue;
            }
            if (m_position >= m_line.size()) break;
            const char escaped = m_line[m_position++];
            if (escaped == 'n') {
                value.push_back('\n');
            } else if (escaped == '"' || escaped == '\\') {
                value.push_back(escaped);
            } else {
                error = "unknown escape";
                return false;
            }
        }
        error = "unterminated text";
        return false;
    }

    std::string_view m_line;
    size_t m_position = 0;
};

// The whole text must be a decimal number that fits an int: '12px' stops before the end and is
// refused, as are an empty text, a leading '+' and an overflow. The target may already be changed
// when false comes back.
bool ParseInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [pointer, code] = std::from_chars(text.data(), end, value);
    return code == std::errc() && pointer == end && !text.empty();
}

bool ParseKind(const std::string& text, DialogItemKind& kind)
{
    static const std::pair<const char*, DialogItemKind> kinds[] = {
        {"group", DialogItemKind::kGroupBox},   {"static", DialogItemKind::kStatic},
        {"combo", DialogItemKind::kComboList},  {"check", DialogItemKind::kCheckBox},
        {"button", DialogItemKind::kPushButton}, {"progress", DialogItemKind::kProgressBar},
    };
    for (const auto& [name, value] : kinds) {
        if (text == name) {
            kind = value;
            return true;
        }
    }
    return false;
}

bool ApplyFlags(const std::string& text, DialogItemTemplate& item)
{
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        // The last flag has no comma after it, so the end of the text stands in. For
        // 'hidden,disabled' the flags end at 6 and 15, and start then becomes 16, past the size of
        // 15, which ends the loop.
        if (comma == std::string::npos) comma = text.size();
        const std::string flag = text.substr(start, comma - start);
        if (flag == "hidden") {
            item.visible = false;
        } else if (flag == "disabled") {
            item.enabled = false;
        } else if (flag == "default") {
            item.isDefault = true;
        } else if (flag == "tabstop") {
            item.tabStop = true;
        } else if (flag == "vscroll") {
            item.verticalScroll = true;
        } else if (flag == "smooth") {
            item.smooth = true;
        } else if (!flag.empty()) {
            return false;
        }
        start = comma + 1;
    }
    return true;
}

// Splits "w.ja" into "w" and the Japanese index.
std::pair<std::string, int> SplitLanguage(const std::string& key)
{
    // The key must be longer than the suffix, so a bare '.ja' is not split and ends up as an
    // unknown key.
    if (key.size() > 3 && key.compare(key.size() - 3, 3, ".ja") == 0) return {key.substr(0, key.size() - 3), 1};
    return {key, 0};
}

// Records which Japanese fields were written, in the order x, y, w, h, because 0 is a legal value
// and cannot mark a missing one. English fields need no record: they keep their default of 0.
bool ApplyRectKey(const std::string& key, int language, int value, DialogItemTemplate& item, bool japaneseSet[4])
{
    static const char* const names[] = {"x", "y", "w", "h"};
    for (int field = 0; field < 4; ++field) {
        if (key != names[field]) continue;
        int* targets[] = {&item.rect[language].x, &item.rect[language].y, &item.rect[language].width,
                          &item.rect[language].height};
        *targets[field] = value;
        if (language == 1) japaneseSet[field] = true;
        return true;
    }
    return false;
}

// Pairs may come in any order, and a repeated key overwrites the earlier value. Only text and the
// rectangle keys have a '.ja' form; 'id.ja' falls through to the unknown-key error.
bool ParseItem(const std::vector<Pair>& pairs, DialogItemTemplate& item, std::string& error)
{
    bool hasKind = false;
    bool japaneseSet[4] = {false, false, false, false};
    for (const Pair& pair : pairs) {
        auto [key, language] = SplitLanguage(pair.key);
        int number = 0;
        if (key == "text") {
            item.text[language] = pair.value;
        } else if (language == 0 && key == "id") {
            if (!ParseInt(pair.value, item.id)) return (error = "bad id", false);
        } else if (language == 0 && key == "kind") {
            if (!ParseKind(pair.value, item.kind)) return (error = "unknown kind " + pair.value, false);
            hasKind = true;
        } else if (language == 0 && key == "flags") {
            if (!ApplyFlags(pair.value, item)) return (error = "unknown flag in " + pair.value, false);
        } else if (ParseInt(pair.value, number) && ApplyRectKey(key, language, number, item, japaneseSet)) {
            if (number < 0 && (key == "w" || key == "h")) return (error = "negative size", false);
        } else {
            error = "unknown or bad key " + pair.key;
            return false;
        }
    }
    if (!hasKind) return (error = "item without kind", false);
    const DialogRect& english = item.rect[0];
    DialogRect& japanese = item.rect[1];
    // Runs after all pairs are read, so 'x.ja=20 x=10' works as well as the other order. With
    // x=10, w=50 and only w.ja=70 given, the Japanese rectangle gets x 10 and width 70.
    if (!japaneseSet[0]) japanese.x = english.x;
    if (!japaneseSet[1]) japanese.y = english.y;
    if (!japaneseSet[2]) japanese.width = english.width;
    if (!japaneseSet[3]) japanese.height = english.height;
    return true;
}

bool ParseDialog(const std::vector<Pair>& pairs, DialogTemplate& dialog, std::string& error)
{
    for (const Pair& pair : pairs) {
        auto [key, language] = SplitLanguage(pair.key);
        if (key == "caption") {
            dialog.caption[language] = pair.value;
            continue;
        }
        if (language != 0) return (error = "unknown key " + pair.key, false);
        if (key == "name") {
            dialog.name = pair.value;
        } else if (key == "w") {
            if (!ParseInt(pair.value, dialog.width) || dialog.width <= 0) return (error = "bad width", false);
        } else if (key == "h") {
            if (!ParseInt(pair.value, dialog.height) || dialog.height <= 0) return (error = "bad height", false);
        } else if (key == "font") {
            if (!ParseInt(pair.value, dialog.fontPoints) || dialog.fontPoints <= 0) return (error = "bad font", false);
        } else if (key == "position") {
            if (pair.value != "screen" && pair.value != "parent") return (error = "bad position", false);
            dialog.centreOnScreen = pair.value == "screen";
        } else {
            return (error = "unknown key " + pair.key, false);
        }
    }
    if (dialog.width <= 0 || dialog.height <= 0) return (error = "dialog without size", false);
    return true;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error)
{
    DialogTemplate dialog;
    bool haveDialog = false;
    std::set<int> ids;
    std::string reason;
    int lineNumber = 0;
    // Captures lineNumber by reference, so each message names the line reached at that time. A
    // text without a dialog record fails with the number of its last line, or 0 when it is empty.
    auto fail = [&](const std::string& why) -> std::optional<DialogTemplate> {
        if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        LineParser parser(line);
        std::string record;
        // Comments are recognised before ReadPairs runs, so they may hold text that is not valid
        // key=value.
        if (!parser.ReadWord(record) || record[0] == ';') continue;
        std::vector<Pair> pairs;
        if (!parser.ReadPairs(pairs, reason)) return fail(reason);

        if (record == "dialog") {
            if (haveDialog) return fail("second dialog record");
            if (!ParseDialog(pairs, dialog, reason)) return fail(reason);
            haveDialog = true;
        } else if (record == "item") {
            if (!haveDialog) return fail("item before the dialog record");
            DialogItemTemplate item;
            if (!ParseItem(pairs, item, reason)) return fail(reason);
            // Ids of 0 and up must be unique because FindItem returns the first match; negative
            // ids may repeat.
            if (item.id >= 0 && !ids.insert(item.id).second) return fail("duplicate id " + std::to_string(item.id));
            dialog.items.push_back(std::move(item));
        } else {
            return fail("unknown record " + record);
        }
    }
    if (!haveDialog) return fail("no dialog record");
    return dialog;
}

std::optional<DialogTemplate> LoadDialogTemplate(std::string_view name, std::string* error)
{
    if (name.empty() || !HasResource("DIALOG", name)) {
        if (error != nullptr) *error = "no such template";
        return std::nullopt;
    }
    // The parser copies what it keeps into strings, so the template does not refer to these bytes
    // afterwards.
    const auto bytes = FindResource("DIALOG", name);
    return ParseDialogTemplate(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace native
