#include "classlib/StringList.h"
#include "tests/support/FailingAllocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Forward(const CStringList& list) {
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.emplace_back(list.GetNext(pos));
    return out;
}

using Lines = std::vector<std::string>;

TEST(StringList, KeepsTheOrderOfAdding) {
    CStringList list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail("A");
    list.AddTail(CString("B"));
    list.AddTail("");
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Forward(list), (Lines{"A", "B", ""}));
}

TEST(StringList, SwapExchangesTheLines) {
    CStringList a;
    CStringList b;
    a.AddTail("A");
    b.AddTail("B1");
    b.AddTail("B2");
    a.Swap(b);
    EXPECT_EQ(Forward(a), (Lines{"B1", "B2"}));
    EXPECT_EQ(Forward(b), (Lines{"A"}));
    b.AddTail("A2");
    EXPECT_EQ(Forward(b), (Lines{"A", "A2"})) << "the tail moved with the lines";
}

TEST(StringList, AllocatesNodesTenAtATimeAndFreesThemWithTheList) {
    const long nBefore = failing_allocation::LiveBlocks();
    {
        CStringList list;
        for (int i = 0; i < 10; ++i)
            list.AddTail(CString()); // empty strings need no storage of their own
        EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore + 1);
        list.AddTail(CString());
        EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore + 2);
    }
    EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore);
}

TEST(StringList, FailedAddLeavesTheListAsItWas) {
    // Ten nodes fill the first block, so the add needs a new block and a copy of the text.
    const CString strLong(std::string(300, 'x').c_str());
    for (int nFail = 0;; ++nFail) {
        ASSERT_LT(nFail, 10) << "the add never got through";
        CStringList list;
        for (int i = 0; i < 10; ++i)
            list.AddTail(CString(std::to_string(i).c_str()));
        failing_allocation::FailAfter(nFail);
        bool bThrew = false;
        try {
            list.AddTail(strLong);
        } catch (const CMemoryException&) {
            bThrew = true;
        }
        failing_allocation::FailAfter(-1);
        const Lines lines = Forward(list);
        if (!bThrew) {
            EXPECT_EQ(lines.size(), 11u);
            EXPECT_GE(nFail, 2) << "the block and the copy both need storage";
            break;
        }
        ASSERT_EQ(lines.size(), 10u) << nFail;
        EXPECT_EQ(lines.back(), "9");
        list.AddTail("after");
        EXPECT_EQ(Forward(list).back(), "after");
    }
}

} // namespace
