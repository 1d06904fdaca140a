#include "framework/managers/Q4470ClipboardTypeManager.h"
#include "framework/managers/Q4470FontManager.h"
#include "framework/managers/Q4470ResourceManager.h"
#include "platform/VokClipboard.h"
#include "platform/graphics/VokBmp.h"

#include <gtest/gtest.h>

namespace {

// Acquires the three managers in the host's order and releases them in reverse.
class Managers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CQ4470ResourceManager::Acquire());
        ASSERT_TRUE(CQ4470FontManager::Acquire());
        ASSERT_TRUE(CQ4470ClipboardTypeManager::Acquire());
    }
    void TearDown() override
    {
        CQ4470ClipboardTypeManager::Release();
        CQ4470FontManager::Release();
        CQ4470ResourceManager::Release();
        EXPECT_EQ(GetYmResourceManager(), nullptr);
        EXPECT_EQ(GetYmFontManager(), nullptr);
        EXPECT_EQ(GetYmClipboardTypeManager(), nullptr);
    }
};

TEST_F(Managers, SkinBitmapIsDecodedOnceOnFirstUse)
{
    CYmResourceManager* resources = GetYmResourceManager();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->GetCount(), 62);
    const int32_t row = resources->FindRow("BG_About");
    ASSERT_EQ(row, 0);
    // The fonts resolved their three strips; nothing else is decoded yet.
    EXPECT_FALSE(resources->IsLoaded(row));
    const int32_t decodes = resources->GetDecodeCount();
    CVokBmp* first = GetYmBitmap("BG_About");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsEmpty());
    EXPECT_EQ(resources->GetDecodeCount(), decodes + 1);
    EXPECT_EQ(GetYmBitmap("BG_About"), first);
    EXPECT_EQ(resources->GetDecodeCount(), decodes + 1);
}

bool SamePixels(const CVokBmp& a, const CVokBmp& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (int32_t y = 0; y < a.GetHeight(); ++y) {
        for (int32_t x = 0; x < a.GetWidth(); ++x) {
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
        }
    }
    return true;
}

TEST_F(Managers, PreloadedSkinsAreTheOnesAFirstUseDecodes)
{
    CYmResourceManager* resources = GetYmResourceManager();
    const int32_t decodes = resources->GetDecodeCount();
    resources->PreloadInBackground({"BG_About", "NoSuchSkin", "ButtonAllOpen", "BG_About"});
    CVokBmp* about = GetYmBitmap("BG_About");
    ASSERT_NE(about, nullptr);
    // Asking for one takes everything the worker decoded, each counted once.
    EXPECT_TRUE(resources->IsLoaded(resources->FindRow("ButtonAllOpen")));
    EXPECT_EQ(resources->GetDecodeCount(), decodes + 2);
    CVokBmp direct;
    ASSERT_TRUE(direct.LoadPngResource("BG_About"));
    EXPECT_TRUE(SamePixels(*about, direct));
    EXPECT_EQ(GetYmBitmap("BG_About"), about);
    // A skin left out of the preload still decodes on first use.
    EXPECT_FALSE(resources->IsLoaded(resources->FindRow("ButtonAllSave")));
    EXPECT_NE(GetYmBitmap("ButtonAllSave"), nullptr);
    EXPECT_EQ(resources->GetDecodeCount(), decodes + 3);
    // Nothing is decoded twice: a second preload of loaded skins starts no work.
    resources->PreloadInBackground({"BG_About", "ButtonAllSave"});
    EXPECT_EQ(GetYmBitmap("BG_About"), about);
    EXPECT_EQ(resources->GetDecodeCount(), decodes + 3);
}

TEST_F(Managers, BitmapNamesAreExactCase)
{
    EXPECT_EQ(GetYmBitmap("bg_about"), nullptr);
    EXPECT_EQ(GetYmBitmap("BG_ABOUT"), nullptr);
    EXPECT_EQ(GetYmBitmap(nullptr), nullptr);
    EXPECT_NE(GetYmBitmap("WaveGraphImage"), nullptr);
}

TEST_F(Managers, EveryRowOfTheTableHasADecodableSkin)
{
    CYmResourceManager* resources = GetYmResourceManager();
    for (int32_t row = 0; row < resources->GetCount(); ++row) {
        CVokBmp* bitmap = resources->GetBitmap(row);
        ASSERT_NE(bitmap, nullptr) << row;
        EXPECT_FALSE(bitmap->IsEmpty()) << "row " << row;
    }
    EXPECT_EQ(resources->GetBitmap(62), nullptr);
    EXPECT_EQ(resources->GetBitmap(-1), nullptr);
}

TEST_F(Managers, FontsFindTheirGlyphStripsByKey)
{
    const CVokBmpFontInfo* sevenSegment = GetYmFont("TrebuchetMS12w7");
    ASSERT_NE(sevenSegment, nullptr);
    EXPECT_EQ(sevenSegment->bitmap, GetYmBitmap("TrebuchetMS12with7Seg"));
    EXPECT_EQ(sevenSegment->cellHeight, 12);
    EXPECT_EQ(GetYmFont("TrebuchetMS12with7Seg"), nullptr);
    ASSERT_NE(GetYmFont("TrebuchetMS13P"), nullptr);
    EXPECT_EQ(GetYmFont("TrebuchetMS13P")->textHeight, 13);
    EXPECT_EQ(GetYmFontByIndex(0), GetYmFont("TrebuchetMS12P"));
    EXPECT_EQ(GetYmFontByIndex(3), nullptr);
}

TEST_F(Managers, ClipboardIdsAreStableAndUnknownKeysAreZero)
{
    const int32_t programs = GetYmClipboardType("ProgramMemory");
    EXPECT_GT(programs, 0);
    EXPECT_EQ(GetYmClipboardType("ProgramMemory"), programs);
    EXPECT_EQ(static_cast<uint32_t>(programs), VokRegisterClipboardFormat("ZT5-ProgramMemory"));
    EXPECT_NE(GetYmClipboardType("SampleData"), programs);
    EXPECT_GT(GetYmClipboardType("ExtCtrlData"), 0);
    EXPECT_EQ(GetYmClipboardType("ZT5-ProgramMemory"), 0);
    EXPECT_EQ(GetYmClipboardType("Unknown"), 0);
}

TEST(ManagersAbsent, LookupsFailSoftlyWithoutManagers)
{
    EXPECT_EQ(GetYmBitmap("BG_About"), nullptr);
    EXPECT_EQ(GetYmBitmapByIndex(0), nullptr);
    EXPECT_EQ(GetYmFont("TrebuchetMS12P"), nullptr);
    EXPECT_EQ(GetYmClipboardType("ProgramMemory"), -1);
}

// A table naming a skin the program does not carry.
class MissingSkinManager : public CYmResourceManagerSingleton<MissingSkinManager> {
public:
    const char* GetBitmapTable(int32_t& count, int32_t& rowLength) override
    {
        static constexpr char kTable[2][16] = {"NoSuchSkin", "BG_About"};
        count = 2;
        rowLength = 16;
        return kTable[0];
    }
};

TEST(ResourceManager, MissingSkinIsEmptyAndTriedOnce)
{
    ASSERT_TRUE(MissingSkinManager::Acquire());
    CYmResourceManager* resources = GetYmResourceManager();
    CVokBmp* missing = GetYmBitmap("NoSuchSkin");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->IsEmpty());
    EXPECT_EQ(GetYmBitmap("NoSuchSkin"), missing);
    EXPECT_EQ(resources->GetDecodeCount(), 1);
    MissingSkinManager::Release();
}

TEST(ResourceManager, APreloadedMissingSkinIsEmptyAndAReleaseWaitsForTheWorker)
{
    ASSERT_TRUE(MissingSkinManager::Acquire());
    CYmResourceManager* resources = GetYmResourceManager();
    resources->PreloadInBackground({"NoSuchSkin"});
    CVokBmp* missing = GetYmBitmap("NoSuchSkin");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->IsEmpty());
    EXPECT_EQ(resources->GetDecodeCount(), 1);
    // Released with the worker still decoding: it is waited for, and nothing is left behind.
    resources->PreloadInBackground({"BG_About"});
    MissingSkinManager::Release();
    EXPECT_EQ(GetYmResourceManager(), nullptr);
}

TEST(FontManager, RecordsKeepTheirAddressAsFontsAreAdded)
{
    CYmFontManager fonts;
    CVokBmpFontInfo record;
    record.cellHeight = 9;
    ASSERT_TRUE(fonts.AddFont(record, "First"));
    const CVokBmpFontInfo* first = fonts.FindFont("First");
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(fonts.AddFont(record, ("More" + std::to_string(i)).c_str()));
    EXPECT_EQ(fonts.FindFont("First"), first);
    EXPECT_EQ(first->cellHeight, 9);
    // A key already present keeps its first font.
    record.cellHeight = 20;
    fonts.AddFont(record, "First");
    EXPECT_EQ(fonts.FindFont("First")->cellHeight, 9);
}

}  // namespace
