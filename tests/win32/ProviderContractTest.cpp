// The corner-page provider through its raw tables, and the notification that registers it.
#include "PluginSession.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;

// Both arrays are in memory order, so they are compared byte by byte with what the module writes
// or accepts.
const Bytes kClassIdBytes = {0x8B, 0xC8, 0x8B, 0x1A, 0x78, 0x08, 0x6D, 0x4A,
                             0x8F, 0xFC, 0x07, 0x47, 0xA0, 0x25, 0x9E, 0xD7};
const Bytes kAcceptedBytes = {0x2E, 0x55, 0x0F, 0x12, 0xCE, 0x59, 0x86, 0x4D,
                              0x8E, 0x8E, 0x73, 0x55, 0x47, 0x28, 0x37, 0x83};

using ProviderContract = PluginSession;

// SetUp has already sent one notification and cleared the log. The second must therefore bring the
// list to two providers and log just its own two calls; the service query made in Initialize is
// not repeated.
TEST_F(ProviderContract, EachNotificationRegistersANewProviderThroughTheSite) {
    CallSlot<void>(m_pPlugin, slot::kOnNotify, 26000);
    EXPECT_EQ(m_log.Entries(), (Entries{"IHostServices::GetExtensionSite(27, 2023)",
                                        "ICornerPageSite::RegisterProvider"}));
    // Fatal on failure, because the lines below index both entries.
    ASSERT_EQ(m_site.providers.size(), 2u);
    EXPECT_NE(m_site.providers[0], m_site.providers[1]);
    for (void* pProvider : m_site.providers)
        EXPECT_EQ(Query(pProvider, 151), pProvider) << "registered by its main interface";
}

// The argument and the provider both vary while the pointer stays the same, so the name depends on
// neither. Its text is compared as bytes, with the terminating zero as the fifth, and does not
// rest on this source file's encoding.
TEST_F(ProviderContract, NameIsAStaticCodePage936Text) {
    CallSlot<void>(m_pPlugin, slot::kOnNotify, 26000);
    const auto* pName = CallSlot<const unsigned char*>(m_pProvider, slot::kGetName, 0);
    EXPECT_EQ(CallSlot<const unsigned char*>(m_pProvider, slot::kGetName, 12345), pName);
    EXPECT_EQ(CallSlot<const unsigned char*>(m_site.providers[1], slot::kGetName, -1), pName);
    EXPECT_EQ(Bytes(pName, pName + 5), (Bytes{0xD6, 0xB8, 0xB1, 0xEA, 0x00}));
}

TEST_F(ProviderContract, ClassIdFillsExactlyTheCallersSixteenBytes) {
    // Two guard bytes lie on either side of the sixteen: the result belongs in 2 to 17, and 0, 1,
    // 18 and 19 must keep their 0xCC. The call also returns the buffer it was given.
    unsigned char storage[20];
    std::memset(storage, 0xCC, sizeof storage);
    void* pResult = CallSlot<void*>(m_pProvider, slot::kGetClassId, storage + 2);
    EXPECT_EQ(pResult, storage + 2);
    EXPECT_EQ(Bytes(storage + 2, storage + 18), kClassIdBytes);
    EXPECT_EQ(Bytes(storage, storage + 2), (Bytes{0xCC, 0xCC}));
    EXPECT_EQ(Bytes(storage + 18, storage + 20), (Bytes{0xCC, 0xCC}));
}

TEST_F(ProviderContract, SupportsOnlyTheAcceptedClass) {
    // One bit is flipped at each end, making the last byte 0x82 and the first 0xAE, so a
    // comparison that leaves out either end would wrongly accept the value.
    Bytes lastByteDiffers = kAcceptedBytes;
    lastByteDiffers[15] ^= 1;
    Bytes firstByteDiffers = kAcceptedBytes;
    firstByteDiffers[0] ^= 0x80;
    struct Case {
        int nFirst;
        const Bytes* pGuid;
        int nExpected;
    };
    // The first argument has no say: 0, 7 and -1 give 1 with the accepted class. The provider's
    // own class id is refused.
    for (const Case& c : {Case{0, &kAcceptedBytes, 1}, Case{7, &kAcceptedBytes, 1},
                          Case{-1, &kAcceptedBytes, 1}, Case{0, &kClassIdBytes, 0},
                          Case{0, &lastByteDiffers, 0}, Case{0, &firstByteDiffers, 0}}) {
        EXPECT_EQ(CallSlot<int>(m_pProvider, slot::kSupportsClass, c.nFirst, c.pGuid->data()),
                  c.nExpected)
            << "first argument " << c.nFirst;
    }
}

TEST_F(ProviderContract, ConstantAnswers) {
    EXPECT_EQ(CallSlot<int>(m_pProvider, slot::kQueryPageOption, 0, 0), 0);
    EXPECT_EQ(CallSlot<int>(m_pProvider, slot::kQueryPageOption, 5, -5), 0);
    EXPECT_EQ(CallSlot<int>(m_pProvider, slot::kIsPageAvailable), 1);
    void* pProperty = Query(m_pProvider, 84);
    ASSERT_NE(pProperty, nullptr);
    // Property 0 has the value 17. Asking for id 17 gives 0, which shows that the value is not
    // taken for an id.
    for (const auto& [nId, nExpected] : {std::pair{0, 17}, {1, 0}, {17, 0}, {-1, 0}})
        EXPECT_EQ(CallSlot<int>(pProperty, slot::kGetProperty, nId), nExpected) << nId;
    EXPECT_EQ(m_log.Entries(), Entries{}) << "constant answers call nothing of the host";
}

TEST_F(ProviderContract, QueryInterfaceAnswersAlikeThroughBothInterfaces) {
    void* pMain = Query(m_pProvider, 0);
    void* pProperty = Query(m_pProvider, 84);
    EXPECT_EQ(pMain, m_pProvider);
    EXPECT_NE(pProperty, pMain);
    // Id 0 stands for the main interface even when asked through the property interface. The
    // plug-in's ids 1 and 85 and the page's 2018 are not answered by a provider.
    for (void* pThrough : {pMain, pProperty}) {
        for (const auto& [nId, pExpected] : {std::pair{0, pMain},
                                             {151, pMain},
                                             {84, pProperty},
                                             {85, nullptr},
                                             {1, nullptr},
                                             {2018, nullptr},
                                             {150, nullptr},
                                             {-1, nullptr}})
            EXPECT_EQ(Query(pThrough, nId), pExpected) << "id " << nId;
    }
}

TEST_F(ProviderContract, ReleasingTheProviderLeavesItsPagesAlive) {
    void* pPage = CreatePage();
    ASSERT_NE(pPage, nullptr);
    CallSlot<void>(m_pProvider, slot::kProviderRelease);
    // The provider is gone, so it has to leave the list, or TearDown would release it a second
    // time.
    m_site.providers.clear();
    // The page must still answer for itself after its creator's release, so it cannot depend on
    // the provider's lifetime.
    EXPECT_EQ(Query(pPage, 0), pPage);
    ReleasePage(pPage);
}

} // namespace
