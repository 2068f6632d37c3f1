/*
 * Resizes a CArray of plain records and checks what the elements hold afterwards, which accesses
 * raise an exception, and how storage is taken and given back. The failing_allocation helper
 * supplies what the array itself does not show: the number of live blocks, the number of
 * allocation attempts, and a failure on demand. Its counts are compared as differences, because
 * other code allocates too.
 */
#include "classlib/Array.h"
#include "tests/support/FailingAllocation.h"

#include <gtest/gtest.h>

namespace {

struct SRecord {
    int nA;
    int nB;
    float fC;
};

bool IsZero(const SRecord& r) {
    return r.nA == 0 && r.nB == 0 && r.fC == 0.0f;
}

TEST(Array, GrowingZeroFillsTheNewElements) {
    CArray<SRecord> arr;
    arr.SetSize(3, -1);
    ASSERT_EQ(arr.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(IsZero(arr[i])) << i;
}

TEST(Array, ShrinkingKeepsTheSurvivorsAndRegrowingZeroesTheRest) {
    CArray<SRecord> arr;
    arr.SetSize(3);
    // No record is all zero, the third being {3, -3, 1.0}, so stale contents cannot pass for
    // freshly zeroed ones.
    for (int i = 0; i < 3; ++i)
        arr[i] = SRecord{i + 1, -(i + 1), 0.5f * i};
    arr.SetSize(2);
    ASSERT_EQ(arr.GetSize(), 2);
    EXPECT_EQ(arr[1].nA, 2);
    EXPECT_EQ(arr[1].nB, -2);
    arr.SetSize(3); // the old third element lies in the kept storage: it must not come back
    EXPECT_TRUE(IsZero(arr[2]));
    EXPECT_EQ(arr[0].nA, 1);
}

TEST(Array, SizeZeroFreesTheStorage) {
    CArray<SRecord> arr;
    arr.SetSize(1000);
    // Counted after the storage exists, so freeing it must lower the count by exactly one.
    const long nBefore = failing_allocation::LiveBlocks();
    arr.SetSize(0);
    EXPECT_EQ(arr.GetSize(), 0);
    EXPECT_EQ(failing_allocation::LiveBlocks(), nBefore - 1);
}

TEST(Array, AccessOutsideRaisesInvalidArgument) {
    CArray<SRecord> arr;
    // In an empty array even index 0 is outside.
    EXPECT_THROW(arr[0], CInvalidArgException);
    arr.SetSize(2);
    EXPECT_NO_THROW(arr[1]);
    EXPECT_THROW(arr[2], CInvalidArgException);
    EXPECT_THROW(arr[-1], CInvalidArgException);
    // The const reference selects the const operator[], which needs its own bounds check.
    const CArray<SRecord>& constArr = arr;
    EXPECT_THROW(constArr[2], CInvalidArgException);
    EXPECT_THROW(constArr[-1], CInvalidArgException);
    EXPECT_THROW(arr.SetSize(-1), CInvalidArgException);
}

TEST(Array, FailedGrowthRaisesMemoryExceptionAndKeepsTheContents) {
    CArray<SRecord> arr;
    arr.SetSize(2);
    arr[1] = SRecord{7, 8, 9.0f};
    failing_allocation::FailAfter(0);
    EXPECT_THROW(arr.SetSize(100000), CMemoryException);
    // Ends the forced failure before the assertions below, which may allocate themselves.
    failing_allocation::FailAfter(-1);
    ASSERT_EQ(arr.GetSize(), 2);
    EXPECT_EQ(arr[1].nA, 7);
    EXPECT_EQ(arr[1].fC, 9.0f);
}

// Growth by a fixed step, however large, would take a thousand allocations here and copy
// quadratically; growth by a share of the size takes a few dozen.
TEST(Array, GrowingOneAtATimeReallocatesGeometrically) {
    CArray<SRecord> arr;
    const long nBefore = failing_allocation::Attempts();
    for (int i = 1; i <= 1000000; ++i)
        arr.SetSize(i);
    // Doubling from one passes 1000000 after 20 steps (2^20 = 1048576); 60 leaves room for a
    // smaller growth share.
    EXPECT_LT(failing_allocation::Attempts() - nBefore, 60);
}

} // namespace
