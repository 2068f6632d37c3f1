// Menu 2000 and dialog 2001 read back from the built module and compared field by field.
#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Finds each resource by type, number and language in the loaded module and walks its bytes from
// front to back. Every read moves one shared offset, so the order of the expectations is itself
// the binary layout of the template. A field too many or too few shifts all the reads after it,
// which makes the first failure the telling one.
const WORD kChinesePrc = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

// Reads a template's words in order.
class CTemplateReader {
public:
    CTemplateReader(const void* pData, DWORD nSize)
        : m_p(static_cast<const BYTE*>(pData)), m_nSize(nSize) {}

    WORD Word() { return Read<WORD>(); }
    DWORD Dword() { return Read<DWORD>(); }
    short Short() { return Read<short>(); }
    std::wstring String() {
        std::wstring text;
        for (WORD ch; (ch = Word()) != 0;)
            text += static_cast<wchar_t>(ch);
        return text;
    }
    // A name or an ordinal: "#n" for the ordinal n.
    std::wstring NameOrOrdinal() {
        // The first word decides the form: 0 is an empty name, 0xFFFF announces an ordinal in the
        // next word, so 0xFFFF 0x0080 gives "#128".
        const WORD first = Word();
        if (first == 0)
            return std::wstring();
        if (first == 0xFFFF)
            return L"#" + std::to_wstring(Word());
        // The word was already the first character of a name, so step back and let String read it
        // again.
        m_nOffset -= sizeof(WORD);
        return String();
    }
    // Rounds up to a multiple of four, counted from the template's start: 50 becomes 52, and 52
    // stays.
    void AlignDword() { m_nOffset = (m_nOffset + 3) & ~static_cast<DWORD>(3); }
    bool AtEnd() const { return m_nOffset >= m_nSize; }

private:
    template <class T> T Read() {
        // Too few bytes left gives zero, and the offset moves on all the same. That zero also ends
        // the loop in String on a template without a terminator, and keeps an empty reader from
        // touching its null pointer.
        T value{};
        if (m_nOffset + sizeof(T) <= m_nSize)
            std::memcpy(&value, m_p + m_nOffset, sizeof(T));
        m_nOffset += sizeof(T);
        return value;
    }

    const BYTE* m_p;
    DWORD m_nSize;
    DWORD m_nOffset = 0;
};

class ResourceTemplates : public testing::Test {
protected:
    CTemplateReader Load(LPCSTR pszType, int nId) {
        HRSRC hResource =
            ::FindResourceExA(m_module.Handle(), pszType, MAKEINTRESOURCEA(nId), kChinesePrc);
        // An ASSERT needs a function returning void, so a missing resource is recorded here and
        // the test goes on with an empty reader.
        EXPECT_NE(hResource, nullptr) << "resource " << nId << " in Chinese (PRC)";
        if (!hResource)
            return CTemplateReader(nullptr, 0);
        return CTemplateReader(::LockResource(::LoadResource(m_module.Handle(), hResource)),
                               ::SizeofResource(m_module.Handle(), hResource));
    }

    // Readers point into this module's memory without copying it, so it must stay loaded as long
    // as they are used.
    CLoadedModule m_module{"Tarvimo.dll"};
};

TEST_F(ResourceTemplates, MenuHoldsOneCommandItemAtTheTopLevel) {
    CTemplateReader menu = Load(MAKEINTRESOURCEA(4), 2000); // RT_MENU
    EXPECT_EQ(menu.Word(), 0) << "version";
    EXPECT_EQ(menu.Word(), 0) << "header size";
    // An item is its flags, its command id and its text; a pop-up would have no id word.
    EXPECT_EQ(menu.Word(), 0) << "enabled, unchecked, no pop-up";
    EXPECT_EQ(menu.Word(), 32771);
    EXPECT_EQ(menu.String(), L"编辑显示的指标");
    EXPECT_EQ(menu.Word(), 0);
    EXPECT_EQ(menu.Word(), 32772);
    EXPECT_EQ(menu.String(), L"复制数值");
    EXPECT_EQ(menu.Word(), MF_END) << "the last item";
    EXPECT_EQ(menu.Word(), 32773);
    EXPECT_EQ(menu.String(), L"设为对比K线");
    EXPECT_TRUE(menu.AtEnd());
}

TEST_F(ResourceTemplates, DialogIsTheClassicTemplateWithItsEightControls) {
    CTemplateReader dialog = Load(MAKEINTRESOURCEA(5), 2001); // RT_DIALOG
    EXPECT_EQ(dialog.Dword(), 0x80C800C0u) << "style";
    EXPECT_EQ(dialog.Dword(), 0u) << "extended style";
    // The loop below reads exactly eight controls, so another count stops the test here.
    ASSERT_EQ(dialog.Word(), 8) << "controls";
    EXPECT_EQ(dialog.Short(), 0);
    EXPECT_EQ(dialog.Short(), 0);
    EXPECT_EQ(dialog.Short(), 270);
    EXPECT_EQ(dialog.Short(), 237);
    EXPECT_EQ(dialog.NameOrOrdinal(), L"") << "menu";
    EXPECT_EQ(dialog.NameOrOrdinal(), L"") << "window class";
    EXPECT_EQ(dialog.String(), L"指标数值显示");
    // Point size and font name follow the title only because the style contains DS_SETFONT (0x40).
    EXPECT_EQ(dialog.Word(), 9) << "point size";
    EXPECT_EQ(dialog.String(), L"微软雅黑");

    struct Control {
        WORD nId;
        const wchar_t* pszClass; // the predefined class's ordinal
        const wchar_t* pszText;
        DWORD dwStyle;
        short x, y, cx, cy;
    };
    // In template order. The ordinals are decimal: 128 is a button, 129 an edit box, 131 a list
    // box.
    const Control controls[] = {
        {1, L"#128", L"OK", 0x50010001, 126, 216, 50, 14},
        {2, L"#128", L"Cancel", 0x50010000, 185, 216, 50, 14},
        {2000, L"#131", L"", 0x50A10901, 7, 7, 189, 170},
        {2001, L"#128", L"增加", 0x50010000, 209, 10, 24, 29},
        {2002, L"#128", L"删除", 0x50010000, 209, 47, 24, 29},
        {2003, L"#128", L"粘帖", 0x50010000, 209, 86, 25, 29},
        {2004, L"#129", L"", 0x50810080, 7, 179, 189, 12},
        {2005, L"#128", L"指标定位", 0x50010000, 199, 178, 45, 14},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(testing::Message() << "control " << c.nId);
        // Each control starts on a DWORD boundary, while the strings before it may end on any
        // word.
        dialog.AlignDword();
        EXPECT_EQ(dialog.Dword(), c.dwStyle);
        EXPECT_EQ(dialog.Dword(), 0u) << "extended style";
        EXPECT_EQ(dialog.Short(), c.x);
        EXPECT_EQ(dialog.Short(), c.y);
        EXPECT_EQ(dialog.Short(), c.cx);
        EXPECT_EQ(dialog.Short(), c.cy);
        EXPECT_EQ(dialog.Word(), c.nId);
        EXPECT_EQ(dialog.NameOrOrdinal(), c.pszClass);
        EXPECT_EQ(dialog.NameOrOrdinal(), c.pszText);
        EXPECT_EQ(dialog.Word(), 0) << "creation data";
    }
    EXPECT_TRUE(dialog.AtEnd());
}

} // namespace
