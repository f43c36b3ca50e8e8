/*
 * Checks that CSingleton builds its object on the first GetSingleton call, hands that same object
 * back afterwards, and keeps a separate m_pInstance for each class it is given.
 */
#include <gtest/gtest.h>

#include "Framework/CSingleton.h"

namespace {

int g_constructions = 0;

struct CountedManager
{
    CountedManager() { ++g_constructions; }
    int nValue = 0;
};

struct OtherManager
{
    int nValue = 0;
};

}  // namespace

TEST(Singleton, FirstCallCreatesTheOneInstanceAndLaterCallsReturnIt)
{
    EXPECT_EQ(CSingleton<CountedManager>::m_pInstance, nullptr);
    CountedManager* const first = CSingleton<CountedManager>::GetSingleton();
    ASSERT_NE(first, nullptr);
    // A rebuilt or reset object would show 0 here instead of 7 on the second call.
    first->nValue = 7;
    CountedManager* const second = CSingleton<CountedManager>::GetSingleton();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->nValue, 7);
    EXPECT_EQ(g_constructions, 1);
    EXPECT_EQ(CSingleton<CountedManager>::m_pInstance, first);
}

TEST(Singleton, EachManagerClassHasItsOwnInstance)
{
    EXPECT_EQ(CSingleton<OtherManager>::m_pInstance, nullptr);
    CSingleton<CountedManager>::GetSingleton();
    EXPECT_EQ(CSingleton<OtherManager>::m_pInstance, nullptr);
    // C++ refuses to compare pointers to unrelated types, so both go through void*.
    EXPECT_NE(static_cast<void*>(CSingleton<OtherManager>::GetSingleton()),
              static_cast<void*>(CSingleton<CountedManager>::GetSingleton()));
}
