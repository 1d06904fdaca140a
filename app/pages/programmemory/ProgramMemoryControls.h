#pragma once

#include "app/layers/PageControlTable.h"

#include <array>
#include <cstdint>

// The Program Memory page's controls, in creation order: the four command buttons (ids 0 to 3),
// the eight memory buttons (4 to 11), the eight program names (12 to 19) and the eight motion
// lengths (20 to 27). Row i of the memories sits 32 pixels below row i - 1.
namespace programmemory {

// The binding kind of each control tells the page's handlers its role; the binding value of a
// row's controls is the memory index.
enum BindingKind : int32_t {
    kBindMemory = 0,   // select button, drag source and drop target
    kBindName = 1,     // program name: click opens the program menu, the wheel steps
    kBindMotion = 2,   // motion length: click selects the memory
    kBindCommand = 3,  // load, save, receive, transmit
};

inline constexpr int kMemoryCount = 8;
inline constexpr int32_t kFirstRowY = 133;
inline constexpr int32_t kRowSpacing = 32;

inline constexpr const char* kBackgroundBitmap = "BG_ProgramMemoryEdit";
inline constexpr const char* kTextFont = "TrebuchetMS13P";
inline constexpr uint32_t kTextColour = 0xFFFFFFFF;

inline constexpr int32_t kButtonX = 70;
inline constexpr int32_t kNameX = 122;
inline constexpr int32_t kNameWidth = 320;
inline constexpr int32_t kNameCharacters = 56;
inline constexpr int32_t kMotionX = 463;
inline constexpr int32_t kMotionWidth = 150;
inline constexpr int32_t kMotionCharacters = 15;
inline constexpr int32_t kRowHeight = 30;

struct CommandSpec {
    const char* name;
    int32_t x;
    const char* bitmap;
};

inline constexpr const char* kLoadButton = "BtnLoad";
inline constexpr const char* kSaveButton = "BtnSave";
inline constexpr const char* kReceiveButton = "BtnReceive";
inline constexpr const char* kTransmitButton = "BtnTransmit";
inline constexpr int32_t kCommandY = 1;

inline constexpr std::array<CommandSpec, 4> kCommands{{
    {kLoadButton, 16, "ButtonProgramLoad"},
    {kSaveButton, 129, "ButtonProgramSave"},
    {kReceiveButton, 261, "ButtonProgramReceive"},
    {kTransmitButton, 374, "ButtonProgramTransmit"},
}};

inline constexpr std::array<const char*, kMemoryCount> kMemoryButtons{
    "BtnMemory1", "BtnMemory2", "BtnMemory3", "BtnMemory4", "BtnMemory5", "BtnMemory6", "BtnMemory7", "BtnMemory8"};
inline constexpr std::array<const char*, kMemoryCount> kMemoryBitmaps{
    "ButtonMemory1", "ButtonMemory2", "ButtonMemory3", "ButtonMemory4",
    "ButtonMemory5", "ButtonMemory6", "ButtonMemory7", "ButtonMemory8"};
inline constexpr std::array<const char*, kMemoryCount> kNameTexts{
    "MemoryName1", "MemoryName2", "MemoryName3", "MemoryName4",
    "MemoryName5", "MemoryName6", "MemoryName7", "MemoryName8"};
inline constexpr std::array<const char*, kMemoryCount> kMotionTexts{
    "MotionLen1", "MotionLen2", "MotionLen3", "MotionLen4", "MotionLen5", "MotionLen6", "MotionLen7", "MotionLen8"};

constexpr int32_t RowY(int memory)
{
    return kFirstRowY + kRowSpacing * memory;
}

// The ids of the controls, in creation order.
inline constexpr int kLoadButtonId = 0;
inline constexpr int kSaveButtonId = 1;
inline constexpr int kReceiveButtonId = 2;
inline constexpr int kTransmitButtonId = 3;
inline constexpr int kControlCount = static_cast<int>(kCommands.size()) + 3 * kMemoryCount;

constexpr int MemoryButtonId(int memory)
{
    return static_cast<int>(kCommands.size()) + memory;
}
constexpr int NameTextId(int memory)
{
    return MemoryButtonId(kMemoryCount) + memory;
}
constexpr int MotionTextId(int memory)
{
    return NameTextId(kMemoryCount) + memory;
}

namespace detail {

constexpr PageControlSpec RowText(const char* name, int32_t x, int memory, int32_t width, int32_t characters,
                                  int32_t kind)
{
    return {.name = name, .kind = PageControlKind::kPopupText, .x = x, .y = RowY(memory), .width = width,
            .height = kRowHeight, .value = memory, .bindingKind = kind, .font = kTextFont, .characters = characters,
            .colour = kTextColour};
}

constexpr std::array<PageControlSpec, kControlCount> MakeControls()
{
    std::array<PageControlSpec, kControlCount> rows{};
    for (size_t i = 0; i < kCommands.size(); ++i) {
        rows[i] = {.name = kCommands[i].name, .x = kCommands[i].x, .y = kCommandY, .bitmap = kCommands[i].bitmap,
                   .bindingKind = kBindCommand};
    }
    for (int i = 0; i < kMemoryCount; ++i) {
        const auto n = static_cast<size_t>(i);
        rows[static_cast<size_t>(MemoryButtonId(i))] = {.name = kMemoryButtons[n], .x = kButtonX, .y = RowY(i),
                                                        .bitmap = kMemoryBitmaps[n], .states = 2, .value = i,
                                                        .bindingKind = kBindMemory};
        rows[static_cast<size_t>(NameTextId(i))] = RowText(kNameTexts[n], kNameX, i, kNameWidth, kNameCharacters, kBindName);
        rows[static_cast<size_t>(MotionTextId(i))] =
            RowText(kMotionTexts[n], kMotionX, i, kMotionWidth, kMotionCharacters, kBindMotion);
    }
    return rows;
}

}  // namespace detail

// The page's table, in creation order: the commands, then the memory buttons, names and motion
// lengths, each in memory order.
inline constexpr std::array<PageControlSpec, kControlCount> kControls = detail::MakeControls();

}  // namespace programmemory
