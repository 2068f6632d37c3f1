// A narrow text of bounded length, built by appending: this host has no C runtime and no
// standard library to lean on. Texts longer than the capacity are cut, and the cut shows
// as a mismatch in any comparison.
#pragma once

class CText {
public:
    static constexpr int kCapacity = 2048;

    CText() { m_sz[0] = '\0'; }
    explicit CText(const char* psz) : CText() { Append(psz); }

    CText& Append(const char* psz);
    CText& Append(const char* pch, int nBytes);
    CText& Append(const CText& text) { return Append(text.m_sz, text.m_nLength); }
    CText& AppendInt(long n);
    // Zero-padded to at least nWidth digits, as "%0*u" writes it.
    CText& AppendUnsigned(unsigned long n, int nWidth = 1);
    // "RRGGBB" of a COLORREF, whose low byte is red.
    CText& AppendColor(unsigned long clr);
    // The value with three decimals, as "%.3f" writes a float that lies well away from a
    // rounding tie.
    CText& AppendFixed3(double v);

    const char* Get() const { return m_sz; }
    int Length() const { return m_nLength; }
    bool operator==(const CText& other) const;
    bool operator!=(const CText& other) const { return !(*this == other); }

private:
    char m_sz[kCapacity + 1];
    int m_nLength = 0;
};

// The UTF-8 text in code page 936, the host's narrow texts.
CText Cp936(const char* pszUtf8);
// The code page 936 text in UTF-8, for the output.
CText Utf8(const CText& cp936);

bool SameBytes(const char* p1, const char* p2, int nBytes);
int LengthOf(const char* psz);
