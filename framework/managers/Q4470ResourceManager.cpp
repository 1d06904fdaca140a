/*
 * Supplies the bitmap names as one constant block of fixed-length rows, which GetBitmapTable hands
 * out together with its dimensions. A name's row number is its index, so inserting or moving a
 * name shifts the index of others. A row holds at most 63 characters plus the terminator.
 */
#include "framework/managers/Q4470ResourceManager.h"

namespace {

// Rows of 64 characters, terminated and padded with zeros; the row is the bitmap's index.
constexpr char kBitmapTable[CQ4470ResourceManager::kBitmapCount][CQ4470ResourceManager::kRowLength] = {
    "BG_About",
    "BG_SampleLibrarian",
    "BG_ExtCtrlEdit",
    "BG_ExtCtrlParamEdit",
    "BG_ProgramMemoryEdit",
    "BG_GlobalEditCommon",
    "BG_GlobalEdit",
    "BG_MainToolBar",
    "ButtonBankSelectA",
    "ButtonBankSelectB",
    "ButtonBankSelectC",
    "ButtonBankSelectD",
    "ButtonDownSmall",
    "ButtonUpSmall",
    "ButtonProgramReceive",
    "ButtonProgramTransmit",
    "ButtonProgramLoad",
    "ButtonProgramSave",
    "ButtonGlobalReceive",
    "ButtonGlobalTransmit",
    "ButtonGlobalLoad",
    "ButtonGlobalSave",
    "ButtonSampleLoop",
    "ButtonSampleOneShot",
    "ButtonSampleExport",
    "ButtonSampleImport",
    "ButtonSamplePreview",
    "ButtonSampleBeat1",
    "ButtonSampleBeat2",
    "ButtonSampleBeat4",
    "ButtonSampleBeat8",
    "ButtonSampleBeat16",
    "ButtonSampleReceive",
    "ButtonSampleWrite",
    "ButtonSampleTap",
    "ButtonSliceTrigger",
    "ButtonTabGlobalExtCtrl",
    "ButtonTabGlobalGlobal",
    "ButtonTabModeSampleLibrarian",
    "ButtonTabModeProgramMemory",
    "ButtonTabModeGlobal",
    "ButtonMemory1",
    "ButtonMemory2",
    "ButtonMemory3",
    "ButtonMemory4",
    "ButtonMemory5",
    "ButtonMemory6",
    "ButtonMemory7",
    "ButtonMemory8",
    "ButtonCheckBox",
    "ButtonCcNumber",
    "ButtonCcNumberPad",
    "ButtonAllOpen",
    "ButtonAllSave",
    "ButtonAllReceive",
    "ButtonAllTransmit",
    "BitmapListPadPattern",
    "VuMeterHorizontal",
    "TrebuchetMS12P",
    "TrebuchetMS13P",
    "TrebuchetMS12with7Seg",
    "WaveGraphImage",
};

}  // namespace

// Returns the address of the first row; row n starts n times rowLength characters further on.
// ButtonBankSelectA, in row 8, therefore starts at offset 512. The table has static storage, so
// the pointer stays valid for the whole run and the caller must not free it.
const char* CQ4470ResourceManager::GetBitmapTable(int32_t& count, int32_t& rowLength)
{
    count = kBitmapCount;
    rowLength = kRowLength;
    return kBitmapTable[0];
}
