#pragma once

#include "controls/composite/YmCompositeControl.h"

#include <cstdint>

class CVokBmp;
class CYmControlButton;
class CYmControlStaticText;
struct ButtonDescriptor;
struct CVokBmpFontInfo;
struct StaticTextDescriptor;

struct PopupParameterDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t width = 0;
    int32_t height = 0;
    char buttonBitmapName[kNameCapacity] = {};
    char fontName[kNameCapacity] = {};
    CVokBmp* buttonBitmap = nullptr;
    CVokBmp* textGlyphs = nullptr;
    CVokBmp* background = nullptr;
    int32_t textMaximumLength = 0;
    int32_t maximum = 0;  // used when there is no list key
    int32_t textX = 0;
    int32_t textY = 0;
    int32_t buttonX = 0;
    int32_t buttonY = 0;
    char listKey[kNameCapacity] = {};  // the string-table list of the entries
    uint8_t proportional = 0;
    const CVokBmpFontInfo* font = nullptr;
    uint32_t textColour = 0;
};

// The current entry of a string-table list as text, with a button: a click on either opens the
// list as a popup menu (four columns for 128 entries) and the chosen entry is requested; the
// wheel over the text steps through the entries. A cancelled menu requests nothing.
class CYmControlPopupParameter : public CYmCompositeControl {
public:
    static constexpr int kKind = 16;
    static constexpr int kListKeyCapacity = 32;  // 31 characters kept
    static constexpr int kTextSize = 64;
    enum ChildIndex { kButton = 0, kText = 1 };

    CYmControlPopupParameter() = default;
    ~CYmControlPopupParameter() override;

    bool Create(const PopupParameterDescriptor* layout, CVokWindowLayer* layer, int32_t id, int32_t userValue,
                const ControlBinding* binding);
    int GetControlType() const override { return kKind; }

    void SetValue(int value, bool redraw) override;
    void SetMin(int value, bool redraw) override;
    void SetMax(int value, bool redraw) override;

    // Entry index of the list, at most size bytes with the terminator; empty without one.
    virtual void GetValueText(char* buffer, int index, int size) const;
    virtual void OpenPopupMenu();
    virtual void UpdateValueText(int value);
    virtual void GetDisplayText(char* buffer, int value, int size) const { GetValueText(buffer, value, size); }
    virtual int GetWheelSteps() const { return 12; }
    // The wheel's next value: towards the end for a turn towards the user.
    virtual int WheelStep(int delta) const { return delta < 1 ? 1 : -1; }

    bool OnMouseLDown(CVokControl* control, int x, int y, uint32_t modifiers) override;
    bool OnMouseWheel(CVokControl* control, int x, int y, int zero, int delta, uint32_t modifiers) override;
    // The button's click report is not a request.
    void OnValueChange(CVokControl*, int) override {}

    const char* GetListKey() const { return m_listKey; }
    bool HasList() const { return m_hasList; }
    CYmControlButton* GetButton() const { return m_button; }
    CYmControlStaticText* GetValueTextControl() const { return m_text; }

protected:
    virtual CYmControlStaticText* MakeValueText(const StaticTextDescriptor& layout, int32_t id,
                                                const ControlBinding* binding);
    virtual CYmControlButton* MakeButton(const ButtonDescriptor& layout, int32_t id);
    void OnShown() override;
    // The number of entries of the list; 0 without a list or string table.
    int EntryCount() const;

private:
    PopupParameterDescriptor m_layout;
    char m_listKey[kListKeyCapacity] = {};
    bool m_hasList = false;
    bool m_textStale = true;
    CYmControlButton* m_button = nullptr;
    CYmControlStaticText* m_text = nullptr;
};
