// The guards of function-local statics that the module uses in place of libstdc++'s
// (classlib/DllStaticGuard.cpp), linked into this program the same way: the guard calls here
// and those of the statics below are the module's.
#include "classlib/Win32Handles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cxxabi.h>
#include <thread>
#include <vector>

namespace {

using __cxxabiv1::__guard;

unsigned char FirstByte(const __guard& guard) {
    return *reinterpret_cast<const unsigned char*>(&guard);
}

// Lets the other threads run, so that they come while the object is being made.
void GiveWay() {
    for (int i = 0; i < 20; ++i)
        ::Sleep(1);
}

TEST(StaticGuard, ReleaseMarksTheObjectMadeAndAbortLetsTheNextCallerMakeIt) {
    __guard guard = 0;
    ASSERT_EQ(__cxxabiv1::__cxa_guard_acquire(&guard), 1);
    __cxxabiv1::__cxa_guard_abort(&guard);
    EXPECT_EQ(FirstByte(guard), 0) << "after abort";
    ASSERT_EQ(__cxxabiv1::__cxa_guard_acquire(&guard), 1) << "after abort";
    __cxxabiv1::__cxa_guard_release(&guard);
    EXPECT_EQ(FirstByte(guard), 1) << "after release";
    EXPECT_EQ(__cxxabiv1::__cxa_guard_acquire(&guard), 0) << "after release";
}

// Another thread comes while this one makes the object; what it gets back once this one is
// done: 0 after a release, 1 (its turn to make it) after an abort.
TEST(StaticGuard, ACallerThatComesMeanwhileWaitsForTheOutcome) {
    for (const bool bRelease : {true, false}) {
        SCOPED_TRACE(bRelease ? "release" : "abort");
        __guard guard = 0;
        ASSERT_EQ(__cxxabiv1::__cxa_guard_acquire(&guard), 1);
        std::atomic<int> nOther{-1};
        std::thread other([&] {
            nOther = __cxxabiv1::__cxa_guard_acquire(&guard);
            if (nOther == 1)
                __cxxabiv1::__cxa_guard_release(&guard);
        });
        GiveWay();
        EXPECT_EQ(nOther, -1) << "returned before the outcome";
        if (bRelease)
            __cxxabiv1::__cxa_guard_release(&guard);
        else
            __cxxabiv1::__cxa_guard_abort(&guard);
        other.join();
        EXPECT_EQ(nOther, bRelease ? 0 : 1);
        EXPECT_EQ(FirstByte(guard), 1);
    }
}

std::atomic<int> g_nMade{0};

struct CSlowObject {
    CSlowObject() {
        ++g_nMade;
        GiveWay();
        nValue = 42;
    }
    int nValue = 0;
};

const CSlowObject& SharedObject() {
    static const CSlowObject object;
    return object;
}

// A static whose making reaches another one: nothing waits for itself.
const CSlowObject& OuterObject() {
    static const CSlowObject& object = SharedObject();
    return object;
}

TEST(StaticGuard, ThreadsThatComeTogetherGetTheOneObjectMadeOnce) {
    constexpr int kThreads = 8;
    constexpr DWORD kStartBoundMs = 10000;
    const CKernelHandle start(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(start.IsValid());
    std::vector<const CSlowObject*> seen(kThreads, nullptr);
    std::vector<int> values(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ::WaitForSingleObject(start.Get(), kStartBoundMs);
            const CSlowObject& object = i % 2 ? OuterObject() : SharedObject();
            seen[static_cast<size_t>(i)] = &object;
            values[static_cast<size_t>(i)] = object.nValue;
        });
    }
    ::SetEvent(start.Get());
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(g_nMade, 1);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(seen[static_cast<size_t>(i)], &SharedObject()) << "thread " << i;
        EXPECT_EQ(values[static_cast<size_t>(i)], 42) << "thread " << i;
    }
}

} // namespace
