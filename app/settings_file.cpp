/*
 * Reads, edits and writes the program's INI settings file, keeping every line it does not touch.
 * IniFile::Parse splits text into Sections of Lines; each Line keeps its raw text and, for key
 * lines, a parsed key and unquoted value. Reads go through Value, and every typed write goes
 * through SetValue, which rebuilds only the line it changes, so Text returns everything else as
 * read. LoadWindowSettings and SaveWindowSettings tie this to disk: ReadSettingsText with a size
 * cap, then SettingsFromIni or SettingsToIni, and on save WriteFileAtomically through a temporary
 * file and a rename.
 */
#include "app/settings_file.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#include "text/whole_file.h"

namespace lexova {

namespace {

constexpr std::string_view kFontSection = "FONT";
constexpr std::string_view kSettingsSection = "Settings";

// Only space and tab count as blanks; other whitespace stays part of a name or value.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, so bytes of UTF-8 letters pass unchanged and non-ASCII names must
// match byte for byte.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// A value as stored: blanks around it dropped, then one pair of quotes.
std::string Unquote(std::string_view raw) {
    std::string_view value = Trim(raw);
    // One pair is removed, and only when both ends are quotes: ""x"" reads back as "x", while "x
    // with one quote stays as written.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// A value as written: no line breaks; quoted when reading would change it.
std::string Quote(std::string_view value) {
    std::string clean(value);
    for (char& c : clean)
        if (c == '\n' || c == '\r') c = ' ';
    // Quotes are added exactly where Unquote would otherwise change the value. Blanks at the ends
    // would be trimmed, and a value "x" would lose its quotes; it is written as ""x"" and reads
    // back as "x".
    if (!clean.empty() && (IsBlank(clean.front()) || IsBlank(clean.back()) ||
                           clean.front() == '"' || clean.back() == '"'))
        return '"' + clean + '"';
    return clean;
}

// A section or key name as written: one line, no brackets or "=" that would
// make it read back as something else.
std::string CleanName(std::string_view name) {
    std::string clean(Trim(name));
    for (char& c : clean)
        if (c == '\n' || c == '\r' || c == '=' || c == '[' || c == ']') c = '_';
    return clean;
}

}  // namespace

// ---------------------------------------------------------------------------
// IniFile

void IniFile::Parse(std::string_view text) {
    sections_.clear();
    // Index 0 is a headerless section for the lines before the first header. FindSection never
    // returns it, so that text is kept but cannot be looked up.
    sections_.push_back(Section{});

    // Skip byte-order marks: an editor that adds one to a file that has one
    // leaves two, and the first header must still count.
    while (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::size_t pos = 0;
    while (pos < text.size()) {
        // Cut one line at LF, CR LF or a lone CR.
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        std::string_view raw = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size()) {
            // CR LF is taken as one break. Without this check, "a\r\nb" would give "a", "" and "b"
            // instead of "a" and "b".
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
            ++pos;
        }

        // A section header starts a new section.
        std::string_view trimmed = Trim(raw);
        // A line starting with '[' but lacking ']' falls through as an ordinary line, so "[x=1"
        // becomes key "[x" with value "1".
        if (!trimmed.empty() && trimmed.front() == '[') {
            std::size_t close = trimmed.find(']');
            if (close != std::string_view::npos) {
                Section section;
                // The name is the text between '[' and the first ']', trimmed. Anything after ']'
                // is ignored for lookup but kept in the raw line.
                section.name = std::string(Trim(trimmed.substr(1, close - 1)));
                section.header = true;
                // The header's raw line is lines[0] of its section; SetValue relies on this when
                // it rewrites the header and starts its key scan at 1.
                section.lines.push_back(Line{std::string(raw), {}, {}});
                sections_.push_back(std::move(section));
                continue;
            }
        }

        // A key line; comments and anything else are kept as text.
        Line line{std::string(raw), {}, {}};
        // Lines starting with ';' or '#' get no key, so Value and SetValue pass over them.
        if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#') {
            std::size_t equals = trimmed.find('=');
            if (equals != std::string_view::npos) {
                std::string_view key = Trim(trimmed.substr(0, equals));
                // A line such as "=5" has an empty key and stays plain text.
                if (!key.empty()) {
                    line.key = std::string(key);
                    line.value = Unquote(trimmed.substr(equals + 1));
                }
            }
        }
        sections_.back().lines.push_back(std::move(line));
    }
}

// Every line gets an LF. CR LF files come back with LF, a file without a final break gains one,
// and an IniFile with no lines gives an empty string.
std::string IniFile::Text() const {
    std::string text;
    for (const auto& section : sections_)
        for (const auto& line : section.lines) {
            text += line.text;
            text += '\n';
        }
    return text;
}

// Only header sections match, and the first one wins, so a repeated section later in the file is
// never read or written.
const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    for (const auto& section : sections_)
        if (section.header && SameName(section.name, name)) return &section;
    return nullptr;
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
    for (auto& section : sections_)
        if (section.header && SameName(section.name, name)) return &section;
    return nullptr;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    if (!found) return std::nullopt;
    // Lines without a key are skipped; the first matching key wins.
    for (const auto& line : found->lines)
        if (!line.key.empty() && SameName(line.key, key)) return line.value;
    return std::nullopt;
}

void IniFile::SetValue(std::string_view sectionName, std::string_view keyName,
                       std::string_view value) {
    // The key is cleaned first so the match below, the stored key and the written line all use one
    // spelling.
    const std::string key = CleanName(keyName);
    const std::string text = key + "=" + Quote(value);
    // The stored value is Unquote run over the written text, so it equals what Parse would store
    // on reading the file back: " a" is written as "" a"" and stored as " a".
    Line line{text, key, Unquote(text.substr(key.size() + 1))};

    Section* section = FindSection(sectionName);
    if (!section) {
        // A new section at the end, a blank line before it when the file has text.
        if (sections_.empty()) sections_.push_back(Section{});
        auto& last = sections_.back();
        // No blank line is added when the last section is the empty headerless one or already ends
        // blank, so in a fresh file the first header is the first line.
        if (!(last.lines.empty() && !last.header) && !Trim(last.lines.back().text).empty())
            last.lines.push_back(Line{});
        Section added;
        added.name = CleanName(sectionName);
        added.header = true;
        added.lines.push_back(Line{"[" + added.name + "]", {}, {}});
        sections_.push_back(std::move(added));
        section = &sections_.back();
    } else {
        // An existing section takes the given spelling and its header line is rebuilt, so anything
        // written after ']' on that line is dropped.
        section->name = CleanName(sectionName);
        section->lines.front() = Line{"[" + section->name + "]", {}, {}};
    }

    // Change the key in place, or add it after the section's last key.
    std::size_t insertAt = 1;
    // The scan starts at 1 to skip the header line. insertAt trails the last key, so a new key
    // goes after it and before trailing comments or blanks; with no keys it goes right after the
    // header.
    for (std::size_t i = 1; i < section->lines.size(); ++i) {
        if (section->lines[i].key.empty()) continue;
        if (SameName(section->lines[i].key, key)) {
            // The whole line is replaced, so the key's old spelling and quoting give way to the
            // new text.
            section->lines[i] = std::move(line);
            return;
        }
        insertAt = i + 1;
    }
    section->lines.insert(section->lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                          std::move(line));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    auto value = Value(section, key);
    return value ? *value : std::string(fallback);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    auto value = Value(section, key);
    if (!value) return fallback;
    std::string_view text = Trim(*value);
    // One leading '+' is dropped because from_chars accepts only '-'. A second '+' is refused, so
    // "+5" gives 5 and "++5" the fallback.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return fallback;
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars reports an error for values out of int range, and trailing text leaves end short,
    // so "99999999999" and "12px" both give the fallback.
    if (error != std::errc() || end != text.data() + text.size()) return fallback;
    return number;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    auto value = Value(section, key);
    if (!value) return fallback;
    std::string_view text = Trim(*value);
    if (text == "1" || SameName(text, "true")) return true;
    if (text == "0" || SameName(text, "false")) return false;
    // Anything else, such as "yes" or "2", gives the fallback.
    return fallback;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    SetValue(section, key, value);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    SetValue(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    // Written as 1 and 0, the forms ReadBool compares exactly.
    SetValue(section, key, value ? "1" : "0");
}

// ---------------------------------------------------------------------------
// The file

std::filesystem::path SettingsFilePath() {
    namespace fs = std::filesystem;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored and the HOME location used instead.
    if (config && *config && fs::path(config).is_absolute())
        return fs::path(config) / "lexova" / "lexova.ini";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".config" / "lexova" / "lexova.ini";
    // An empty path makes ReadSettingsText fail and SaveWindowSettings report that there is
    // nowhere to write.
    return {};
}

bool ReadSettingsText(const std::filesystem::path& file, std::string& text) {
    text.clear();
    std::error_code error;
    // An empty path, a missing file or a directory gives false with empty text.
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) return false;
    // Read at most one byte more than allowed, to tell a file that is too big.
    int systemError = 0;
    // A file of exactly kMaxSettingsFileBytes is accepted and one byte more is refused. On any
    // failure the text is cleared, so callers never see a partial read.
    if (ReadWholeFile(file, text, systemError, kMaxSettingsFileBytes + 1) != WholeFileRead::Done ||
        text.size() > kMaxSettingsFileBytes) {
        text.clear();
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;

    // A link is followed, so that the file it names is replaced, not the link.
    fs::path target = file;
    if (fs::is_symlink(file, code)) {
        fs::path resolved = fs::weakly_canonical(file, code);
        // If the link cannot be resolved, the link path itself is the target.
        if (!code) target = resolved;
    }

    // The directory.
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), code);
        if (code) {
            error = target.parent_path().string() + ": " + code.message();
            return false;
        }
    }

    // The temporary file beside the target, with a name no other writer uses.
    std::random_device random;
    fs::path temporary = target;
    // The suffix is appended to the file name, so the temporary sits in the target's own
    // directory.
    temporary += ".tmp-" + std::to_string(random()) + std::to_string(random());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = temporary.string() + ": cannot be created";
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // close flushes the stream, so a write error that only shows on flush is still caught by
        // fail.
        out.close();
        if (out.fail()) {
            error = temporary.string() + ": write failed";
            fs::remove(temporary, code);
            return false;
        }
    }

    // Replace the target.
    fs::rename(temporary, target, code);
    if (code) {
        error = target.string() + ": " + code.message();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The window's settings

WindowSettings SettingsFromIni(const IniFile& ini) {
    // defaults supplies every fallback, so a missing or bad value ends up equal to a fresh
    // WindowSettings.
    const WindowSettings defaults;
    WindowSettings s;
    // choice accepts 0..last and otherwise falls back: out=5 reads as 5, fails the range check and
    // becomes defaults.out, 0.
    auto choice = [&](std::string_view key, int fallback, int last) {
        int value = ini.ReadInteger(kSettingsSection, key, fallback);
        return (value >= 0 && value <= last) ? value : fallback;
    };

    s.fontName = ini.ReadString(kFontSection, "name", defaults.fontName);
    s.fontSize = ini.ReadInteger(kFontSection, "size", defaults.fontSize);
    // A size of 0 or 500 becomes the default, 10.
    if (s.fontSize < 1 || s.fontSize > kMaxFontSize) s.fontSize = defaults.fontSize;
    s.corpusName = ini.ReadString(kSettingsSection, "corpus_name", defaults.corpusName);
    s.out = choice("out", defaults.out, 1);
    s.outFormat = choice("outFormat", defaults.outFormat, 2);
    s.inFormat = choice("inFormat", defaults.inFormat, 2);
    s.length = choice("length", defaults.length, 2);
    s.participle = ini.ReadBool(kSettingsSection, "Participle", defaults.participle);
    s.pages = ini.ReadBool(kSettingsSection, "Pages", defaults.pages);
    s.paragraphs = ini.ReadBool(kSettingsSection, "Paragraphs", defaults.paragraphs);
    s.hyphenation = ini.ReadBool(kSettingsSection, "Hyphenation", defaults.hyphenation);
    s.spaces = ini.ReadInteger(kSettingsSection, "spaces", defaults.spaces);
    s.guess = ini.ReadBool(kSettingsSection, "Guess", defaults.guess);
    return s;
}

// Each write goes through SetValue, which changes an existing key in place or adds it after the
// last key of its section.
void SettingsToIni(const WindowSettings& s, IniFile& ini) {
    ini.WriteString(kFontSection, "name", s.fontName);
    ini.WriteInteger(kFontSection, "size", s.fontSize);
    ini.WriteString(kSettingsSection, "corpus_name", s.corpusName);
    ini.WriteInteger(kSettingsSection, "out", s.out);
    ini.WriteInteger(kSettingsSection, "outFormat", s.outFormat);
    ini.WriteInteger(kSettingsSection, "inFormat", s.inFormat);
    ini.WriteInteger(kSettingsSection, "length", s.length);
    ini.WriteBool(kSettingsSection, "Participle", s.participle);
    ini.WriteBool(kSettingsSection, "Pages", s.pages);
    ini.WriteBool(kSettingsSection, "Paragraphs", s.paragraphs);
    ini.WriteBool(kSettingsSection, "Hyphenation", s.hyphenation);
    ini.WriteInteger(kSettingsSection, "spaces", s.spaces);
    ini.WriteBool(kSettingsSection, "Guess", s.guess);
}

WindowSettings LoadWindowSettings(const std::filesystem::path& file) {
    std::string text;
    // Any read failure, including a file over the size cap, gives the defaults without parsing.
    if (!ReadSettingsText(file, text)) return WindowSettings{};
    IniFile ini;
    ini.Parse(text);
    return SettingsFromIni(ini);
}

bool SaveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings,
                        std::string& error) {
    if (file.empty()) {
        error = "no place for the settings file (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    IniFile ini;
    std::string text;
    // If the file cannot be read, ini stays empty and the written file holds only the window's
    // keys.
    if (ReadSettingsText(file, text)) ini.Parse(text);
    SettingsToIni(settings, ini);
    return WriteFileAtomically(file, ini.Text(), error);
}

}  // namespace lexova
