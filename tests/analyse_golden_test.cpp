// End-to-end tables: words run through `lexova analyse`, each line compared
// with the expected flat line.
//
// Each tests/golden/analyse/*.tsv holds one behaviour. Lines are
//     WORD<TAB>EXPECTED LINE
// (UTF-8; the expected line starts with the word as written, a word without
// readings expects the word alone). "#" starts a comment line. A comment of
// the form
//     #! OPTION...
// sets the command's options for the lines after it (--style, --participle-
// lemma); "#! --lexicon NAME.lex" runs the table against the lexicon
// tests/golden/analyse/NAME.lex instead of the core lexicon
// (data/lexicon/core.lex).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;

fs::path GoldenDir() { return testing::SourceDir() / "tests" / "golden" / "analyse"; }

struct GoldenLine {
    int lineNumber = 0;
    std::vector<std::string> options;
    std::string word;
    std::string expected;
};

struct GoldenTable {
    std::string lexicon;  // empty: the core lexicon
    std::vector<GoldenLine> lines;
    std::vector<std::string> errors;
};

std::vector<std::string> SplitBlanks(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> parts;
    for (std::string part; in >> part;) parts.push_back(part);
    return parts;
}

GoldenTable ReadTable(const fs::path& file) {
    GoldenTable table;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> options;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("#!", 0) == 0) {
            options.clear();
            auto parts = SplitBlanks(line.substr(2));
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (parts[i] == "--lexicon" && i + 1 < parts.size()) table.lexicon = parts[++i];
                else options.push_back(parts[i]);
            }
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        if (tab == std::string::npos) {
            table.errors.push_back("line " + std::to_string(number) + ": no tab");
            continue;
        }
        table.lines.push_back({number, options, line.substr(0, tab), line.substr(tab + 1)});
    }
    return table;
}

std::vector<std::string> GoldenFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(GoldenDir(), error))
        if (entry.path().extension() == ".tsv") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The lines `lexova analyse` prints for `words` with `options`.
std::vector<std::string> Analyse(const fs::path& dictionary, const std::vector<std::string>& options,
                                 const std::vector<std::string>& words, std::string& err,
                                 int& status) {
    std::vector<std::string> args = options;
    args.push_back("--dict");
    args.push_back(dictionary.string());
    args.push_back("--");
    args.insert(args.end(), words.begin(), words.end());
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream errors;
    cli::Io io{in, out, errors};
    status = cli::RunAnalyse(args, io);
    err = errors.str();
    std::vector<std::string> lines;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) lines.push_back(line);
    return lines;
}

class AnalyseGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(AnalyseGolden, EveryLineAsExpected) {
    const fs::path file = GoldenDir() / GetParam();
    GoldenTable table = ReadTable(file);
    for (const auto& error : table.errors) ADD_FAILURE() << file << ": " << error;
    ASSERT_FALSE(table.lines.empty()) << file << " has no lines";

    const fs::path dictionary =
        table.lexicon.empty()
            ? testing::CoreDictionary()
            : testing::CompileTestDictionary(GoldenDir() / table.lexicon,
                                             "golden-" + fs::path(table.lexicon).stem().string());

    // Runs of lines with the same options go to one command.
    std::size_t begin = 0;
    while (begin < table.lines.size()) {
        std::size_t end = begin;
        std::vector<std::string> words;
        while (end < table.lines.size() && table.lines[end].options == table.lines[begin].options)
            words.push_back(table.lines[end++].word);
        std::string err;
        int status = 0;
        auto printed = Analyse(dictionary, table.lines[begin].options, words, err, status);
        ASSERT_EQ(status, 0) << err;
        ASSERT_EQ(printed.size(), words.size()) << err;
        for (std::size_t i = begin; i < end; ++i) {
            const GoldenLine& line = table.lines[i];
            EXPECT_EQ(printed[i - begin], line.expected)
                << GetParam() << ":" << line.lineNumber << " (" << line.word << ")";
        }
        begin = end;
    }
}

std::string TableName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Tables, AnalyseGolden, ::testing::ValuesIn(GoldenFiles()), TableName);

TEST(AnalyseGoldenTables, ArePresent) { EXPECT_FALSE(GoldenFiles().empty()) << GoldenDir(); }

}  // namespace
}  // namespace lexova
