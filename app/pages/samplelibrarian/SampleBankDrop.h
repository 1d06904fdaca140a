#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CQ4470AllData;
class CQ4470SampleData;
class CVokDragData;
class CYmControl;
struct CVokDragItem;

// The Sample Librarian's drag and drop of banks. A bank is dragged out of its button as its
// "ZT5S" block; a block dropped on a bank button is copied into that bank or swapped with the
// bank it came from, and a sample file dropped on the page is imported once the drag has ended.
// A block may come from another program or another editor: it is first taken into a temporary
// bank with the device layer's full check, so a refused block changes no bank.
namespace samplelibrarian {

enum class BankDropAction { kCopy, kSwap };

// A drag from another window or program copies, and so does one with Ctrl held; a drag started
// on this page without Ctrl swaps the two banks.
BankDropAction ChooseBankDropAction(bool dragStartedOnThisPage, bool ctrlHeld);

// The bank recorded in a block (the bank it was copied or dragged from), or -1 for a block too
// short to record one.
int32_t RecordedBankOfBlock(const void* block, size_t size);

// Bank `target` takes the block; false (nothing changed) when the block is refused or the bank
// does not exist.
bool CopyBlockIntoBank(CQ4470AllData& document, int32_t target, const void* block, size_t size);

// Bank `target` takes the block and the bank the block records gets target's old sample; a
// recorded bank outside 0..3, or target itself, makes it a copy. False, with every bank as it
// was, when the block is refused or the target does not exist.
bool SwapBlockIntoBank(CQ4470AllData& document, int32_t target, const void* block, size_t size);

// What a drag over a bank button carries: nothing usable, a sample block, a sample file.
enum DropKind : int { kDropNothing = 0, kDropSampleBlock = 1, kDropSampleFile = 2 };

// Whether MP3 and M4A files count as sample files: a fixed answer, or the host's, asked only when
// an MP3 or M4A name comes up (asking may load the decoder module).
class CompressedAudioAnswer {
public:
    CompressedAudioAnswer(bool fixed) : m_ask([fixed] { return fixed; }) {}
    explicit CompressedAudioAnswer(std::function<bool()> ask) : m_ask(std::move(ask)) {}
    bool For(const char* fileName) const;

private:
    std::function<bool()> m_ask;
};

// The drags of one Sample Librarian page: the bank whose drag the page runs (so a drop can tell
// a drag from this page from any other), and the sample file dropped last, held whole until the
// page imports it.
class CQ4470SampleBankDrop {
public:
    static constexpr const char* kClipboardKey = "SampleData";
    static constexpr uint32_t kFileListFormat = 15;
    static constexpr int kEffectNone = 0;
    static constexpr int kEffectMove = 1;
    static constexpr int kEffectCopy = 2;

    // The registered format of the "ZT5S" block, 0 without one.
    static uint32_t SampleBlockFormat();

    // The bank button's dragging flag: set while a drag runs from it, so the click report that
    // follows the drag does not select the bank.
    static bool IsButtonDragging(const CYmControl* button);
    static void SetButtonDragging(CYmControl* button, bool dragging);

    // Drags the bank's sample out of its button, pressed at x, y: one "ZT5S" item recording the
    // bank, a white image of the button's size held at the press point. The button's dragging
    // flag is set first. Returns once the drag has ended; false when nothing could be dragged.
    bool DragBankOut(CQ4470SampleData* sample, int32_t bank, CYmControl* button, int x, int y);
    bool IsDragFromPage() const { return m_draggedBank >= 0; }
    // What a drop of a block with Ctrl held (or not) does.
    BankDropAction ActionFor(bool ctrlHeld) const { return ChooseBankDropAction(IsDragFromPage(), ctrlHeld); }

    // The first item that is a sample block or a sample file decides.
    static DropKind Classify(const CVokDragData* data, const CompressedAudioAnswer& compressedAudio);
    // The effect a drag of that kind shows over a bank button: a block moves (copies with Ctrl
    // held), a file copies.
    static int EffectOver(DropKind kind, bool ctrlHeld);
    // The first file item whose name has a sample-import type, or null.
    static const CVokDragItem* FindSampleFile(const CVokDragData* data, const CompressedAudioAnswer& compressedAudio);
    // The drop's first sample block into the bank, copied or swapped; false when there is none or
    // it is refused.
    static bool TakeBlock(CQ4470AllData& document, int32_t bank, const CVokDragData* data, BankDropAction action);

    // Remembers the drop's first sample file for the import after the drag; false without one.
    bool RememberFile(const CVokDragData* data, const CompressedAudioAnswer& compressedAudio);
    // The remembered file, taken: none waits afterwards. Nothing when none waited.
    std::optional<std::string> TakeFile();
    bool IsImportPending() const { return m_importPending; }
    const std::string& GetImportPath() const { return m_importPath; }

private:
    int32_t m_draggedBank = -1;
    bool m_importPending = false;
    std::string m_importPath;  // held whole, whatever its length
};

}  // namespace samplelibrarian
