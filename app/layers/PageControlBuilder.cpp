/*
 * Turns a page's table of control rows into controls on a layer. BuildPageControls cuts the table
 * into runs of neighbouring rows of one kind, and AddRun pairs that kind with a layer factory and
 * a creator. The creator fills one layout record per row, and records and bindings then go to the
 * factory in one call. The same id counter is passed to the runs in table order, so moving a row
 * can change ids. The first run that fails ends the build.
 */
#include "app/layers/PageControlBuilder.h"

#include "app/layers/Q4470LayerBase.h"
#include "controls/meter/YmControlHorizontalVuMeter.h"
#include "controls/switch/YmControlBitmapList.h"
#include "framework/application/YmAccessors.h"
#include "framework/managers/YmStringTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Every value parameter of the editor steps with these two strips.
constexpr const char* kIncrementStrip = "ButtonUpSmall";
constexpr const char* kDecrementStrip = "ButtonDownSmall";

// A name copied into a record's fixed field, cut to fit and always terminated; a null name
// leaves the field empty.
template <size_t N>
void CopyName(char (&field)[N], const char* name)
{
    if (name == nullptr) return;
    // strncpy writes no terminator when the name has N - 1 characters or more, so the next line
    // sets it: with N = 16, a name of 20 characters keeps its first 15.
    std::strncpy(field, name, N - 1);
    field[N - 1] = '\0';
}

// The record at the row's position, the background taken where the row says.
template <typename Record>
Record Placed(const PageControlSpec& row)
{
    // Value-initialised, so whatever a creator does not set has a defined value instead of
    // leftover memory.
    Record record{};
    record.x = row.x;
    record.y = row.y;
    // Each axis is decided by itself: a row at x = 10 with kOwnPosition takes its background from
    // 10, while any other backgroundX is used as given and the control stays at 10.
    record.backgroundX = row.backgroundX != PageControlSpec::kOwnPosition ? row.backgroundX : row.x;
    record.backgroundY = row.backgroundY != PageControlSpec::kOwnPosition ? row.backgroundY : row.y;
    return record;
}

// The last entry index of a string-table list; 0 without the list.
int32_t LastEntryOf(const char* list)
{
    const CYmStringTable* strings = GetYmStringTable();
    const int count = strings != nullptr ? strings->GetCount(list) : 0;
    // Indices start at 0, so a list of 5 entries gives 4. A count of 0 would give -1 and is raised
    // to 0.
    return std::max(count - 1, 0);
}

// --- One creator per kind: its layout record from a row -----------------------------------------

ButtonDescriptor MakeButton(const PageControlSpec& row)
{
    auto record = Placed<ButtonDescriptor>(row);
    CopyName(record.bitmapName, row.bitmap);
    record.states = row.states;
    return record;
}

Q4470OnOffButtonDescriptor MakeOnOffButton(const PageControlSpec& row)
{
    auto record = Placed<Q4470OnOffButtonDescriptor>(row);
    CopyName(record.bitmapName, row.bitmap);
    return record;
}

Q4470TextButtonDescriptor MakeTextButton(const PageControlSpec& row)
{
    auto record = Placed<Q4470TextButtonDescriptor>(row);
    CopyName(record.fontName, row.font);
    CopyName(record.buttonBitmapName, row.bitmap);
    return record;
}

Q4470StaticTextDescriptor MakeCaption(const PageControlSpec& row)
{
    auto record = Placed<Q4470StaticTextDescriptor>(row);
    record.width = row.width;
    record.height = row.height;
    CopyName(record.fontName, row.font);
    record.maximumLength = row.characters;
    // Assigned directly, not through CopyName, so no fixed field cuts the text here.
    record.initialText = row.text;
    record.textColour = row.colour;
    record.centred = row.centred ? 1 : 0;
    record.bottomLine = row.bottomLine ? 1 : 0;
    return record;
}

StaticTextDescriptor MakePopupText(const PageControlSpec& row)
{
    auto record = Placed<StaticTextDescriptor>(row);
    record.width = row.width;
    record.height = row.height;
    CopyName(record.fontName, row.font);
    record.maximumLength = row.characters;
    record.initialText = row.text;
    // Fixed for this kind; the row's centred and bottomLine settings are not read here, unlike in
    // MakeCaption.
    record.proportional = true;
    record.textColour = row.colour;
    return record;
}

Q4470EditTextDescriptor MakeEditText(const PageControlSpec& row)
{
    auto record = Placed<Q4470EditTextDescriptor>(row);
    record.width = row.width;
    record.height = row.height;
    CopyName(record.fontName, row.font);
    record.characters = row.characters;
    record.minimum = row.minimum;
    record.maximum = row.maximum;
    record.textColour = row.colour;
    record.centred = row.centred ? 1 : 0;
    return record;
}

Q4470ValueParameterDescriptor MakeValue(const PageControlSpec& row)
{
    auto record = Placed<Q4470ValueParameterDescriptor>(row);
    // The row's width and height size the edit field alone. Its bitmap is not read, since both
    // step buttons use the shared strips.
    record.editWidth = row.width;
    record.editHeight = row.height;
    CopyName(record.fontName, row.font);
    CopyName(record.incrementBitmapName, kIncrementStrip);
    CopyName(record.decrementBitmapName, kDecrementStrip);
    record.characters = row.characters;
    record.minimum = row.minimum;
    record.maximum = row.maximum;
    record.displayOffset = row.displayOffset;
    return record;
}

Q4470PopupParameterDescriptor MakePopup(const PageControlSpec& row)
{
    auto record = Placed<Q4470PopupParameterDescriptor>(row);
    record.textWidth = row.width;
    record.height = row.height;
    CopyName(record.fontName, row.font);
    CopyName(record.buttonBitmapName, row.bitmap);
    record.textMaximumLength = row.characters;
    // The row's text is the key of the string-table list, and with kListLength it also sets the
    // range: a list of 8 entries gives a maximum of 7. The table is read at this moment, so it
    // must be loaded before the page is built, or the maximum becomes 0.
    record.maximum = row.maximum == PageControlSpec::kListLength ? LastEntryOf(row.text) : row.maximum;
    CopyName(record.listKey, row.text);
    return record;
}

Q4470CheckBoxDescriptor MakeCheckBox(const PageControlSpec& row)
{
    auto record = Placed<Q4470CheckBoxDescriptor>(row);
    record.width = row.width;
    record.height = row.height;
    CopyName(record.labelFontName, row.font);
    CopyName(record.buttonBitmapName, row.bitmap);
    record.labelMaximumLength = row.characters;
    CopyName(record.label, row.text);
    return record;
}

WaveGraphDescriptor MakeWaveGraph(const PageControlSpec& row)
{
    auto record = Placed<WaveGraphDescriptor>(row);
    record.width = row.width;
    record.height = row.height;
    record.waveColour = row.colour;
    return record;
}

VuMeterDescriptor MakeVuMeter(const PageControlSpec& row)
{
    auto record = Placed<VuMeterDescriptor>(row);
    CopyName(record.bitmapName, row.bitmap);
    // Rows hold their limits in the same columns as the other kinds; the meter's record takes them
    // as floats.
    record.minimum = static_cast<float>(row.minimum);
    record.maximum = static_cast<float>(row.maximum);
    record.direct = row.direct ? 1 : 0;
    record.decay = row.decay;
    record.peakHold = row.peakHold;
    return record;
}

BitmapListDescriptor MakeBitmapList(const PageControlSpec& row)
{
    auto record = Placed<BitmapListDescriptor>(row);
    CopyName(record.bitmapName, row.bitmap);
    // For this kind the states column gives the number of frames.
    record.frames = row.states;
    return record;
}

// --- The factory calls --------------------------------------------------------------------------

template <typename Record>
using Factory = bool (CQ4470LayerBase::*)(const Record*, const ControlBinding*, int, int32_t*, CVokBmp*);

// One factory call for rows of one kind.
template <typename Record>
bool AddRun(CQ4470LayerBase& layer, Factory<Record> factory, Record (*make)(const PageControlSpec&),
            std::span<const PageControlSpec> run, int32_t* nextId)
{
    std::vector<Record> records;
    std::vector<ControlBinding> bindings;
    records.reserve(run.size());
    bindings.reserve(run.size());
    for (const PageControlSpec& row : run) {
        // Record and binding come from the same row and are appended together, so equal indices in
        // the two arrays belong to the same control.
        records.push_back(make(row));
        bindings.push_back(BindingOf(row));
    }
    // Both arrays are local and end with this call, so a factory must copy whatever it keeps from
    // them.
    return (layer.*factory)(records.data(), bindings.data(), static_cast<int>(run.size()), nextId, nullptr);
}

bool AddRun(CQ4470LayerBase& layer, std::span<const PageControlSpec> run, int32_t* nextId)
{
    using Layer = CQ4470LayerBase;
    // Reading the first row needs a run that is not empty, and its kind stands for the whole run.
    // BuildPageControls ensures both. A new kind needs a case here with a factory and creator for
    // the same record type.
    switch (run.front().kind) {
    case PageControlKind::kButton: return AddRun<ButtonDescriptor>(layer, &Layer::AddQ4470Buttons, MakeButton, run, nextId);
    case PageControlKind::kOnOffButton:
        return AddRun<Q4470OnOffButtonDescriptor>(layer, &Layer::AddQ4470OnOffButtons, MakeOnOffButton, run, nextId);
    case PageControlKind::kTextButton:
        return AddRun<Q4470TextButtonDescriptor>(layer, &Layer::AddQ4470TextButtons, MakeTextButton, run, nextId);
    case PageControlKind::kCaption:
        return AddRun<Q4470StaticTextDescriptor>(layer, &Layer::AddQ4470StaticTexts, MakeCaption, run, nextId);
    case PageControlKind::kPopupText:
        return AddRun<StaticTextDescriptor>(layer, &Layer::AddQ4470PopupStaticTexts, MakePopupText, run, nextId);
    case PageControlKind::kEditText:
        return AddRun<Q4470EditTextDescriptor>(layer, &Layer::AddQ4470EditTexts, MakeEditText, run, nextId);
    case PageControlKind::kValue:
        return AddRun<Q4470ValueParameterDescriptor>(layer, &Layer::AddQ4470ValueParameters, MakeValue, run, nextId);
    case PageControlKind::kPopup:
        return AddRun<Q4470PopupParameterDescriptor>(layer, &Layer::AddQ4470PopupParameters, MakePopup, run, nextId);
    case PageControlKind::kCheckBox:
        return AddRun<Q4470CheckBoxDescriptor>(layer, &Layer::AddQ4470CheckBoxes, MakeCheckBox, run, nextId);
    case PageControlKind::kWaveGraph:
        return AddRun<WaveGraphDescriptor>(layer, &Layer::AddQ4470WaveGraphs, MakeWaveGraph, run, nextId);
    case PageControlKind::kVuMeter:
        return AddRun<VuMeterDescriptor>(layer, &Layer::AddHorizontalVuMeters, MakeVuMeter, run, nextId);
    case PageControlKind::kBitmapList:
        return AddRun<BitmapListDescriptor>(layer, &Layer::AddBitmapLists, MakeBitmapList, run, nextId);
    }
    // Reached by a kind without a case above; the whole build then reports failure.
    return false;
}

}  // namespace

bool BuildPageControls(CQ4470LayerBase& layer, std::span<const PageControlSpec> rows, int32_t* nextId)
{
    // There is no step in the loop header because first jumps to the end of each run. Kinds
    // caption, caption, value, caption give three runs of 2, 1 and 1 rows: only neighbours are
    // joined, which keeps the table's order. An empty table makes no call and succeeds.
    for (size_t first = 0; first < rows.size();) {
        size_t end = first + 1;
        while (end < rows.size() && rows[end].kind == rows[first].kind) ++end;
        // Runs built before a failure are not taken back here, so after false the layer may hold
        // part of the page.
        if (!AddRun(layer, rows.subspan(first, end - first), nextId)) return false;
        first = end;
    }
    return true;
}
