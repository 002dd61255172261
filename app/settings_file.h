// The settings file lexova.ini: a small INI reader and writer, and the
// settings of the desktop window with their defaults.
//
// The file is UTF-8 text. Section and key names are matched without regard
// to ASCII case and written with their exact spelling; lines the program
// does not know (other keys, other sections, comments) are kept as they
// are. A damaged file never stops the program: what cannot be read takes
// its default.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexova {

// An INI text held line by line, so that writing it back keeps everything
// it did not change.
class IniFile {
public:
    // Replaces the contents with `text`. Lines end with LF, CR LF or a lone
    // CR; a UTF-8 byte-order mark is skipped. Never fails: a line that is
    // neither a section header nor "key=value" is kept as it stands.
    void Parse(std::string_view text);

    // The whole file as text, every line ended by LF.
    std::string Text() const;

    // The value of the first `key` in the first section named `section`
    // (both matched without regard to ASCII case); nullopt when there is none.
    // Blanks around the value are dropped, and one pair of double quotes
    // around it.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Sets `key` in `section`, both then spelled exactly as given. A key that
    // is there (in any case) is changed in place; otherwise it is added after
    // the last key of the section, and a missing section is added at the end.
    // Line breaks in `value` become blanks; a value with blanks or quotes at
    // its ends is written in quotes so that it reads back unchanged.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    // Typed reads: a missing key or a value of the wrong shape gives `fallback`.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // A decimal integer with an optional sign, nothing else (blanks around it
    // are dropped); one that does not fit an int is not an integer.
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
    // "1" or "true" for true, "0" or "false" for false (any case).
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Typed writes: integers in decimal, booleans as 1 and 0.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    struct Line {
        std::string text;  // the line as read or as written
        std::string key;   // the key of a "key=value" line, else empty
        std::string value; // its value, unquoted
    };
    struct Section {
        std::string name;  // empty for the lines before the first header
        bool header = false;
        std::vector<Line> lines;
    };

    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);

    std::vector<Section> sections_;
};

// Where the settings file lives: $XDG_CONFIG_HOME/lexova/lexova.ini when that
// variable holds an absolute path, else $HOME/.config/lexova/lexova.ini.
// Empty when neither variable gives a place.
std::filesystem::path SettingsFilePath();

// Reads a whole settings file. False when it cannot be read or is larger than
// kMaxSettingsFileBytes (no settings file is that big; it is treated as
// damaged).
inline constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;
bool ReadSettingsText(const std::filesystem::path& file, std::string& text);

// Writes `text` to `file` atomically: into a temporary file beside it, then
// renamed over it, so that a crash leaves either the old or the new file.
// The directory is created when missing. False with `error` set on failure;
// the old file is then unchanged.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string& error);

// The settings of the desktop window, with their defaults.
struct WindowSettings {
    // Section FONT.
    std::string fontName = "Arial Cyr";  // name
    int fontSize = 10;                   // size, in points
    // Section Settings.
    std::string corpusName = "corpus.txt";  // corpus_name: the append-mode output
    int out = 0;        // out: 0 individual files, 1 append to one file
    // outFormat: 0 Dos (866), 1 Win (1251), 2 UTF-8. A new installation
    // reads and writes UTF-8, what text files hold today; a stored choice is kept.
    int outFormat = 2;
    int inFormat = 2;   // inFormat: the same choices
    int length = 0;     // length: 0 English, 1 short Russian, 2 long Russian
    bool participle = false;   // Participle: a participle's lemma is the participle
    bool pages = false;        // Pages: drop page numbers
    bool paragraphs = false;   // Paragraphs: write paragraph marks
    bool hyphenation = false;  // Hyphenation: stored only
    int spaces = 4;            // spaces: leading blanks that start a paragraph

    bool operator==(const WindowSettings&) const = default;
};

// The largest font size the settings accept: a bigger one would make the
// window unusable, and the window is where it would be changed back.
inline constexpr int kMaxFontSize = 200;

// The window's settings from an INI text. Missing keys and values that do not
// read take their defaults; so does a choice outside its items (out 0..1,
// formats and length 0..2) and a font size outside 1..kMaxFontSize.
WindowSettings SettingsFromIni(const IniFile& ini);

// Writes every key of the window's settings into `ini`, keeping its other lines.
void SettingsToIni(const WindowSettings& settings, IniFile& ini);

// Reads the settings file; a missing, unreadable or damaged file gives defaults.
WindowSettings LoadWindowSettings(const std::filesystem::path& file);

// Writes every key into the settings file, keeping what else it holds (read
// again now, so that lines added by hand meanwhile survive). False with
// `error` set when it cannot be written.
bool SaveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings,
                        std::string& error);

}  // namespace lexova
