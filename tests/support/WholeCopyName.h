// The names of the module's own files beside the observer file, made here on their own
// terms, so that a test can put them there as a cut-short save would have left them, or put
// a copy the module must not take: "<file>.tarvimo-<stamp>.part" and
// "<file>.tarvimo-<stamp>.<length>-<CRC-32>-<identity>.whole".
#pragma once

#include <cstdint>
#include <string>

namespace whole_copy {

inline std::string Hex(std::uint64_t nValue, int nDigits) {
    std::string text(static_cast<size_t>(nDigits), '0');
    for (int i = nDigits - 1; i >= 0; --i, nValue >>= 4)
        text[static_cast<size_t>(i)] = "0123456789ABCDEF"[nValue & 0xF];
    return text;
}

// The CRC-32 of zip and PNG, a bit at a time.
inline std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t nCrc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        nCrc ^= static_cast<unsigned char>(ch);
        for (int nBit = 0; nBit < 8; ++nBit)
            nCrc = (nCrc >> 1) ^ (0xEDB88320u & (0u - (nCrc & 1u)));
    }
    return ~nCrc;
}

// The number of no process that runs or can run, here or natively: beyond every POSIX
// system's limit, and odd, which no Windows process number is. A save stamped with it has
// ended.
constexpr char kEndedProcess[] = "7FFFFFF1";

// What follows the observer file's own name: the part file of a save, stamped with nStarted
// by the process of that number, cut short while it wrote it.
inline std::string PartTail(std::uint64_t nStarted, const std::string& process = kEndedProcess) {
    return ".tarvimo-" + Hex(nStarted, 16) + "-" + process + "-0001.part";
}

// What follows the observer file's own name: a copy of these bytes whose save began at
// nStarted (in the file system's 100-nanosecond steps), written for the file of that
// identity.
inline std::string Tail(std::uint64_t nStarted, const std::string& bytes,
                        const std::string& identity) {
    return ".tarvimo-" + Hex(nStarted, 16) + "-" + kEndedProcess + "-0001." +
           Hex(bytes.size(), 16) + "-" + Hex(Crc32(bytes), 8) + "-" + identity + ".whole";
}

} // namespace whole_copy
