// The checker command's exit status for each kind of file and argument, as a table.
#include "CheckerRun.h"

namespace checker_test {
namespace {

// Runs the checker command once for each table row and checks the exit status together with which
// output stream received text. The fixture writes small input files to a temporary folder, Args
// turns "{name}" into paths there, and the test body compares the result with the row. Status 2
// must explain itself on the error stream and leave the report empty; the other statuses must
// leave the error stream empty.
struct RunCase {
    const char* pszName;
    std::vector<std::string> args; // "{name}" stands for the file of that name in the folder
    // Names accepted when --names is absent; with neither, names go unchecked, so "RSI.RSI1"
    // passes.
    std::vector<std::string> defaultNames;
    int nStatus;
};

class CheckCommand : public testing::TestWithParam<RunCase> {
protected:
    CheckCommand() {
        m_folder.Write("clean", "MA.MA1\r\nKDJ.K[1]>=50\r\n");
        m_folder.Write("warned", "MA.MA1>=10.5[2]\r\n");
        m_folder.Write("unknown", "MA.MA1\r\nRSI.RSI1\r\n");
        m_folder.Write("names", "MA.MA1\r\n\r\nKDJ.K\r\n");
        m_folder.Write("empty", "");
        m_folder.Write("utf8", "MA.MA1\r\n\xE6\x8C\x87\xE6\xA0\x87\r\n");
        // The length is explicit because the text holds null bytes: 2 bytes of mark and 6 units of
        // 2 make 14. The "1" has its own literal, as "\01" would be one octal escape.
        m_folder.Write("utf16names", std::string("\xFF\xFE"
                                                 "M\0A\0.\0M\0A\0"
                                                 "1\0",
                                                 14));
        std::filesystem::create_directory(m_folder.Path("folder"));
    }

    std::vector<std::string> Args() const {
        std::vector<std::string> args = GetParam().args;
        for (std::string& arg : args) {
            // The size test comes first because front() and back() are undefined on an empty
            // string, which some rows pass. "{missing}" becomes a path where nothing was written.
            if (arg.size() > 2 && arg.front() == '{' && arg.back() == '}')
                arg = m_folder.Path(arg.substr(1, arg.size() - 2));
        }
        return args;
    }

    TempFolder m_folder;
};

TEST_P(CheckCommand, ExitsWithStatus) {
    const RunResult result = RunCheck(Args(), GetParam().defaultNames);
    EXPECT_EQ(result.nStatus, GetParam().nStatus) << result.out << result.err;
    // With position 0, rfind can match only at the start, so this recognises the usage text.
    if (GetParam().nStatus == 0 && result.out.rfind(u8"用法：", 0) == 0) {
        EXPECT_EQ(result.err, "");
    } else if (result.nStatus == 2) {
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "");
    } else {
        EXPECT_EQ(result.err, "");
    }
}

// Each row's pszName becomes its test name, so it must be unique and hold only letters, digits and
// underscores. An empty names file accepts nothing, unlike no names file at all.
INSTANTIATE_TEST_SUITE_P(
    Runs, CheckCommand,
    testing::Values(
        RunCase{"clean", {"{clean}"}, {}, 0}, RunCase{"warned", {"{warned}"}, {}, 1},
        RunCase{"empty_file", {"{empty}"}, {}, 1}, RunCase{"utf8_file", {"{utf8}"}, {}, 1},
        RunCase{"utf16_names_file", {"{clean}", "--names", "{utf16names}"}, {}, 1},
        RunCase{"warnings_only", {"{warned}", "--warnings-only"}, {}, 1},
        RunCase{"warnings_only_of_a_clean_file", {"--warnings-only", "{clean}"}, {}, 0},
        RunCase{"help", {"--help"}, {}, 0}, RunCase{"help_short", {"-h"}, {}, 0},
        RunCase{"help_as_on_windows", {"/?"}, {}, 0},
        RunCase{"help_after_other_arguments", {"{missing}", "--x", "--help"}, {}, 0},
        RunCase{"unknown_option", {"{clean}", "--name", "{names}"}, {}, 2},
        RunCase{"empty_names_value", {"{clean}", "--names", ""}, {}, 2},
        RunCase{"empty_file_name", {""}, {}, 2},
        RunCase{"names_accepted", {"{clean}", "--names", "{names}"}, {}, 0},
        RunCase{"name_not_in_names", {"{unknown}", "--names", "{names}"}, {}, 1},
        RunCase{"names_before_file", {"--names", "{names}", "{unknown}"}, {}, 1},
        RunCase{"no_names_checked", {"{unknown}"}, {}, 0},
        RunCase{"default_names_accepted", {"{unknown}"}, {"MA.MA1", "RSI.RSI1"}, 0},
        RunCase{"name_not_in_default_names", {"{clean}"}, {"MA.MA1"}, 1},
        RunCase{"names_file_replaces_defaults", {"{clean}", "--names", "{names}"}, {"X"}, 0},
        RunCase{"empty_names_file_accepts_nothing", {"{clean}", "--names", "{empty}"}, {}, 1},
        RunCase{"no_file", {}, {}, 2}, RunCase{"two_files", {"{clean}", "{warned}"}, {}, 2},
        RunCase{"names_without_value", {"{clean}", "--names"}, {}, 2},
        RunCase{"names_twice", {"{clean}", "--names", "{names}", "--names", "{names}"}, {}, 2},
        RunCase{"missing_file", {"{missing}"}, {}, 2},
        RunCase{"folder_as_file", {"{folder}"}, {}, 2},
        RunCase{"missing_names_file", {"{clean}", "--names", "{missing}"}, {}, 2}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
} // namespace checker_test
