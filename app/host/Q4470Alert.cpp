#include "app/host/Q4470Alert.h"

#include "device/messagebox/Q4470MessageBox.h"
#include "native/core/Utf8.h"
#include "platform/VokStringResource.h"
#include "platform/window/VokWindow.h"

std::string CQ4470Alert::SaveChangesText(const char* fileTitle)
{
    std::string text = VokLoadString(kSaveChangesMessage);
    if (text.empty()) text = "Save changes to %s ?";
    // The title goes in as text: a '%' in a file name is never read as a format.
    const size_t mark = text.find("%s");
    if (mark != std::string::npos) text.replace(mark, 2, fileTitle != nullptr ? fileTitle : "");
    return std::string(native::Utf8PrefixCharacters(text, kMaxTextLength));
}

int CQ4470Alert::AskSaveChanges(const char* fileTitle, CVokWindow* owner)
{
    native::NativeWindow native =
        owner != nullptr && owner->GetNativeWindow() != nullptr ? owner->GetNativeWindow()->Toolkit() : nullptr;
    return Alert(SaveChangesText(fileTitle).c_str(), CQ4470MessageBox::kCaption, kSaveChangesStyle, native);
}
