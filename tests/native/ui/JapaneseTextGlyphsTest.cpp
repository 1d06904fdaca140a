// The Japanese texts of the menus, dialogs, accelerators and message boxes have a glyph for every
// character in the font GTK draws them with, so none shows as a box. Needs fontconfig only: the
// layouts come from Pango's cairo font map, not from a display.

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// GTK's font when the desktop names none, and the bold of message boxes' first line.
constexpr const char* kGtkFonts[] = {"Sans 10", "Sans Bold 10"};
// The resource folders whose texts the menus, dialogs and message boxes show.
constexpr const char* kTextFolders[] = {"MENU", "DIALOG", "STRINGTABLE", "ACCELERATORS"};

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};

struct TextLine {
    std::string file;
    int number = 0;
    std::string text;
};

bool HasNonAscii(const std::string& text)
{
    for (unsigned char c : text) {
        if (c >= 0x80) return true;
    }
    return false;
}

// Every line of the resource files that holds a character beyond ASCII: the Japanese texts
// with what surrounds them on their line.
std::vector<TextLine> JapaneseLines()
{
    const char* source = std::getenv("ZT5_SOURCE_DIR");
    std::vector<TextLine> lines;
    if (source == nullptr) return lines;
    for (const char* folder : kTextFolders) {
        const std::filesystem::path path = std::filesystem::path(source) / "resources" / folder;
        if (!std::filesystem::is_directory(path)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            std::ifstream in(entry.path(), std::ios::binary);
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                if (HasNonAscii(line)) lines.push_back({entry.path().filename().string(), number, line});
            }
        }
    }
    return lines;
}

class JapaneseTexts : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("ZT5_SOURCE_DIR"), nullptr) << "run through CTest, which names the source folder";
        m_context.reset(pango_font_map_create_context(pango_cairo_font_map_get_default()));
        // Pango picks fonts for the language as it does under LANG=ja_JP.UTF-8.
        pango_context_set_language(m_context.get(), pango_language_from_string("ja"));
        m_font.reset(pango_font_description_from_string(GetParam()));
    }

    int UnknownGlyphs(const std::string& text)
    {
        std::unique_ptr<PangoLayout, GObjectDeleter> layout(pango_layout_new(m_context.get()));
        pango_layout_set_font_description(layout.get(), m_font.get());
        pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
        return pango_layout_get_unknown_glyphs_count(layout.get());
    }

private:
    std::unique_ptr<PangoContext, GObjectDeleter> m_context;
    std::unique_ptr<PangoFontDescription, FontDescriptionDeleter> m_font;
};

TEST_P(JapaneseTexts, HaveAGlyphForEveryCharacter)
{
    const std::vector<TextLine> lines = JapaneseLines();
    // The menu bar, the preferences dialog and the message boxes all have Japanese texts.
    ASSERT_GE(lines.size(), 40u);
    for (const TextLine& line : lines) {
        EXPECT_EQ(UnknownGlyphs(line.text), 0) << line.file << ":" << line.number << ": " << line.text;
    }
}

INSTANTIATE_TEST_SUITE_P(InGtksDefaultFont, JapaneseTexts, ::testing::ValuesIn(kGtkFonts),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "Regular" : "Bold");
                         });

}  // namespace
