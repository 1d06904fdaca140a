/*
 * Exercises reference counting and naming through a subclass whose destructor sets a flag owned by
 * the test, so a deletion can still be seen once the object is gone.
 */
#include "framework/core/YmObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Tracked : public CYmObject {
public:
    explicit Tracked(bool& deleted) : m_deleted(deleted) {}
    ~Tracked() override { m_deleted = true; }

private:
    // Refers to a local of the test, which must outlive the object.
    bool& m_deleted;
};

TEST(YmObject, LastReleaseDeletes)
{
    bool deleted = false;
    auto* object = new Tracked(deleted);
    EXPECT_EQ(object->GetRefCount(), 1);
    object->AddRef();
    EXPECT_EQ(object->ReleaseRef(), 1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(object->ReleaseRef(), 0);
    EXPECT_TRUE(deleted);
}

TEST(YmObject, RefHolderGivesUpItsReference)
{
    bool deleted = false;
    {
        auto first = YmRef<Tracked>::Adopt(new Tracked(deleted));
        YmRef<Tracked> second = first;
        // Adopt takes over the initial count of 1 without raising it; the copy makes it 2.
        EXPECT_EQ(first->GetRefCount(), 2);
        first.Reset();
        EXPECT_FALSE(deleted);
    }
    // Reset took the count to 1, and second leaving the block took it to 0.
    EXPECT_TRUE(deleted);
}

TEST(YmObject, NameKeepsAtMost31Characters)
{
    bool deleted = false;
    auto object = YmRef<Tracked>::Adopt(new Tracked(deleted));
    EXPECT_STREQ(object->GetName(), "");
    object->SetName(std::string(40, 'x').c_str());
    EXPECT_EQ(std::string(object->GetName()), std::string(31, 'x'));
    object->SetName(nullptr);
    EXPECT_STREQ(object->GetName(), "");
}

}  // namespace
