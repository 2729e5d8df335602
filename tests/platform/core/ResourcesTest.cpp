/*
 * Checks resource lookup two ways: the direct FindResource call, and the four steps of find, load,
 * size and lock. It also checks the not-found exception from a resource stream and strings looked
 * up by number.
 */
#include "platform/core/Resources.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Resources, NamesAndTypesCompareWithoutCase) {
    for (const char* name : {"Test_Hello", "TEST_HELLO", "test_hello"}) {
        const TResource* r = FindResource(name, "rcdata");
        ASSERT_NE(r, nullptr) << name;
        // The resource holds exactly the 14 bytes of this text, and the size counts no terminator.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data), r->size), "hello resource");
    }
    EXPECT_EQ(FindResource("Test_Hello", "WAVE"), nullptr);
}

TEST(Resources, TheFourStepsGiveTheBytes) {
    HRSRC info = FindResourceA(nullptr, "test_hello", RT_RCDATA);
    ASSERT_NE(info, nullptr);
    HGLOBAL data = LoadResource(nullptr, info);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, info), 14);
    EXPECT_EQ(std::string(static_cast<const char*>(LockResource(data)), 5), "hello");
    FreeResource(data);
    EXPECT_EQ(FindResourceA(nullptr, "NOPE", RT_RCDATA), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST(Resources, MissingResourceStreamNamesTheResource) {
    try {
        TResourceStream stream("5D", RT_BITMAP);
        FAIL() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), "Resource 5D not found");
    }
}

TEST(Resources, StringTablesByNumber) {
    EXPECT_EQ(LoadStr(9001), "First test message");
    EXPECT_EQ(LoadStr(9002), "Two\nlines");
    // A number with no string gives an empty string rather than an exception.
    EXPECT_EQ(LoadStr(9999), "");
}
