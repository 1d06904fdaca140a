/*
 * Puts the state of one sample, together with a bank number and a playing flag from the caller,
 * onto the page's controls. Each function looks its controls up by id, works out what they should
 * show and hands that to the shared display helpers; the wave graph is given the sample itself.
 * Nothing is remembered between calls, so a change to the sample shows only after the matching
 * function is called again. Tempo mode 1 means loop mode here, and that single test decides which
 * controls are enabled.
 */
#include "app/pages/samplelibrarian/SampleRefresh.h"

#include "app/layers/ControlRefresh.h"
#include "app/layers/PageControls.h"
#include "app/pages/samplelibrarian/SampleLibrarianControls.h"
#include "app/pages/samplelibrarian/SampleTempoText.h"
#include "controls/variants/Q4470ControlWaveGraph.h"
#include "device/data/Q4470SampleData.h"

namespace samplelibrarian {

namespace {

bool IsLoop(const CQ4470SampleData& sample)
{
    return sample.GetTempoMode() == 1;
}

}  // namespace

void ShowBankButtons(const CQ4470PageControls& controls, int32_t bank)
{
    // A bank number outside the button range matches no index and leaves the whole row unlit.
    for (size_t n = 0; n < kBankButtonIds.size(); ++n) {
        ShowValue(controls.At(kBankButtonIds[n]), static_cast<int32_t>(n) == bank ? 1 : 0);
    }
}

void ShowPlayMode(const CQ4470PageControls& controls, const CQ4470SampleData& sample)
{
    const int32_t mode = sample.GetTempoMode();
    for (const int id : {kLoopButtonId, kOneShotButtonId}) {
        // The mode a button stands for is its binding's value, so the button must exist before the
        // comparison; a missing one is skipped. A mode that matches neither binding leaves both
        // unlit.
        if (CYmControl* button = controls.At(id)) ShowValue(button, button->GetBinding().value == mode ? 1 : 0);
    }
    const bool loop = IsLoop(sample);
    ShowValue(controls.At(kGateTriggerId), sample.GetFlagB() != 0 ? 1 : 0, false);
    ShowEnabled(controls.At(kGateTriggerId), true);
    // In one-shot mode the box gets 1 whatever flag A holds. The sample keeps its own flag, which
    // shows again when this runs in loop mode.
    ShowValue(controls.At(kResetTriggerId), loop ? (sample.GetFlagA() != 0 ? 1 : 0) : 1, false);
    ShowEnabled(controls.At(kResetTriggerId), loop);
}

void ShowTempo(const CQ4470PageControls& controls, const CQ4470SampleData& sample)
{
    const bool loop = IsLoop(sample);
    CYmControl* field = controls.At(kTempoFieldId);
    ShowValue(field, TempoControlValue(sample.GetTempo()), false);
    ShowText(field, FormatTempoText(sample.GetTempo()));
    ShowEnabled(field, loop);
    ShowEnabled(controls.At(kTapButtonId), loop);
    for (size_t i = 0; i < kBeatButtonIds.size(); ++i) {
        CYmControl* beat = controls.At(kBeatButtonIds[i]);
        ShowValue(beat, static_cast<int32_t>(i) == sample.GetBeatIndex() ? 1 : 0);
        ShowEnabled(beat, loop);
    }
    ShowEnabled(controls.At(kTempoDownButtonId), loop);
    ShowEnabled(controls.At(kTempoUpButtonId), loop);
}

void ShowWaveGraph(const CQ4470PageControls& controls, const CQ4470SampleData& sample)
{
    // The cast gives null both for a missing control and for one of another type, and the graph is
    // then left out.
    if (auto* wave = dynamic_cast<CQ4470ControlWaveGraph*>(controls.At(kWaveGraphId))) wave->SetSampleData(&sample, true);
}

void ShowSlices(const CQ4470PageControls& controls, const CQ4470SampleData& sample)
{
    const bool loop = IsLoop(sample);
    for (size_t n = 0; n < kSliceButtonIds.size(); ++n) {
        CYmControl* button = controls.At(kSliceButtonIds[n]);
        // Only a result of exactly 1 lights the button; any other number counts as off.
        ShowValue(button, sample.IsSliceEnabled(static_cast<int32_t>(n)) == 1 ? 1 : 0);
        ShowEnabled(button, loop);
    }
}

void ShowPreviewButton(const CQ4470PageControls& controls, bool playing)
{
    ShowValue(controls.At(kPreviewButtonId), playing ? 0 : 1);
}

}  // namespace samplelibrarian
