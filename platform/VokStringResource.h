#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The string table of the editor's message texts: each text under a numeric id, once per
// language (1033 English, 1041 Japanese). The program's own table is the embedded resource
// STRINGTABLE/Messages.txt, in lines of this form:
//     # a comment
//     [1033]                 begins a language
//     30=Failed to open the file.
// The text is everything after the '=' up to the line end, blanks included; "\n" stands for a
// line break and "\\" for a backslash. Texts are UTF-8.
class CVokStringResource {
public:
    static constexpr const char* kResourceType = "STRINGTABLE";
    static constexpr const char* kResourceName = "Messages";

    // Replaces the table with the parsed text; on a malformed line the table is left empty and
    // the result is false.
    bool Parse(std::string_view text);
    // The text of the id in that language, else its English text, else nothing.
    std::optional<std::string> Find(uint32_t id, uint16_t language) const;
    size_t Count(uint16_t language) const;

    // The program's embedded table, read once.
    static const CVokStringResource& Module();

private:
    bool ParseLine(std::string_view line, uint16_t& language);

    std::map<std::pair<uint16_t, uint32_t>, std::string> m_texts;
};

// The text of the id in the user interface's language (English where it lacks one); empty when
// the table has no such id.
std::string VokLoadString(uint32_t id);
// Copies at most bufferSize - 1 bytes, never splitting a character, and a
// terminator. Returns the bytes copied, 0 when there is no text (the buffer then holds "").
int VokLoadString(uint32_t id, char* buffer, int bufferSize);
