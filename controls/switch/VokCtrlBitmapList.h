#pragma once

#include "platform/window/VokControl.h"

#include <cstdint>

class CVokBmp;

struct VokBitmapListParameters {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;   // 0: the bitmap's width
    int32_t height = 0;  // 0: the bitmap's height / frames
    CVokBmp* bitmap = nullptr;  // required
    CVokBmp* background = nullptr;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t frames = 1;  // at least 1
};

// A display-only indicator that shows the frame of its strip selected by its value.
class CVokCtrlBitmapList : public CVokControl {
public:
    CVokCtrlBitmapList() = default;
    ~CVokCtrlBitmapList() override;

    // False without a block or bitmap, or with fewer than 1 frame.
    bool Create(const VokBitmapListParameters* parameters, int32_t id, int32_t userValue);
    void Destroy() override;
    void SetValue(int value, bool redraw) override;
    void Draw(CVokDrawContext* context) override;
    const VokBitmapListParameters& GetParameters() const { return m_parameters; }

protected:
    void DrawFrame(CVokDrawContext* context, float opacity);

private:
    VokBitmapListParameters m_parameters;
};
