#include "CodeScan.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace {

// The messages of libssp's two failure routines: a stack guard found changed, and a copy
// longer than its destination.
constexpr char kStackMessage[] = "*** stack smashing detected ***";
constexpr char kOverflowMessage[] = "*** buffer overflow detected ***";
// How far into a failure routine its message is passed, and how far past a jump's target
// the call of it may lie.
constexpr DWORD kMessageWithin = 16;
constexpr DWORD kCallWithin = 2;
// How far into one of libssp's checked copies its call of the overflow routine may lie: the
// longest, __gets_chk's, is 0x124 bytes in.
constexpr DWORD kCheckWithin = 0x140;

std::uint32_t Read32(const std::string& bytes, size_t nAt) {
    std::uint32_t n;
    std::memcpy(&n, bytes.data() + nAt, sizeof n);
    return n;
}

bool IsCode(const SSection& section) {
    return (section.nCharacteristics & IMAGE_SCN_MEM_EXECUTE) != 0;
}

unsigned char Byte(const std::string& bytes, size_t nAt) {
    return static_cast<unsigned char>(bytes[nAt]);
}

// A ModRM byte naming a 32-bit displacement alone as the memory operand (mod 00, r/m 101).
bool IsDisplacementOnly(unsigned char modrm) {
    return (modrm & 0xC7) == 0x05;
}

std::set<DWORD> MessageAddresses(const std::vector<SSection>& sections, DWORD nBase,
                                 const char* pszMessage) {
    std::set<DWORD> addresses;
    for (const SSection& section : sections) {
        const size_t nAt = IsCode(section) ? std::string::npos : section.data.find(pszMessage);
        if (nAt != std::string::npos)
            addresses.insert(nBase + section.nRva + static_cast<DWORD>(nAt));
    }
    return addresses;
}

// Where a call (E8, a 32-bit displacement) at byte i of code at nVa goes.
DWORD CallTarget(const std::string& code, size_t i, DWORD nVa) {
    return nVa + static_cast<DWORD>(i) + 5 + Read32(code, i + 1);
}

// The addresses of the calls of a routine that passes the message. Every byte is tried as
// the start of a call: one that is not a call would name the routine's address only by
// chance.
std::set<DWORD> FailureCalls(const std::string& code, DWORD nVa, const std::set<DWORD>& messages) {
    std::set<DWORD> references;
    for (size_t i = 0; i + 4 <= code.size(); ++i)
        if (messages.count(Read32(code, i)))
            references.insert(nVa + static_cast<DWORD>(i));
    std::set<DWORD> calls;
    for (size_t i = 0; i + 5 <= code.size(); ++i) {
        if (Byte(code, i) != 0xE8)
            continue;
        const DWORD nTarget = CallTarget(code, i, nVa);
        const auto it = references.lower_bound(nTarget);
        if (it != references.end() && *it - nTarget < kMessageWithin)
            calls.insert(nVa + static_cast<DWORD>(i));
    }
    return calls;
}

} // namespace

// GCC's check for i686, at a protected function's return: the guard's copy taken on entry
// has the guard word subtracted from it (sub r32, [guard]), and a difference jumps (jne) to
// a call of the runtime's failure routine, at most past the two-byte pop of an x87 result.
// The failure routine is the one that passes the runtime's message, a few bytes into it.
std::vector<DWORD> StackGuardChecks(const CPeFile& file) {
    const DWORD nBase = file.Headers().OptionalHeader.ImageBase;
    const std::vector<SSection> sections = file.Sections();
    const std::set<DWORD> messages = MessageAddresses(sections, nBase, kStackMessage);
    std::vector<DWORD> guards;
    for (const SSection& section : sections) {
        if (!IsCode(section))
            continue;
        const std::string& code = section.data;
        const DWORD nVa = nBase + section.nRva;
        const std::set<DWORD> calls = FailureCalls(code, nVa, messages);
        for (size_t i = 0; i + 12 <= code.size(); ++i) {
            if (Byte(code, i) != 0x2B || !IsDisplacementOnly(Byte(code, i + 1)))
                continue;
            const DWORD nAt = nVa + static_cast<DWORD>(i);
            DWORD nTarget;
            if (Byte(code, i + 6) == 0x75)
                nTarget = nAt + 8 + static_cast<signed char>(Byte(code, i + 7));
            else if (Byte(code, i + 6) == 0x0F && Byte(code, i + 7) == 0x85)
                nTarget = nAt + 12 + Read32(code, i + 8);
            else
                continue;
            const auto it = calls.lower_bound(nTarget);
            if (it != calls.end() && *it - nTarget <= kCallWithin)
                guards.push_back(Read32(code, i + 2));
        }
    }
    return guards;
}

// Each of libssp's checked copies (__memcpy_chk and its kin) compares the length with the
// destination's size and, when it is longer, calls the overflow routine: a call goes to one
// when the first call of a failure routine after its target, within kCheckWithin, is one of
// the overflow routine. Only those checks call that routine (the printf family's inline
// checks aside, which the files keep none of), so without the flag nothing is found. The
// calls of the failure routines themselves are left out, whatever follows them.
std::vector<DWORD> CheckedCopyCalls(const CPeFile& file) {
    const DWORD nBase = file.Headers().OptionalHeader.ImageBase;
    const std::vector<SSection> sections = file.Sections();
    const std::set<DWORD> stackMessages = MessageAddresses(sections, nBase, kStackMessage);
    const std::set<DWORD> overflowMessages = MessageAddresses(sections, nBase, kOverflowMessage);
    std::vector<DWORD> checked;
    for (const SSection& section : sections) {
        if (!IsCode(section))
            continue;
        const std::string& code = section.data;
        const DWORD nVa = nBase + section.nRva;
        const std::set<DWORD> overflows = FailureCalls(code, nVa, overflowMessages);
        std::set<DWORD> failures = FailureCalls(code, nVa, stackMessages);
        failures.insert(overflows.begin(), overflows.end());
        std::set<DWORD> failureRoutines;
        for (DWORD nCall : failures)
            failureRoutines.insert(CallTarget(code, nCall - nVa, nVa));
        for (size_t i = 0; i + 5 <= code.size(); ++i) {
            if (Byte(code, i) != 0xE8)
                continue;
            const DWORD nTarget = CallTarget(code, i, nVa);
            const auto it = failures.lower_bound(nTarget);
            if (it != failures.end() && overflows.count(*it) && *it - nTarget < kCheckWithin &&
                !failureRoutines.count(nTarget))
                checked.push_back(nVa + static_cast<DWORD>(i));
        }
    }
    return checked;
}

// A handler is registered by storing to fs:[0], the head of the thread's chain of them:
// mov [fs:0], r32 (64 89, a displacement-only ModRM, displacement 0), mov [fs:0], eax
// (64 A3 0) or pop [fs:0] (64 8F 05 0).
std::vector<DWORD> HandlerRegistrations(const CPeFile& file) {
    const DWORD nBase = file.Headers().OptionalHeader.ImageBase;
    std::vector<DWORD> registrations;
    for (const SSection& section : file.Sections()) {
        if (!IsCode(section))
            continue;
        const std::string& code = section.data;
        for (size_t i = 0; i + 7 <= code.size(); ++i) {
            if (Byte(code, i) != 0x64)
                continue;
            const unsigned char op = Byte(code, i + 1);
            const bool bStore =
                (op == 0x89 && IsDisplacementOnly(Byte(code, i + 2)) && Read32(code, i + 3) == 0) ||
                (op == 0xA3 && Read32(code, i + 2) == 0) ||
                (op == 0x8F && Byte(code, i + 2) == 0x05 && Read32(code, i + 3) == 0);
            if (bStore)
                registrations.push_back(nBase + section.nRva + static_cast<DWORD>(i));
        }
    }
    return registrations;
}
