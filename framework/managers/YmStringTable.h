#pragma once

#include "framework/core/YmObject.h"

#include <deque>
#include <map>
#include <string>

class CVokFile;

// Keyed lists of texts read from a text resource: a key line "*Name" starts a list, each
// following non-empty line is one text of it, and lines beginning with ';' are comments. Two
// tables exist, one per user-interface language; lookups read the current one.
class CYmStringTable : public CYmObject {
public:
    static constexpr int kLanguageCount = 2;

    CYmStringTable() = default;
    ~CYmStringTable() override = default;

    // -1 picks by the user's locale (table 1 for Japanese, else 0); 0 and 1 pick that table;
    // any other value changes nothing.
    virtual void SetLanguage(int index);
    // Parses the file from its current position into the current table. False when the first
    // entry is not a key or a key line is empty; what was read before an empty key stays.
    virtual bool LoadFromFile(CVokFile& file);
    // Appends the text to the key's list, creating the key first. The result carries nothing.
    virtual bool AddString(const char* key, const char* text);
    // The text at that index of the key's list; null for an unknown key or an index outside
    // the list. The text stays valid while the table exists.
    virtual const char* GetString(const char* key, int index) const;
    virtual int GetNumKeys() const;
    // The number of texts of the key; 0 for an unknown key.
    virtual int GetCount(const char* key) const;
    // Fills the table; the base has nothing to load and succeeds.
    virtual bool Create();

    int GetLanguage() const { return m_language; }
    // Diagnostic listing of every key and text; the program writes no log, so it is silent.
    void Dump() const {}

private:
    // A deque keeps the addresses of earlier texts when more are appended.
    using TextList = std::deque<std::string>;
    using Table = std::map<std::string, TextList, std::less<>>;

    enum class TokenKind { kEnd, kKey, kText, kError };

    // The next byte, with CR LF, lone CR and lone LF all read as LF; -1 at the end mark (no
    // more data, or the byte 0xFF), which then stays.
    int ReadChar(CVokFile& file);
    // Reads the rest of the current line into the token, whole however long it is.
    void ReadRestOfLine(CVokFile& file);
    TokenKind ReadToken(CVokFile& file);

    Table& CurrentTable() { return m_tables[m_language]; }
    const Table& CurrentTable() const { return m_tables[m_language]; }

    int m_language = 0;
    Table m_tables[kLanguageCount];
    std::string m_currentKey;
    std::string m_token;
    int m_lookAhead = 0;
    bool m_atEnd = false;
};
