#include "app/layers/Q4470StandInPage.h"

#include "framework/YmResourceManager.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"

namespace {

struct Picture {
    const char* name;
    int x;
    int y;
};

// The pictures of each page, in layer coordinates.
constexpr Picture kSampleLibrarian[] = {{"BG_SampleLibrarian", 0, 0}};
constexpr Picture kProgramMemory[] = {{"BG_ProgramMemoryEdit", 0, 0}};
constexpr Picture kGlobal[] = {{"BG_GlobalEditCommon", 0, 0}, {"BG_ExtCtrlEdit", 0, 81}, {"BG_ExtCtrlParamEdit", 360, 81}};

std::span<const Picture> PicturesOf(int32_t page)
{
    switch (page) {
    case 0: return kSampleLibrarian;
    case 1: return kProgramMemory;
    case 2: return kGlobal;
    default: return {};
    }
}

}  // namespace

CQ4470StandInPage::CQ4470StandInPage(int32_t page) : m_page(page) {}

CQ4470StandInPage::~CQ4470StandInPage() = default;

bool CQ4470StandInPage::Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId)
{
    return CreatePage(x, y, width, height, window, dataSetId, nullptr, this);
}

void CQ4470StandInPage::DrawBackground()
{
    if (GetImage() == nullptr) return;
    CYmResourceManager* resources = GetYmResourceManager();
    CYmSemaphoreLock lock(resources != nullptr ? &resources->GetLock() : nullptr);
    for (const Picture& picture : PicturesOf(m_page)) {
        CVokBmp* bitmap = GetYmBitmap(picture.name);
        if (bitmap == nullptr || bitmap->IsEmpty()) continue;
        GetImage()->BlitBitmap(picture.x, picture.y, bitmap->GetWidth(), bitmap->GetHeight(), bitmap, 0, 0);
    }
}
