// The settings file: reading with defaults, writing with exact spelling while
// keeping what the program does not know, the file's place and atomic writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "tests/support/test_paths.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Parses the text into an IniFile and maps it to WindowSettings, so the read cases need no file on
// disk.
WindowSettings FromText(const std::string& text) {
    IniFile ini;
    ini.Parse(text);
    return SettingsFromIni(ini);
}

// Every key with a value other than its default.
WindowSettings Changed() {
    // Each value here differs from its counterpart in kDefaultsText. A round trip that drops,
    // swaps or ignores a key therefore shows up as a mismatch.
    WindowSettings s;
    s.fontName = "DejaVu Sans";
    s.fontSize = 14;
    s.corpusName = "all.txt";
    s.out = 1;
    s.outFormat = 0;
    s.inFormat = 1;
    s.length = 2;
    s.participle = true;
    s.pages = true;
    s.paragraphs = true;
    s.hyphenation = true;
    s.spaces = 2;
    return s;
}

// The exact text SettingsToIni produces for defaults in an empty IniFile: section and key
// spelling, key order, a blank line between sections and a final newline. The write and disk tests
// compare against it byte for byte.
constexpr const char* kDefaultsText =
    "[FONT]\n"
    "name=Arial Cyr\n"
    "size=10\n"
    "\n"
    "[Settings]\n"
    "corpus_name=corpus.txt\n"
    "out=0\n"
    "outFormat=2\n"
    "inFormat=2\n"
    "length=0\n"
    "Participle=0\n"
    "Pages=0\n"
    "Paragraphs=0\n"
    "Hyphenation=0\n"
    "spaces=4\n";

TEST(SettingsFileRead, ValuesAndTheirDefaults) {
    struct Case {
        const char* what;
        std::string text;
        // expect receives a default-constructed WindowSettings and edits only the fields the case
        // should change, so each case states just its differences.
        std::function<void(WindowSettings&)> expect;  // changes from the defaults
    };
    const std::vector<Case> cases = {
        {"empty file: a new installation reads and writes UTF-8", "",
         [](WindowSettings& s) {
             // This case asserts inside expect instead of editing, which pins both format defaults
             // to 2 directly.
             EXPECT_EQ(s.inFormat, 2);
             EXPECT_EQ(s.outFormat, 2);
         }},
        {"a stored choice of Dos is kept", "[Settings]\ninFormat=0\noutFormat=0\n",
         [](WindowSettings& s) {
             // Value 0 for both formats must survive reading, not fall back to the default 2.
             s.inFormat = 0;
             s.outFormat = 0;
         }},
        {"every key, exact spelling",
         "[FONT]\nname=DejaVu Sans\nsize=14\n[Settings]\ncorpus_name=all.txt\nout=1\n"
         "outFormat=0\ninFormat=1\nlength=2\nParticiple=1\nPages=1\nParagraphs=1\n"
         "Hyphenation=1\nspaces=2\n",
         [](WindowSettings& s) { s = Changed(); }},
        {"names in any case",
         "[font]\nNAME=Courier\nSize=12\n[SETTINGS]\nCORPUS_NAME=x.txt\nOUTFORMAT=1\n"
         "participle=1\nPAGES=true\n",
         [](WindowSettings& s) {
             // Section and key names match whatever their case, and "true" counts for a boolean as
             // "1" does.
             s.fontName = "Courier";
             s.fontSize = 12;
             s.corpusName = "x.txt";
             s.outFormat = 1;
             s.participle = true;
             s.pages = true;
         }},
        {"booleans: 1/0 and true/false in any case, anything else the default",
         "[Settings]\nParticiple=TRUE\nPages=yes\nParagraphs=2\nHyphenation=True\n",
         [](WindowSettings& s) {
             // Of TRUE, yes, 2 and True only TRUE and True are accepted, so Pages and Paragraphs
             // keep their false defaults.
             s.participle = true;
             s.hyphenation = true;
         }},
        {"false and 0 turn a boolean off", "[Settings]\nParticiple=false\nPages=0\n",
         [](WindowSettings&) {}},
        {"integers that do not parse take their defaults",
         "[FONT]\nsize=big\n[Settings]\nspaces=four\nout=1x\nlength=\ninFormat=99999999999\n",
         [](WindowSettings&) {}},
        {"integers with blanks and signs", "[FONT]\nsize= +12 \n[Settings]\nspaces=-3\n",
         [](WindowSettings& s) {
             // " +12 " reads as 12 once the blanks and the plus sign are dropped. spaces accepts
             // -3, which shows it has no lower bound here.
             s.fontSize = 12;
             s.spaces = -3;
         }},
        {"a choice outside its items takes the default",
         "[Settings]\nout=2\noutFormat=3\ninFormat=-1\nlength=7\n", [](WindowSettings&) {}},
        {"a font size below 1 takes the default", "[FONT]\nsize=0\n", [](WindowSettings&) {}},
        {"so does one too big to use", "[FONT]\nsize=100000\n", [](WindowSettings&) {}},
        {"the largest usable size", "[FONT]\nsize=200\n",
         [](WindowSettings& s) { s.fontSize = 200; }},
        {"a key in the wrong section does not count",
         "[Settings]\nsize=20\nname=Times\n[FONT]\nout=1\n", [](WindowSettings&) {}},
        {"keys before any section do not count", "out=1\nspaces=7\n", [](WindowSettings&) {}},
        {"the first of two equal keys counts", "[Settings]\nout=1\nOUT=0\n",
         [](WindowSettings& s) { s.out = 1; }},
        {"the first of two equal sections counts", "[Settings]\nspaces=6\n[settings]\nspaces=8\n",
         [](WindowSettings& s) { s.spaces = 6; }},
        {"CR LF, lone CR and a byte-order mark", "\xEF\xBB\xBF[FONT]\r\nsize=11\r[Settings]\rout=1",
         [](WindowSettings& s) {
             // CR LF and a lone CR both end a line, a leading byte-order mark is skipped, and the
             // last line needs no terminator.
             s.fontSize = 11;
             s.out = 1;
         }},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF[FONT]\nsize=11\n",
         [](WindowSettings& s) { s.fontSize = 11; }},
        {"quotes around a text are dropped, the blanks inside them kept",
         "[Settings]\ncorpus_name=\"  my corpus.txt \"\n",
         [](WindowSettings& s) { s.corpusName = "  my corpus.txt "; }},
        {"blanks around names and values are dropped",
         "  [ FONT ]  \n\t name \t=  Liberation Serif  \n",
         [](WindowSettings& s) { s.fontName = "Liberation Serif"; }},
        {"a value may hold '='", "[Settings]\ncorpus_name=a=b.txt\n",
         [](WindowSettings& s) { s.corpusName = "a=b.txt"; }},
        {"UTF-8 text", "[FONT]\nname=Шрифт\n", [](WindowSettings& s) { s.fontName = "Шрифт"; }},
        {"an empty text is a value", "[Settings]\ncorpus_name=\n",
         [](WindowSettings& s) { s.corpusName = ""; }},
        {"comments are not keys", "[Settings]\n;out=1\n#spaces=9\n", [](WindowSettings&) {}},
        {"damaged: binary bytes, NUL, lines without '=', an unclosed header",
         "\x00\xFF\xFE garbage\n[Settings\nout\n=1\n[Settings]\n\x01\x02=\x03\n"s,
         [](WindowSettings&) {}},
        {"damaged lines do not hide good ones", "\x00\x00\n[Settings]\n\xFF\xFF\xFF\nout=1\n"s,
         [](WindowSettings& s) { s.out = 1; }},
    };
    for (const auto& c : cases) {
        // A fresh default for every case, so the edits one case's expect makes never reach the
        // next.
        WindowSettings expected;
        c.expect(expected);
        // Relies on operator== for WindowSettings. The case description is printed on failure.
        EXPECT_EQ(FromText(c.text), expected) << c.what;
    }
}

TEST(SettingsFileWrite, EveryKeyWithItsExactSpelling) {
    IniFile ini;
    // Parsing an empty text leaves no sections, so every section and key line comes from
    // SettingsToIni itself.
    ini.Parse("");
    SettingsToIni(WindowSettings{}, ini);
    EXPECT_EQ(ini.Text(), kDefaultsText);
}

TEST(SettingsFileWrite, RoundTripsEveryValue) {
    // Covers defaults, every key changed, and texts that collide with the file syntax: edge
    // blanks, quotes, '=', comment and section markers, non-ASCII letters and an empty text.
    std::vector<WindowSettings> all = {WindowSettings{}, Changed()};
    // Texts that need care to read back unchanged.
    for (std::string text : {" leading blank", "trailing blank ", "\"quoted\"", "a=b", ";semi",
                             "#hash", "[bracket]", "Шрифт", ""}) {
        // Both text fields get the same value while the rest stay changed, so each value is read
        // back from both [FONT] and [Settings].
        WindowSettings s = Changed();
        s.fontName = text;
        s.corpusName = text;
        all.push_back(s);
    }
    for (const auto& s : all) {
        IniFile written;
        // Written into an empty IniFile and read back through Text and Parse. On failure the
        // message shows the whole written file.
        SettingsToIni(s, written);
        EXPECT_EQ(FromText(written.Text()), s) << written.Text();
    }
}

TEST(SettingsFileWrite, KeepsWhatItDoesNotKnowAndRespellsWhatItDoes) {
    IniFile ini;
    // The input has a comment line, CR LF endings, lower-case section and key names, an unknown
    // key, a blank line and a foreign section between the two known ones.
    ini.Parse(
        "; written by hand\r\n"
        "[settings]\r\n"
        "OUT=1\r\n"
        "extra=keep me\r\n"
        "\r\n"
        "[Other]\r\n"
        "k=v\r\n"
        "[font]\r\n"
        "NAME=X\r\n");
    SettingsToIni(WindowSettings{}, ini);
    // Known sections and keys are respelled and updated in place, so OUT=1 becomes out=0. Missing
    // keys follow the last key of their own section, before its blank line. Unknown lines and
    // sections keep their place, and every line is written with LF alone.
    EXPECT_EQ(ini.Text(),
              "; written by hand\n"
              "[Settings]\n"
              "out=0\n"
              "extra=keep me\n"
              "corpus_name=corpus.txt\n"
              "outFormat=2\n"
              "inFormat=2\n"
              "length=0\n"
              "Participle=0\n"
              "Pages=0\n"
              "Paragraphs=0\n"
              "Hyphenation=0\n"
              "spaces=4\n"
              "\n"
              "[Other]\n"
              "k=v\n"
              "[FONT]\n"
              "name=Arial Cyr\n"
              "size=10\n");
}

TEST(SettingsFileWrite, ALineBreakInATextCannotMakeAKey) {
    WindowSettings s;
    // The value tries to end its line with LF and CR, to start a key and a section of its own.
    s.corpusName = "a.txt\nout=1\r[FONT]";
    IniFile ini;
    SettingsToIni(s, ini);
    WindowSettings back = FromText(ini.Text());
    // Each line break comes back as a single blank, so out and the font name keep their defaults.
    EXPECT_EQ(back.corpusName, "a.txt out=1 [FONT]");
    EXPECT_EQ(back.out, 0);
    EXPECT_EQ(back.fontName, "Arial Cyr");
}

TEST(SettingsFileWrite, TypedValues) {
    IniFile ini;
    // The first write creates section S in the empty IniFile. Booleans are written as 1 and 0.
    ini.WriteBool("S", "on", true);
    ini.WriteBool("S", "off", false);
    ini.WriteInteger("S", "n", -12);
    EXPECT_EQ(ini.Text(), "[S]\non=1\noff=0\nn=-12\n");
    // Reads ignore the case of section and key names. A missing key and a missing section both
    // give the caller's default.
    EXPECT_TRUE(ini.ReadBool("s", "ON", false));
    EXPECT_FALSE(ini.ReadBool("s", "off", true));
    EXPECT_EQ(ini.ReadInteger("s", "N", 0), -12);
    EXPECT_EQ(ini.ReadString("s", "missing", "fallback"), "fallback");
    EXPECT_EQ(ini.ReadString("missing", "n", "fallback"), "fallback");
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, because the string getenv points to may change with a
        // later setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value unsets the variable, which lets the place test stand for an unset
        // XDG_CONFIG_HOME or HOME.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // Puts back the value seen at construction, or removes the variable if it did not exist
        // then.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Holds the caller's pointer, not a copy, so the name must outlive the object. The tests pass
    // string literals.
    const char* name_;
    // Empty when the variable did not exist at construction.
    std::optional<std::string> old_;
};

TEST(SettingsFilePlace, ConfigHomeThenHome) {
    struct Case {
        const char* config;
        const char* home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"/tmp/cfg", "/home/u", "/tmp/cfg/lexova/lexova.ini"},
        {nullptr, "/home/u", "/home/u/.config/lexova/lexova.ini"},
        {"", "/home/u", "/home/u/.config/lexova/lexova.ini"},
        // A relative XDG_CONFIG_HOME is not a place.
        {"relative/cfg", "/home/u", "/home/u/.config/lexova/lexova.ini"},
        {nullptr, nullptr, fs::path()},
    };
    for (const auto& c : cases) {
        // Both variables are set for each case and restored as the loop body ends, before the next
        // case sets them again.
        ScopedEnv config("XDG_CONFIG_HOME", c.config);
        ScopedEnv home("HOME", c.home);
        // An absolute XDG_CONFIG_HOME comes first, then HOME with .config added. With neither, the
        // expected place is an empty path.
        EXPECT_EQ(SettingsFilePath(), c.expected)
            << (c.config ? c.config : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

// File names of a directory's entries, sorted so that comparisons do not depend on the order the
// directory is listed in.
std::vector<std::string> Names(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SettingsFileDisk, SaveCreatesTheDirectoryAndLeavesNoTemporaryFile) {
    // The lexova subdirectory does not exist yet, so the save has to create it.
    auto dir = testing::ScratchDir("settings-save");
    auto file = dir / "lexova" / "lexova.ini";
    std::string error;
    ASSERT_TRUE(SaveWindowSettings(file, Changed(), error)) << error;
    EXPECT_EQ(LoadWindowSettings(file), Changed());
    // Only the settings file is left in the directory, so no temporary file from the write
    // remains.
    EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"lexova.ini"});

    // Saving again replaces the values and keeps a line added by hand.
    testing::WriteFileBytes(file, testing::ReadFileBytes(file) + "[Mine]\nkey=value\n");
    ASSERT_TRUE(SaveWindowSettings(file, WindowSettings{}, error)) << error;
    // The result is the default text followed by the hand-added section, byte for byte. So the
    // save reads the existing file and updates it rather than writing a fresh one.
    EXPECT_EQ(testing::ReadFileBytes(file), std::string(kDefaultsText) + "[Mine]\nkey=value\n");
    EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"lexova.ini"});
}

TEST(SettingsFileDisk, AFailedSaveReportsAndLeavesTheOldFile) {
    auto dir = testing::ScratchDir("settings-fail");
    std::string error;

    // A plain file where the directory should be.
    testing::WriteFileBytes(dir / "blocked", "x");
    EXPECT_FALSE(SaveWindowSettings(dir / "blocked" / "lexova.ini", Changed(), error));
    // A failed save must put some message into error.
    EXPECT_FALSE(error.empty());

    // A directory where the file should be: it stays, and no temporary file is left.
    fs::create_directories(dir / "isdir" / "lexova.ini");
    error.clear();
    EXPECT_FALSE(SaveWindowSettings(dir / "isdir" / "lexova.ini", Changed(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir / "isdir" / "lexova.ini"));
    // The directory holds nothing but the blocking directory, so the failed attempt left no
    // temporary file behind.
    EXPECT_EQ(Names(dir / "isdir"), std::vector<std::string>{"lexova.ini"});

    // No place at all.
    error.clear();
    // An empty path, which is what SettingsFilePath returns when neither variable is set.
    EXPECT_FALSE(SaveWindowSettings(fs::path(), Changed(), error));
    EXPECT_FALSE(error.empty());
}

TEST(SettingsFileDisk, ALinkedFileIsWrittenThroughTheLink) {
    auto dir = testing::ScratchDir("settings-link");
    testing::WriteFileBytes(dir / "real.ini", "[Settings]\nout=1\n");
    // lexova.ini is a relative symbolic link to real.ini, which holds out=1.
    fs::create_symlink("real.ini", dir / "lexova.ini");
    std::string error;
    ASSERT_TRUE(SaveWindowSettings(dir / "lexova.ini", Changed(), error)) << error;
    // The link is still a link after the save, and the new values were written into its target.
    EXPECT_TRUE(fs::is_symlink(dir / "lexova.ini"));
    EXPECT_EQ(LoadWindowSettings(dir / "real.ini"), Changed());
}

TEST(SettingsFileDisk, UnreadableFilesGiveDefaults) {
    auto dir = testing::ScratchDir("settings-load");
    // A missing file, a directory and an empty path all load as plain defaults, with no error to
    // report.
    EXPECT_EQ(LoadWindowSettings(dir / "missing.ini"), WindowSettings{});
    EXPECT_EQ(LoadWindowSettings(dir), WindowSettings{});
    EXPECT_EQ(LoadWindowSettings(fs::path()), WindowSettings{});

    // A file too big to be settings is damaged, even when it starts well.
    std::string big = "[Settings]\nout=1\n";
    // The padding alone is kMaxSettingsFileBytes long, so the file is over the limit by the length
    // of its first two lines. The valid out=1 at its start is ignored along with it.
    big += std::string(kMaxSettingsFileBytes, ';');
    testing::WriteFileBytes(dir / "big.ini", big);
    EXPECT_EQ(LoadWindowSettings(dir / "big.ini"), WindowSettings{});
}

}  // namespace
}  // namespace lexova
