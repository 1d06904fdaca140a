#pragma once

#include "app/host/Q4470HostListener.h"
#include "app/layers/Q4470LayerBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CVokDragData;

// The Program Memory page (page id 1): eight rows, one per program memory of the unit, each with
// its select button, its program (category, number in the category and name) and the length of
// its recorded motion; above them the commands that load, save, receive and transmit the eight
// memories. A click on a program opens the program menu, the wheel steps through the programs,
// the Edit commands act on the selected memory, and a memory dragged onto another swaps them
// (copies with Ctrl held or from another window or program).
class CQ4470ProgramMemoryLayer : public CQ4470LayerBase, public CQ4470HostListener {
public:
    static constexpr int32_t kPageId = 1;

    CQ4470ProgramMemoryLayer();
    ~CQ4470ProgramMemoryLayer() override;

    // The page over the window, registered with the host, marked for redraw.
    // The skins its first show draws: the background, then the strips of its controls.
    static void AppendSkinBitmaps(std::vector<std::string>& names);
    bool Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId);
    using CQ4470LayerBase::Create;

    bool OnCreate() override;
    void OnButtonClicked(CYmControl* control) override;
    bool OnControlDragStart(CYmControl* control, int x, int y) override;

    // The memory's program one up (direction 1 or more) or down, kept in 0..149, written back;
    // the document is marked modified also when the limit kept the number.
    virtual void StepProgram(CYmControl* control, int32_t memory, int direction);

    // --- Control-listener face ------------------------------------------------------------
    void OnValueChange(CVokControl* widget, int value) override;
    bool OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers) override;
    bool OnDragEnter(CVokControl* widget, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragOver(CVokControl* widget, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragLeave(CVokControl* widget) override;
    bool OnDrop(CVokControl* widget, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;

    // Shown, and after message 0 (the document was replaced): selection, names and motion lengths.
    void RefreshPage(RefreshCause cause) override;

    // --- Host-listener face ---------------------------------------------------------------
    int32_t GetPageId() override { return kPageId; }
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;

    // --- Commands -------------------------------------------------------------------------
    void LoadMemories();
    void SaveMemories();
    void ReceiveMemories();
    void TransmitMemories();
    void ShowProgramMenu(int32_t memory);

    int32_t GetSelectedMemory() const { return m_selected; }
    void SelectMemory(int32_t memory);

private:
    void RefreshSelection();
    void RefreshNames();
    void RefreshMotionLengths();
    void RefreshAll();
    bool CreateControls();
    // The memory row of a control of that binding kind, or -1.
    int32_t MemoryOf(CYmControl* control, int32_t kind) const;
    // A memory button under a drag that offers a program-memory block: the effect shown.
    bool AcceptDrag(CVokControl* widget, CVokDragData* data, uint32_t modifiers, int* effect) const;
    void MarkModified();

    int32_t m_selected = 0;
};
