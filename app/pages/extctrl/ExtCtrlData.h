#pragma once

#include <cstdint>
#include <string>

class CQ4470GlobalData;
class CYmMessageManagerListener;

// What the Ext Ctrl layers share about the data: where the document's global block is, which
// global row holds a controller's entry, and how the controller list names a setup.
namespace extctrl {

// Global rows and entry items.
inline constexpr int32_t kPadPatternRow = 21;
inline constexpr int32_t kFirstControllerRow = 22;
inline constexpr int32_t kFirstPadRow = 38;
inline constexpr int32_t kPadCount = 8;
inline constexpr int32_t kPadPatternCount = 7;
inline constexpr int32_t kItemEnable = 0;
inline constexpr int32_t kItemNumber = 1;
inline constexpr int32_t kItemSwitchType = 2;
inline constexpr int32_t kItemMidiChannel = 3;
inline constexpr int32_t kItemAssignType = 4;
inline constexpr int32_t kItemMinimum = 5;
inline constexpr int32_t kItemMaximum = 6;
inline constexpr int32_t kItemRealTime = 7;
// Controllers 0..13 are switches, 14 and 15 continuous, 16 the pad.
inline constexpr int32_t kLastSwitchController = 13;

// The global block of the data set, or null when the set or its global part is missing.
CQ4470GlobalData* GlobalDataOf(int32_t dataSetId);

// The row of controller 0..16's entry; 0 for any other index.
int32_t GroupOfController(int32_t index);

// The pads the pattern uses (the pattern clamped to 0..6): 7, 1, 1, 8, 8, 8, 8.
int32_t UsablePads(int32_t pattern);

// The caption of a controller button: "---" when off; the real-time message's short name for a
// switch sending one; "#" and three digits for a control change; else the note's name.
std::string ControllerCaption(CQ4470GlobalData& data, int32_t index);

// Message 5 (one global parameter changed) to every window, from that sender.
void SendParameterChanged(CYmMessageManagerListener* sender);

// Entry index of a string-table list, or "" when the list or the entry is missing.
std::string ListEntry(const char* key, int32_t index);

}  // namespace extctrl
