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

std::vector<std::string> Backward(const CStringList& list) {
    std::vector<std::string> out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.emplace_back(list.GetPrev(pos));
    return out;
}

using Lines = std::vector<std::string>;

TEST(StringList, KeepsOrderBothWays) {
    CStringList list;
    list.AddTail("B");
    list.AddTail("C");
    list.AddHead("A");
    list.AddTail("");
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(Forward(list), (Lines{"A", "B", "C", ""}));
    EXPECT_EQ(Backward(list), (Lines{"", "C", "B", "A"}));
    EXPECT_STREQ(list.GetAt(list.FindIndex(2)), "C");
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(StringList, RemoveAtRelinksHeadMiddleAndTail) {
    CStringList list;
    for (const char* psz : {"0", "1", "2", "3", "4"})
        list.AddTail(psz);
    list.RemoveAt(list.FindIndex(2));
    list.RemoveAt(list.GetHeadPosition());
    list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(Forward(list), (Lines{"1", "3"}));
    EXPECT_EQ(Backward(list), (Lines{"3", "1"}));
    list.RemoveAt(list.GetHeadPosition());
    list.RemoveAt(list.GetHeadPosition());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    list.AddTail("again");
    EXPECT_EQ(Forward(list), (Lines{"again"}));
}

TEST(StringList, AllocatesNodesTenAtATime) {
    CStringList list;
    const long nBefore = failing_allocation::LiveBlocks();
    for (int i = 0; i < 10; ++i)
        list.AddTail(CString()); // empty strings need no storage of their own
    EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore + 1);
    list.AddTail(CString());
    EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore + 2);
    // Freed nodes are reused before a new block is taken.
    list.RemoveAt(list.GetHeadPosition());
    list.AddTail(CString());
    EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore + 2);
    list.RemoveAll();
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
        EXPECT_EQ(Backward(list), Lines(lines.rbegin(), lines.rend()));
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
