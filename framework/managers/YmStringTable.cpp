#include "framework/managers/YmStringTable.h"

#include "native/core/UiLanguage.h"
#include "platform/VokFile.h"

namespace {

constexpr int kEndMark = -1;

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

void CYmStringTable::SetLanguage(int index)
{
    if (index == -1) {
        m_language = native::GetUiLanguage() == native::UiLanguage::kJapanese ? 1 : 0;
    } else if (index >= 0 && index < kLanguageCount) {
        m_language = index;
    }
}

bool CYmStringTable::AddString(const char* key, const char* text)
{
    if (key == nullptr || text == nullptr) return false;
    CurrentTable()[key].emplace_back(text);
    return false;
}

const char* CYmStringTable::GetString(const char* key, int index) const
{
    if (key == nullptr) return nullptr;
    const Table& table = CurrentTable();
    const auto found = table.find(std::string_view(key));
    if (found == table.end() || index < 0 || index >= static_cast<int>(found->second.size())) return nullptr;
    return found->second[static_cast<size_t>(index)].c_str();
}

int CYmStringTable::GetNumKeys() const
{
    return static_cast<int>(CurrentTable().size());
}

int CYmStringTable::GetCount(const char* key) const
{
    if (key == nullptr) return 0;
    const Table& table = CurrentTable();
    const auto found = table.find(std::string_view(key));
    return found == table.end() ? 0 : static_cast<int>(found->second.size());
}

bool CYmStringTable::Create()
{
    return true;
}

int CYmStringTable::ReadChar(CVokFile& file)
{
    if (m_atEnd) return kEndMark;
    unsigned char byte = 0;
    if (file.Read(&byte, 1) != 1 || byte == 0xFF) {
        m_atEnd = true;
        m_lookAhead = kEndMark;
        return kEndMark;
    }
    if (byte == '\r') {
        unsigned char next = 0;
        // A CR not followed by LF ends the line alone: the byte after it is read again.
        if (file.Read(&next, 1) == 1 && next != '\n') file.Seek(-1, CVokFile::kFromCurrent);
        byte = '\n';
    }
    m_lookAhead = byte;
    return byte;
}

void CYmStringTable::ReadRestOfLine(CVokFile& file)
{
    for (int c = ReadChar(file); c != '\n' && c != kEndMark; c = ReadChar(file)) {
        m_token.push_back(static_cast<char>(c));
    }
}

CYmStringTable::TokenKind CYmStringTable::ReadToken(CVokFile& file)
{
    for (;;) {
        int c = ReadChar(file);
        while (IsSpace(c)) c = ReadChar(file);
        m_token.clear();
        if (c == kEndMark) return TokenKind::kEnd;
        if (c == '*') {
            ReadRestOfLine(file);
            return m_token.empty() ? TokenKind::kError : TokenKind::kKey;
        }
        if (c == ';') {
            ReadRestOfLine(file);  // a comment: skipped, the list goes on
            continue;
        }
        m_token.push_back(static_cast<char>(c));
        ReadRestOfLine(file);
        return TokenKind::kText;
    }
}

bool CYmStringTable::LoadFromFile(CVokFile& file)
{
    m_currentKey.clear();
    m_token.clear();
    m_atEnd = false;
    m_lookAhead = 0;
    if (ReadToken(file) != TokenKind::kKey) return false;
    m_currentKey = m_token;
    for (;;) {
        switch (ReadToken(file)) {
        case TokenKind::kText:
            AddString(m_currentKey.c_str(), m_token.c_str());
            break;
        case TokenKind::kKey:
            m_currentKey = m_token;
            break;
        case TokenKind::kEnd:
            return true;
        case TokenKind::kError:
            return false;
        }
    }
}
