/*
 * Checks how an alert request turns into a message box, and how the box's answer turns into a
 * result number. A scripted box stands in for the real one: it gives the answer a test sets and
 * keeps the last request, so the tests call the alert and then read buttons, icon, text, caption
 * and owner from it.
 */
#include "framework/dialogs/YmAlert.h"

#include "native/ui/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using native::MessageAnswer;
using native::MessageButtons;
using native::MessageIcon;

class AlertTest : public ::testing::Test {
protected:
    // Declared before m_installed, which refers to it; members are destroyed in reverse, so the
    // backend is removed while the box still exists.
    native::ScriptedMessageBox m_box;
    native::ScopedMessageBoxBackend m_installed{m_box};
};

TEST_F(AlertTest, StyleBitsChooseButtonsAndIcon)
{
    // The low four bits pick the buttons: 3, C and D have their own sets and the other values
    // tried give OK. The next four pick the icon: 2, 4 and 8 have one and the others tried have
    // none. So 0x8D splits into 8, a warning, and D, Yes/No/Cancel.
    const struct {
        uint32_t style;
        MessageButtons buttons;
        MessageIcon icon;
    } cases[] = {
        {0x00, MessageButtons::kOk, MessageIcon::kNone},
        {0x03, MessageButtons::kOkCancel, MessageIcon::kNone},
        {0x0C, MessageButtons::kYesNo, MessageIcon::kNone},
        {0x0D, MessageButtons::kYesNoCancel, MessageIcon::kNone},
        {0x01, MessageButtons::kOk, MessageIcon::kNone},
        {0x04, MessageButtons::kOk, MessageIcon::kNone},
        {0x0F, MessageButtons::kOk, MessageIcon::kNone},
        {0x22, MessageButtons::kOk, MessageIcon::kError},
        {0x43, MessageButtons::kOkCancel, MessageIcon::kInformation},
        {0x8D, MessageButtons::kYesNoCancel, MessageIcon::kWarning},
        {0x8C, MessageButtons::kYesNo, MessageIcon::kWarning},
        {0x10, MessageButtons::kOk, MessageIcon::kNone},
        {0x30, MessageButtons::kOk, MessageIcon::kNone},
        {0xF2, MessageButtons::kOk, MessageIcon::kNone},
        {0x182, MessageButtons::kOk, MessageIcon::kWarning},  // bits above 7 play no part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        CYmAlert().Alert("text", "caption", c.style, nullptr);
        EXPECT_EQ(m_box.Last().buttons, c.buttons);
        EXPECT_EQ(m_box.Last().icon, c.icon);
        EXPECT_TRUE(m_box.Last().foreground);
    }
}

TEST_F(AlertTest, AnswersMapToTheFrameworkResults)
{
    // Cancel, closing the box and a box that could not be shown all give 0, so a caller cannot
    // tell them apart.
    const struct {
        MessageAnswer answer;
        int result;
    } cases[] = {
        {MessageAnswer::kOk, 1},     {MessageAnswer::kYes, 2},    {MessageAnswer::kNo, 3},
        {MessageAnswer::kCancel, 0}, {MessageAnswer::kClosed, 0}, {MessageAnswer::kNotShown, 0},
    };
    for (const auto& c : cases) {
        m_box.Answer(c.answer);
        EXPECT_EQ(CYmAlert().Alert("t", "c", 0x8D, nullptr), c.result);
    }
}

TEST_F(AlertTest, TextCaptionAndOwnerReachTheBoxUnchanged)
{
    // A made-up handle, used just to compare its value.
    auto* owner = reinterpret_cast<native::NativeWindow>(0x1234);
    // The percent signs and tags would come out changed if the text were taken as a format string
    // or as markup.
    CYmAlert().Alert("100% <b>sure</b> & %s %n", "My caption", 0, owner);
    EXPECT_EQ(m_box.Last().text, "100% <b>sure</b> & %s %n");
    EXPECT_EQ(m_box.Last().caption, "My caption");
    EXPECT_EQ(m_box.Last().owner, owner);
    // A null text has to arrive as an empty string.
    CYmAlert().Alert(nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(m_box.Last().text, "");
    EXPECT_EQ(m_box.Last().owner, nullptr);
}

TEST_F(AlertTest, AskSaveChangesPutsTheNameInAsData)
{
    m_box.Answer(MessageAnswer::kNo);
    // The result 3 is the one for No, as in the answer table above.
    EXPECT_EQ(CYmAlert().AskSaveChanges("50%s %d <i>.t5a", nullptr), 3);
    EXPECT_EQ(m_box.Last().text, "Save changes to 50%s %d <i>.t5a ?");
    EXPECT_EQ(m_box.Last().caption, "Alert");
    EXPECT_EQ(m_box.Last().buttons, MessageButtons::kYesNoCancel);
    EXPECT_EQ(m_box.Last().icon, MessageIcon::kWarning);

    // The whole message would need 418 characters: 16 before the name, 400 for it and 2 after. It
    // has to stop at 255, with its beginning intact.
    CYmAlert().AskSaveChanges(std::string(400, 'n').c_str(), nullptr);
    EXPECT_EQ(m_box.Last().text.size(), 255u);
    EXPECT_EQ(m_box.Last().text.substr(0, 17), "Save changes to n");
}

}  // namespace
