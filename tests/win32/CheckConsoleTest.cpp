// The checker's text on a console of code page 936, as a Chinese Windows console is: the
// characters that the console holds afterwards, read back from its screen buffer, are the
// text's own, whether the writer is the checker's code in this program or tarvimo-check.exe
// started on the console. Each program has a console of its own, made here.
#include "LoadedModule.h"
#include "checker/ConsoleHold.h"
#include "checker/TextOut.h"
#include "classlib/Win32Handles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr SHORT kWidth = 200;
constexpr SHORT kHeight = 100;

HANDLE OpenConsoleOutput() {
    return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

class CheckConsole : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The console this program was given, if any, is left for one of its own.
        ::FreeConsole();
        ASSERT_TRUE(::AllocConsole());
        ASSERT_TRUE(::SetConsoleOutputCP(936));
    }

    void SetUp() override {
        m_console.Reset(OpenConsoleOutput());
        ASSERT_TRUE(m_console.IsValid());
        ASSERT_TRUE(::SetConsoleScreenBufferSize(m_console.Get(), {kWidth, kHeight}));
        DWORD nWritten = 0;
        ASSERT_TRUE(::FillConsoleOutputCharacterW(m_console.Get(), L' ', kWidth * kHeight, {0, 0},
                                                  &nWritten));
        ASSERT_TRUE(::SetConsoleCursorPosition(m_console.Get(), {0, 0}));
    }

    // The console's characters from the top left, as many as expected holds.
    std::wstring Characters(size_t nCount) const {
        std::wstring text(nCount, L'\0');
        DWORD nRead = 0;
        ::ReadConsoleOutputCharacterW(m_console.Get(), &text[0], static_cast<DWORD>(nCount), {0, 0},
                                      &nRead);
        text.resize(nRead);
        return text;
    }

    // Row nRow, without the blanks after its text.
    std::wstring Row(SHORT nRow) const {
        std::wstring text(static_cast<size_t>(kWidth), L'\0');
        DWORD nRead = 0;
        ::ReadConsoleOutputCharacterW(m_console.Get(), &text[0], kWidth, {0, nRow}, &nRead);
        text.resize(text.find_last_not_of(L' ', nRead) + 1);
        return text;
    }

    CKernelHandle m_console;
};

// A stream on the console, as stdout is when nothing is redirected.
class CConsoleStream {
public:
    CConsoleStream() {
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(OpenConsoleOutput()), _O_TEXT);
        m_pFile = fd == -1 ? nullptr : _fdopen(fd, "w");
    }
    ~CConsoleStream() {
        if (m_pFile)
            std::fclose(m_pFile);
    }
    CConsoleStream(const CConsoleStream&) = delete;
    CConsoleStream& operator=(const CConsoleStream&) = delete;

    std::FILE* Get() const { return m_pFile; }

private:
    std::FILE* m_pFile;
};

TEST_F(CheckConsole, TextWrittenToAConsoleShowsItsCharacters) {
    const CConsoleStream stream;
    ASSERT_NE(stream.Get(), nullptr);
    checker::WriteText(stream.Get(), u8"1: MA.MA1[1] | 名称 \"MA.MA1\" | 偏移 1\n");
    checker::WriteText(stream.Get(), u8"警告[empty-file] 文件里没有观察行\n");
    EXPECT_EQ(Row(0), L"1: MA.MA1[1] | 名称 \"MA.MA1\" | 偏移 1");
    EXPECT_EQ(Row(1), L"警告[empty-file] 文件里没有观察行");
}

// Longer than one call to the console takes, with a character of two UTF-16 units where the
// first piece ends.
TEST_F(CheckConsole, LongTextComesWholeAndInOrder) {
    const CConsoleStream stream;
    ASSERT_NE(stream.Get(), nullptr);
    std::string text(8191, 'a');
    std::wstring expected(8191, L'a');
    for (int i = 0; i < 100; ++i) {
        text += u8"𠮷中" + std::to_string(i % 10);
        expected += L"𠮷中" + std::to_wstring(i % 10);
    }
    checker::WriteText(stream.Get(), text);
    EXPECT_EQ(Characters(expected.size()), expected);
}

// Keys typed on the console, each pressed (bKeyDown) or let go.
void TypeKeys(HANDLE hInput, const std::vector<BOOL>& presses) {
    std::vector<INPUT_RECORD> records;
    for (const BOOL bDown : presses) {
        INPUT_RECORD record = {};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent = {bDown, 1, 'A', 0, {L'a'}, 0};
        records.push_back(record);
    }
    DWORD nWritten = 0;
    ASSERT_TRUE(::WriteConsoleInputW(hInput, records.data(), static_cast<DWORD>(records.size()),
                                     &nWritten));
    ASSERT_EQ(nWritten, records.size());
}

DWORD PendingInput(HANDLE hInput) {
    DWORD nEvents = 0;
    ::GetNumberOfConsoleInputEvents(hInput, &nEvents);
    return nEvents;
}

// This program is alone on its console, as a checker started by a double click is: output
// on the console asks for a key and waits past a key let go for one pressed, so that the
// window stays until it is read; output elsewhere waits for nothing. The keys are typed
// before, so that nothing waits on a key not yet typed.
TEST_F(CheckConsole, AProgramAloneOnItsConsoleWaitsForAKey) {
    const CKernelHandle input(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(input.IsValid());
    ASSERT_TRUE(::FlushConsoleInputBuffer(input.Get()));
    TypeKeys(input.Get(), {FALSE, TRUE});
    std::FILE* pFile = std::tmpfile();
    ASSERT_NE(pFile, nullptr);
    checker::HoldOwnConsole(pFile);
    EXPECT_EQ(std::ftell(pFile), 0L);
    std::fclose(pFile);
    EXPECT_EQ(PendingInput(input.Get()), 2u);

    const CConsoleStream stream;
    ASSERT_NE(stream.Get(), nullptr);
    checker::HoldOwnConsole(stream.Get());
    EXPECT_EQ(PendingInput(input.Get()), 0u);
    EXPECT_EQ(Row(0), L"");
    EXPECT_EQ(Row(1), L"按任意键关闭这个窗口……");
}

TEST_F(CheckConsole, CheckerProgramOnTheConsoleShowsItsHelp) {
    const std::string strProgram = TestProgramFolder() + "tarvimo-check.exe";
    std::string strCommandLine = "tarvimo-check.exe /?";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const CKernelHandle output(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                             OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(output.IsValid());
    startup.hStdOutput = output.Get();
    startup.hStdError = output.Get();
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(::CreateProcessA(strProgram.c_str(), &strCommandLine[0], nullptr, nullptr, TRUE, 0,
                                 nullptr, nullptr, &startup, &process));
    const CKernelHandle child(process.hProcess);
    const CKernelHandle thread(process.hThread);
    ASSERT_EQ(::WaitForSingleObject(child.Get(), 30000), WAIT_OBJECT_0);
    DWORD dwStatus = 1;
    ::GetExitCodeProcess(child.Get(), &dwStatus);
    EXPECT_EQ(dwStatus, 0u);
    const std::vector<std::wstring> expected = {
        L"用法：tarvimo-check.exe 文件 [--names 名称文件] [--format 格式文件] [--warnings-only]",
        L"按插件的读法逐行解读观察行文件（GBK "
        L"编码），每行输出一行：行号、原文、名称、偏移、条件、格式（有格式文件时）和警告。",
        L"  --names 名称文件  每行一个行情软件认得的名称；不给时不检查名称",
        L"  --format 格式文件 插件显示数值用的格式文件；不给时用观察行文件旁边的 "
        L"observers-format.txt（有的话）",
        L"  --warnings-only   只输出有警告的行；最后一行的合计照常",
        L"  --help、-h、/?    显示这个说明",
        L"退出状态：0 没有警告，1 有警告，2 用法不对或文件读不了。",
        L"",
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Row(static_cast<SHORT>(i)), expected[i]) << "row " << i;
}

} // namespace
