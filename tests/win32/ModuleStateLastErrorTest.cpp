// On Windows the calling thread's current module state lives in a TLS index, and
// TlsGetValue clears the thread's last error: a look at the state must leave it alone, since
// the class library looks at it between a failing call and the caller's GetLastError.
#include "classlib/ModuleState.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleStateOnWindows, LookingAtTheStateKeepsTheLastError) {
    constexpr DWORD kError = ERROR_FILE_NOT_FOUND;
    ::SetLastError(kError);
    AfxGetResourceHandle();
    EXPECT_EQ(::GetLastError(), kError) << "outside the module";
    {
        AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
        EXPECT_EQ(::GetLastError(), kError) << "switching in";
        AfxGetResourceHandle();
        EXPECT_EQ(::GetLastError(), kError) << "inside the module";
    }
    EXPECT_EQ(::GetLastError(), kError) << "switching back";
}

} // namespace
