#include "app/about/Q4470AboutLayer.h"

#include "controls/text/YmControlStaticText.h"
#include "framework/managers/YmResourceManager.h"

#include <cstdio>
#include <cstring>

CQ4470AboutLayer::CQ4470AboutLayer() = default;

CQ4470AboutLayer::~CQ4470AboutLayer() = default;

bool CQ4470AboutLayer::Create(CYmWindowBase* window)
{
    SetBackground(GetYmBitmap("BG_About"));
    if (!CYmWindowLayer::Create(0, 0, kSize, kSize, window)) return false;
    Invalidate(false);
    return true;
}

namespace {

StaticTextDescriptor Text(int y, int width, int maximumLength)
{
    StaticTextDescriptor record;
    record.x = 0;
    record.y = y;
    record.backgroundX = 0;
    record.backgroundY = y;
    record.width = width;
    record.height = 10;
    std::strncpy(record.fontName, "TrebuchetMS12P", sizeof record.fontName - 1);
    record.maximumLength = maximumLength;
    record.proportional = true;
    record.textColour = 0xFFFFFFFF;
    return record;
}

// The two texts' ids, in creation order.
constexpr int kVersionId = 0;
constexpr int kNoticeId = 1;

void Fill(CYmControlLayer& layer, int id, int alignment, const char* text)
{
    auto* control = dynamic_cast<CYmControlStaticText*>(layer.GetControl(id));
    if (control == nullptr) return;
    control->SetHorizontalAlignment(alignment, 0);
    control->SetDirty(true);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", text);
    control->SetText(buffer, true);
}

}  // namespace

bool CQ4470AboutLayer::OnCreate()
{
    const StaticTextDescriptor records[2] = {Text(260, 250, 20), Text(280, kSize, 40)};
    const ControlBinding bindings[2] = {MakeControlBinding("VersionInfo", -1, -1, -1, -1),
                                        MakeControlBinding("CopyrightInfo", -1, -1, -1, -1)};
    AddStaticTexts(records, bindings, 2, &ControlIdCounter(), nullptr);
    Fill(*this, kVersionId, CYmControlStaticText::kRight, kVersion);
    Fill(*this, kNoticeId, CYmControlStaticText::kCentre, kNotice);
    return true;
}
