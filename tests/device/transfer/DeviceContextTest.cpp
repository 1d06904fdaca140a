/*
 * Checks that a CQ4470DeviceContextScope installs a transfer link, a progress factory and the
 * owner of alerts together, and takes them out again when it ends. The fixture builds the context
 * from its own link and headless parent plus two free functions, and the tests read the global
 * accessors before, inside and after the scope. Alerts go to a scripted message box that records
 * their native owner, so the owner lookup is tested without a display. What is installed is
 * global, so a test that sets a part itself puts null back before it ends.
 */
#include "device/transfer/Q4470DeviceContext.h"

#include "device/exceptions/Q4470Exception.h"
#include "device/progress/Q4470Progress.h"
#include "device/transfer/Q4470DeviceTransfer.h"
#include "native/dialogs/HeadlessDialogs.h"
#include "native/ui/ScriptedMessageBox.h"

#include <gtest/gtest.h>

namespace {

class RecordingLink : public CQ4470DeviceTransferLink {
public:
    CQ4470MidiManager* GetTransferManager() override { return nullptr; }
    void SetTransferBusy(bool) override {}
};

// The two addresses are tokens that are compared and never dereferenced here.
CYmWindow* const kOwner = reinterpret_cast<CYmWindow*>(0x10);
const native::NativeWindow kNativeOwner = reinterpret_cast<native::NativeWindow>(0x20);

CYmWindow* Owner()
{
    return kOwner;
}

native::NativeWindow NativeOf(CYmWindow* window)
{
    return window == kOwner ? kNativeOwner : nullptr;
}

class DeviceContextTest : public ::testing::Test {
protected:
    Q4470DeviceContext Context() { return Q4470DeviceContext{&link, &parent, &Owner, &NativeOf}; }
    // The native owner of an exception's alert, as the box was shown.
    native::NativeWindow AlertOwner()
    {
        CQ4470Exception(0).ShowAlert();
        return box.Last().owner;
    }

    native::ScriptedMessageBox box{native::MessageAnswer::kOk};
    // Declared after box, so it is destroyed before the box it was given.
    native::ScopedMessageBoxBackend installed{box};
    native::HeadlessDialogs dialogs;
    native::HeadlessDialogParent parent;
    RecordingLink link;
};

TEST_F(DeviceContextTest, EveryPartIsInstalledInOneCallAndRemovedAtItsEnd)
{
    ASSERT_EQ(GetQ4470DeviceTransferLink(), nullptr);
    ASSERT_EQ(CreateQ4470Progress(), nullptr);
    ASSERT_EQ(AlertOwner(), nullptr);
    {
        CQ4470DeviceContextScope scope(Context());
        EXPECT_EQ(GetQ4470DeviceTransferLink(), &link);
        std::unique_ptr<CQ4470Progress> progress = CreateQ4470Progress();
        ASSERT_NE(progress, nullptr);
        progress->Open("Receiving...", 3, false, nullptr);
        EXPECT_FALSE(parent.IsInputEnabled());  // the dialog opened over the context's parent
        progress->Close();
        EXPECT_EQ(AlertOwner(), kNativeOwner);
    }
    EXPECT_EQ(GetQ4470DeviceTransferLink(), nullptr);
    EXPECT_EQ(CreateQ4470Progress(), nullptr);
    EXPECT_EQ(AlertOwner(), nullptr);
    // Both the alerts' owner and the resolver went.
    CQ4470Exception::SetOwnerProvider(&Owner);
    // The provider is back, so a null owner here means the resolver is gone; had it stayed, the
    // alert would get kNativeOwner.
    EXPECT_EQ(AlertOwner(), nullptr);
    CQ4470Exception::SetOwnerProvider(nullptr);
    CQ4470MessageBox::SetOwnerWindowResolver(&NativeOf);
    // The mirror case: the resolver is back but no provider names a window for it.
    EXPECT_EQ(AlertOwner(), nullptr);
    CQ4470MessageBox::SetOwnerWindowResolver(nullptr);
}

TEST_F(DeviceContextTest, ALinkInstalledSinceStaysWhenTheScopeEnds)
{
    RecordingLink other;
    {
        CQ4470DeviceContextScope scope(Context());
        SetQ4470DeviceTransferLink(&other);
    }
    // The scope must clear the link only if it is still its own; the progress factory was not
    // replaced, so it goes as usual.
    EXPECT_EQ(GetQ4470DeviceTransferLink(), &other);
    EXPECT_EQ(CreateQ4470Progress(), nullptr);
    // The global still points at a local of this test and must not outlive it.
    SetQ4470DeviceTransferLink(nullptr);
}

}  // namespace
