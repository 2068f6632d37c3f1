/*
 * Checks the order of lines in CStringList, its swapping, how it allocates, and its state after an
 * allocation fails. The allocation tests take the count of live blocks first and compare later
 * counts with it, so nothing else that stays allocated may be created in between. Forward reads a
 * list back through its positions, for comparison with plain strings.
 */
#include "classlib/StringList.h"
#include "tests/support/FailingAllocation.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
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
    // The length bounds the text, so only "C" is taken. The empty line before it counts as a line
    // of its own.
    list.AddTail("C, not this", 1);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(Forward(list), (Lines{"A", "B", "", "C"}));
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
    // Reading forward would not show a tail left behind by the swap; adding one more line does.
    b.AddTail("A2");
    EXPECT_EQ(Forward(b), (Lines{"A", "A2"})) << "the tail moved with the lines";
}

TEST(StringList, AllocatesStringsABlockAtATimeAndFreesThemWithTheList) {
    // Ten asked for: the power of two at or above; by default 256.
    for (const auto& [nAsked, nBlock] : {std::pair{10, 16}, {0, 256}}) {
        const long nBefore = failing_allocation::LiveBlocks();
        {
            // The optional lets either constructor build the list in place, and the inner scope
            // destroys it before the last count.
            std::optional<CStringList> list;
            if (nAsked > 0)
                list.emplace(nAsked);
            else
                list.emplace();
            for (int i = 0; i < nBlock; ++i)
                list->AddTail(CString()); // empty strings need no storage of their own
            EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore + 2)
                << nBlock << ": the table and one block";
            // One line more than the block holds adds a second block, while the table does not
            // grow.
            list->AddTail(CString());
            EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore + 3) << nBlock;
        }
        EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore) << nBlock;
    }
}

TEST(StringList, KeepsShortTextsInTheStringsAndLongOnesInOneBlockEach) {
    const std::string bytes = std::string(15, 'S') + std::string(16, 'L');
    // Taken after bytes is built, so the storage of that string cannot shift the counts.
    const long nBefore = failing_allocation::LiveBlocks();
    // With one string to a block each add needs a new block, so the counts go up by 2, 2, 1 and 2:
    // the first includes the table, and the 16-byte texts each add a block of their own.
    CStringList list(1);
    list.AddTail(CString(std::string(15, 's').c_str()));
    EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore + 2) << "the table and one block";
    list.AddTail(CString(std::string(16, 'l').c_str()));
    EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore + 4) << "a block and the text";
    // Made in place from bytes, alike.
    list.AddTail(bytes.data(), 15);
    EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore + 5) << "a block";
    list.AddTail(bytes.data() + 15, 16);
    EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore + 7) << "a block and the text";
    EXPECT_EQ(Forward(list), (Lines{std::string(15, 's'), std::string(16, 'l'),
                                    std::string(15, 'S'), std::string(16, 'L')}));
}

TEST(StringList, FailedAddLeavesTheListAsItWas) {
    // Sixteen strings fill the first block of sixteen, so the add needs a new block and a
    // copy of the text.
    const CString strLong(std::string(300, 'x').c_str());
    const auto addCopy = [&](CStringList& list) { list.AddTail(strLong); };
    const auto addInPlace = [&](CStringList& list) {
        list.AddTail(strLong.GetString(), strLong.GetLength());
    };
    for (const auto& add : {std::function<void(CStringList&)>(addCopy), {addInPlace}}) {
        // Each pass lets the failure fall later, on a new list with a full block, until the add
        // gets through. As it needs two allocations, that must not happen before nFail is 2.
        for (int nFail = 0;; ++nFail) {
            ASSERT_LT(nFail, 10) << "the add never got through";
            CStringList list(16);
            for (int i = 0; i < 16; ++i)
                list.AddTail(CString(std::to_string(i).c_str()));
            failing_allocation::FailAfter(nFail);
            bool bThrew = false;
            try {
                add(list);
            } catch (const CMemoryException&) {
                bThrew = true;
            }
            // Switched off before the checks, because Forward and the lines it returns need
            // storage themselves.
            failing_allocation::FailAfter(-1);
            const Lines lines = Forward(list);
            if (!bThrew) {
                EXPECT_EQ(lines.size(), 17u);
                EXPECT_GE(nFail, 2) << "the block and the copy both need storage";
                break;
            }
            ASSERT_EQ(lines.size(), 16u) << nFail;
            EXPECT_EQ(lines.back(), "15");
            // An add after the failure shows that the list can still grow from its old tail, not
            // merely be read.
            list.AddTail("after");
            EXPECT_EQ(Forward(list).back(), "after");
        }
    }
}

} // namespace
