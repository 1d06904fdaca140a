/*
 * Checks how the Ext Ctrl sub-page is put together: the geometry of its two columns, the ids and
 * bindings of the list, and the life of the three parameter pages. Control positions and sizes are
 * compared with the generated skin tables, so a layout that drifts from the artwork fails. The
 * container makes a parameter page when a controller of its kind is first selected and reuses it
 * later, which is why the tests select a controller before looking at a page. The last tests take
 * the container out of the window and back, and send edit commands through it.
 */
#include "ExtCtrlFixture.h"

#include "app/pages/extctrl/Q4470ExtCtrlSliderLayer.h"
#include "app/pages/extctrl/Q4470ExtCtrlSwitchLayer.h"
#include "app/pages/extctrl/Q4470ExtCtrlXyPadLayer.h"
#include "tools/skingen/SkinGeometry.h"

#include <set>
#include <tuple>

namespace extctrltest {
namespace {

using Corner = std::tuple<int, int>;

// Top-left corners of a layer's controls and of the composites' children, in layer coordinates.
std::multiset<Corner> CornersOf(const CYmWindowLayer& layer)
{
    // A multiset, so that two controls on the same corner count as two and fail the check for
    // exactly one.
    std::multiset<Corner> corners;
    for (CYmControl* control : layer.GetYmControls()) {
        // A composite adds its children's corners and not its own, since the skin places its parts
        // one by one.
        if (auto* composite = dynamic_cast<CYmCompositeControl*>(control)) {
            for (int i = 0; i < composite->GetChildCount(); ++i) {
                const CVokRect& rect = composite->GetChildWidget(i)->GetRect();
                corners.insert({rect.left, rect.top});
            }
            continue;
        }
        const CVokRect& rect = control->GetWidget()->GetRect();
        corners.insert({rect.left, rect.top});
    }
    return corners;
}

// Every skin placement of the layer is the corner of a control, and every strip's control has
// the strip's frame size.
void ExpectOnPlacements(const CYmWindowLayer& layer, const char* skinLayer)
{
    SCOPED_TRACE(skinLayer);
    const std::multiset<Corner> corners = CornersOf(layer);
    // Counted so that a layer name missing from the table fails at the end and does not pass with
    // nothing compared.
    int placements = 0;
    for (const skin::Placement& placement : skin::kPlacements) {
        if (std::string(placement.layer) != skinLayer) continue;
        ++placements;
        EXPECT_EQ(corners.count({placement.x, placement.y}), 1u) << placement.x << ", " << placement.y;
    }
    for (CYmControl* control : layer.GetYmControls()) {
        if (dynamic_cast<CYmCompositeControl*>(control) != nullptr) continue;
        const CVokRect& rect = control->GetWidget()->GetRect();
        // Looks for the placement on this control's corner. A placement without an image has no
        // size to compare and is passed over here, though its corner was checked above.
        for (const skin::Placement& placement : skin::kPlacements) {
            if (std::string(placement.layer) != skinLayer || placement.image == nullptr) continue;
            if (placement.x != rect.left || placement.y != rect.top) continue;
            const skin::ImageGeometry* image = skin::FindImage(placement.image);
            // A failed assertion leaves only this helper, and the calling test goes on with its
            // next layer.
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(rect.Width(), image->width) << control->GetName();
            // Height is that of one frame and not of the whole strip, because a control shows one
            // frame at a time.
            EXPECT_EQ(rect.Height(), image->frameHeight) << control->GetName();
        }
    }
    EXPECT_GT(placements, 0);
}

TEST_F(ExtCtrlFixture, TheListAndThePageOfTheSelectedControllerShowBesideEachOther)
{
    ASSERT_NE(List(), nullptr);
    // The columns meet at x = 360 and share their top at 168 and their bottom at 168 + 358 = 526.
    EXPECT_EQ(List()->GetRect(), (CVokRect{0, kTop, 360, kTop + kHeight}));
    EXPECT_EQ(host->GetExtCtrl(), 4);
    EXPECT_EQ(container->GetCurrentParamPage(), 0);
    ASSERT_NE(dynamic_cast<CQ4470ExtCtrlSwitchLayer*>(ParamPage()), nullptr);
    EXPECT_EQ(ParamPage()->GetRect(), (CVokRect{360, kTop, 700, kTop + kHeight}));
    // Pages 1 and 2 do not exist until a slider or the pad is selected.
    EXPECT_EQ(container->GetParamPage(1), nullptr);
    EXPECT_EQ(container->GetParamPage(2), nullptr);
}

TEST_F(ExtCtrlFixture, ControllerIdsAndBindingsFollowTheirCreationOrder)
{
    const CQ4470GlobalExtCtrlLayer& list = *List();
    ASSERT_EQ(list.GetControlCount(), 19);
    const char* names[] = {"A.BankA",   "A.BankB",   "A.BankC",   "A.BankD",  "A.PrgMem1", "A.PrgMem2", "A.PrgMem3",
                           "A.PrgMem4", "A.PrgMem5", "A.PrgMem6", "A.PrgMem7", "A.PrgMem8", "A.FxDepth", "A.Slider",
                           "A.HoldSw",  "A.PadXY",   "A.PadTouch"};
    // Ids follow controller numbers up to 11 and then part from them: ids 12 to 16 stand for
    // controllers 14, 15, 12, 16 and 13. Code that goes from an id to a controller has to use the
    // binding's value.
    const int32_t controllers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 12, 16, 13};
    for (int id = 0; id < 17; ++id) {
        const ControlBinding& binding = list.GetControl(id)->GetBinding();
        SCOPED_TRACE(names[id]);
        EXPECT_STREQ(binding.name, names[id]);
        EXPECT_EQ(binding.value, controllers[id]);
        // For the pad this gives 22 + 16 = 38, which is also the row of its first pad.
        EXPECT_EQ(binding.group, 22 + controllers[id]);
        EXPECT_EQ(binding.item, 1);
        EXPECT_EQ(binding.kind, 0);
        // The pad and Pad Touch buttons are the two that are not bound.
        EXPECT_EQ(binding.bound, controllers[id] != 16 && controllers[id] != 13);
    }
    EXPECT_STREQ(list.GetControl(17)->GetName(), "P.PadPattern");
    EXPECT_STREQ(list.GetControl(18)->GetName(), "B.PadPattern");
    EXPECT_EQ(list.GetControl(18)->GetBinding().group, 21);
    EXPECT_EQ(list.GetControl(18)->GetBinding().kind, 2);
}

TEST_F(ExtCtrlFixture, EveryLayerSitsOnItsSkinPlacements)
{
    ExpectOnPlacements(*List(), "ExtCtrlList");
    // Controller 4 is selected at the start, so the page in front is the switch page.
    ExpectOnPlacements(*ParamPage(), "ExtCtrlSwitch");
    Select(15);
    ASSERT_NE(dynamic_cast<CQ4470ExtCtrlSliderLayer*>(ParamPage()), nullptr);
    ExpectOnPlacements(*ParamPage(), "ExtCtrlSlider");
    Select(16);
    ASSERT_NE(dynamic_cast<CQ4470ExtCtrlXyPadLayer*>(ParamPage()), nullptr);
    Put(21, -1, 3);  // all eight rows shown
    Broadcast(5);
    ExpectOnPlacements(*ParamPage(), "ExtCtrlXyPad");
}

TEST_F(ExtCtrlFixture, EachParameterPageIsMadeOnceAndExchangedWithTheControllerKind)
{
    // Keeps the first page's pointer, to prove later that coming back to a switch shows the same
    // object and not a new one.
    CYmWindowLayer* switches = ParamPage();
    Select(14);
    CYmWindowLayer* sliders = ParamPage();
    EXPECT_EQ(container->GetCurrentParamPage(), 1);
    Select(16);
    EXPECT_EQ(container->GetCurrentParamPage(), 2);
    Select(12);
    EXPECT_EQ(ParamPage(), switches);
    Select(15);
    EXPECT_EQ(ParamPage(), sliders);
    // Only the list and the page in front are in the window.
    const auto& layers = window->GetLayers();
    EXPECT_EQ(std::count(layers.begin(), layers.end(), switches), 0);
    EXPECT_EQ(std::count(layers.begin(), layers.end(), sliders), 1);
}

TEST_F(ExtCtrlFixture, RemovingTheSubPageTakesBothColumnsAndAddingItShowsTheHostsPage)
{
    window->RemoveLayer(container, false);
    const auto& layers = window->GetLayers();
    EXPECT_EQ(std::count(layers.begin(), layers.end(), List()), 0);
    // The selection changes while the container is out of the window, so adding it again has to
    // ask the host and not rely on its own last page.
    host->SelectExtCtrl(16);
    window->AddLayer(container, false);
    Deliver();
    EXPECT_EQ(container->GetCurrentParamPage(), 2);
    EXPECT_EQ(std::count(layers.begin(), layers.end(), List()), 1);
    EXPECT_EQ(std::count(layers.begin(), layers.end(), container->GetParamPage(2)), 1);
}

TEST_F(ExtCtrlFixture, TheEditMenuReachesTheListThroughTheContainer)
{
    SetEntry(4, 1, 64, 2, 1);
    container->Copy();
    // Copy must come first, as Delete puts the selected setup back to its default.
    EXPECT_EQ(FromClipboard(), Record(4, 0, EntryOf(4)));
    container->Delete();
    // A freshly made data object supplies the default that the deleted setup is compared with.
    CQ4470GlobalData defaults;
    ExtCtrlEntry entry;
    ASSERT_TRUE(defaults.GetExtCtrlEntry(&entry, 4));
    EXPECT_EQ(EntryOf(4), entry.value);
    EXPECT_TRUE(host->IsModified());
}

}  // namespace
}  // namespace extctrltest
