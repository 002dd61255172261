/*
 * Converts between lexicon text and dictionary entries in both directions. ParseLexicon cuts UTF-8
 * text into lines, and ParseLexiconLine strips the comment, splits at blanks, converts each field
 * to code page 1251 and dispatches on the first field to an entry, a @delta entry or a @prefixes
 * row. ParseEntryFields builds one RawEntry: mark code, index, named fields, key, marks, then
 * tagged fields in a fixed order. FormatLexiconEntry runs the other way, rebuilds a lemma from the
 * key with PlausibleEnding and DeriveLexiconKey, then parses its own line back to prove it gives
 * the same key and encoding.
 */
#include "lexicon/lexicon.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "synthesis/letters.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"
#include "text/text_codec.h"

namespace lexova {

namespace {

// Capacities of what the reader keeps (notes/dictionary.md, section 2).
constexpr std::size_t kMaxKey = 40;
constexpr std::size_t kMaxBaseText = 40;
constexpr std::size_t kMaxCodeList = 40;
// 39 plus the appended ';' makes the 40 of any code list.
constexpr std::size_t kMaxDeltaCodeListWithSemicolon = 39;  // the reader appends ";"
constexpr std::size_t kMaxRemark = 25;
constexpr std::size_t kMaxLemmaYo = 8;  // "ё" letters tag 250 records
constexpr std::size_t kMaxMarks = 6;
// ParseIndex, byte= and byte2= are all capped by this value.
constexpr int kMaxHeadByte = 254;  // 0xFF never appears in an entry's head

// The lexicon spellings of the mark codes 0..24; codes 17 and 23 differ
// between the two dictionaries.
const std::array<std::string_view, 25>& StemMarkSpellings() {
    // The index is the mark code, and entries store the code rather than the spelling, so this
    // order must not change.
    static const std::array<std::string_view, 25> marks = {
        W("ж"),      W("жо"),     W("м"),      W("мо"),     W("межд."),  W("мо-жо"),
        W("мс"),     W("мс-п"),   W("н"),      W("нсв"),    W("п"),      W("с"),
        W("св"),     W("св-нсв"), W("со"),     W("част."),  W("числ."),  W("числ-п"),
        W("предик."), W("предл."), W("союз"),  W("вводн."), W("мн_неод"), W("фраз."),
        W("сравн.")};
    return marks;
}

// Codes outside 0..24 give an empty spelling, which FormatLexiconEntry reports as a mark with no
// lexicon form. For example, code 23 reads 'мн_неод' in the stem dictionary but 'мн_одуш' in the
// delta one.
std::string_view MarkSpelling(int code, bool delta) {
    if (code < 0 || code > 24) return {};
    if (delta && code == 17) return W("числ.-п");
    if (delta && code == 23) return W("мн_одуш");
    return StemMarkSpellings()[static_cast<std::size_t>(code)];
}

// Word classes of the mark codes, for the key rules.
enum class KeyRule { None, Noun, Adjective, Pronoun, Verb };

// Codes not listed (4, 8, 15, 16, 18 to 24) take KeyRule::None, whose key is the whole lowercased
// lemma. PlausibleEnding's cases follow the same groups, so the two must change together.
KeyRule KeyRuleOf(int markCode) {
    switch (markCode) {
        case 0: case 1: case 2: case 3: case 5: case 11: case 14:
            return KeyRule::Noun;
        case 10: case 17:
            return KeyRule::Adjective;
        case 6: case 7:
            return KeyRule::Pronoun;
        case 9: case 12: case 13:
            return KeyRule::Verb;
        default:
            return KeyRule::None;
    }
}

// Folds "ё" and "Ё" to "е" and "Е" (stored texts keep their case).
std::string FoldYo(std::string_view text) {
    // Works on 1251 bytes, one per letter, so lengths do not change. The places of a lemma's ё
    // survive in tag 250 instead.
    std::string out(text);
    for (char& c : out) {
        if (c == Ch("ё")) c = Ch("е");
        if (c == Ch("Ё")) c = Ch("Е");
    }
    return out;
}

std::string Utf8(std::string_view text1251) { return Cp1251ToUtf8(text1251); }

// Gives at least four uppercase hex digits: 0x7F becomes 'U+007F' and 0x1F600 becomes 'U+1F600'.
std::string CodePointName(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

// Converts one field from UTF-8 to code page 1251. False with `problem` set
// for malformed UTF-8, control characters and characters without a 1251 form.
bool FieldTo1251(std::string_view utf8, std::string& out, std::string& problem) {
    out.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: 0xxxxxxx one, 110xxxxx two, 1110xxxx three, 11110xxx
        // four. Any other lead, such as a stray continuation byte, is rejected, as is a sequence
        // cut off by the end of the field.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                             : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            problem = "the text is not valid UTF-8";
            return false;
        }
        // The lead keeps its payload bits and each continuation adds six more: D0 B4 gives 0x10 <<
        // 6 | 0x34 = 0x434.
        char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu)
                                                                                        : (lead & 0x07u);
        for (std::size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                problem = "the text is not valid UTF-8";
                return false;
            }
            cp = (cp << 6) | (next & 0x3Fu);
        }
        std::string_view character = utf8.substr(i, length);
        i += length;
        // Blanks and tabs never get here because SplitFields cut at them; any other control
        // character is refused.
        if (cp < 0x20 || cp == 0x7F) {
            problem = "control character " + CodePointName(cp) + " in a field";
            return false;
        }
        // A negative result means the character has no 1251 byte. The message then quotes it in
        // its UTF-8 form with its code point.
        int byte = UnicodeToCp1251(cp);
        if (byte < 0) {
            problem = "'" + std::string(character) + "' (" + CodePointName(cp) +
                      ") has no code-page-1251 form; the dictionary cannot hold it";
            return false;
        }
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

// The first character of `text` that the dictionary files cannot carry: its
// code-page-866 form must exist, must not be 0x00 or 0xFF, and must come
// back as the same character. Returns -1 when every character survives.
int FirstUnstorable(std::string_view text) {
    // Because 1251 has one byte per character, the byte offset returned is also the character's
    // position.
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        unsigned char stored = AnsiToAscByte(byte);
        if (stored == 0x00 || stored == 0xFF || AscToAnsiByte(stored) != byte)
            return static_cast<int>(i);
    }
    return -1;
}

std::string UnstorableMessage(std::string_view what, std::string_view text, int at) {
    // `at` must be a valid offset, as FirstUnstorable returns. The character is shown both as text
    // and as a code point.
    std::string character = Utf8(text.substr(static_cast<std::size_t>(at), 1));
    char32_t cp = Cp1251ToUnicode(static_cast<unsigned char>(text[static_cast<std::size_t>(at)]));
    return std::string(what) + " '" + Utf8(text) + "' holds '" + character + "' (" +
           CodePointName(cp) +
           "), which the dictionary files cannot carry; use Russian letters, Latin letters, "
           "digits or ASCII signs";
}

bool ParseNumber(std::string_view text, long long maximum, long long& value) {
    // Accepts plain digits only, with no sign or blank. The 12-digit cap keeps from_chars far from
    // overflowing long long, and `maximum` then bounds the value: '007' gives 7, while '-1' fails.
    if (text.empty() || text.size() > 12) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value <= maximum;
}

std::string MarkList(bool delta) {
    std::string all;
    // Code 17 also lists the other dictionary's spelling, since LexiconMarkCode accepts both. Code
    // 23 does not, because each dictionary accepts only its own spelling of it.
    for (int code = 0; code <= 24; ++code) {
        if (!all.empty()) all += ", ";
        all += Utf8(MarkSpelling(code, delta));
        if (code == 17) all += " (or " + Utf8(MarkSpelling(code, !delta)) + ")";
    }
    return all;
}

constexpr std::string_view kIndexHint =
    "write 0 or TYPE[*]STRESS[/STRESS2], e.g. 1a, 3*b, 1a/c'";

// A name's position in this list is its slot in FieldValues, found by a linear search in Of and
// ReadNamedFields.
constexpr std::string_view kFieldNames[] = {"marks", "stem",  "remark", "row", "base", "codes",
                                            "short", "byte",  "byte2",  "yo",  "name"};

// The spellings of name= by NameKind code (1..5): the source's own marks.
constexpr std::array<std::string_view, kNameKindCount> kNameKindSpellings = {
    "", "Name", "Surn", "Patr", "Geox", "Orgn"};
// What name=KIND ends in for a name written all in capitals (name=Orgn+Abbr):
// the source's mark of abbreviations.
constexpr std::string_view kNameInCapitalsSpelling = "+Abbr";

// Used in error messages: 'marks=, stem=, remark=, …'.
std::string FieldList() {
    std::string all;
    for (auto name : kFieldNames) {
        if (!all.empty()) all += ", ";
        all += std::string(name) + "=";
    }
    return all;
}

bool IsKnownField(std::string_view name) {
    for (auto known : kFieldNames)
        if (known == name) return true;
    return false;
}

// The parts of an index: "0", or TYPE[*]STRESS[/STRESS2].
struct ParsedIndex {
    // False only for the index '0'.
    bool inflecting = false;
    int type = 0;
    bool fleeting = false;
    // A code from StressCodeOf, 1 to 13, on an inflecting index; 0 otherwise.
    int stress = 0;
    int stress2 = 0;  // 0: none
};

bool ParseIndex(std::string_view text, ParsedIndex& index, std::string& problem) {
    index = ParsedIndex{};
    // '0' alone means no inflection; '0a' is a type-0 index that inflects.
    if (text == "0") return true;
    // The type is the leading digits. The bound of 1000000 lets a large type reach the clearer
    // 'over 254' message below, rather than 'bad index'.
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    long long type = 0;
    if (pos == 0 || !ParseNumber(text.substr(0, pos), 1000000, type)) {
        problem = "bad index '" + Utf8(text) + "'; " + std::string(kIndexHint);
        return false;
    }
    if (type > kMaxHeadByte) {
        problem = "type number " + std::to_string(type) + " is over " +
                  std::to_string(kMaxHeadByte) + "; " + std::string(kIndexHint);
        return false;
    }
    index.type = static_cast<int>(type);
    // '*' must follow the digits directly. It becomes the first mark in AddEntryMarks.
    if (pos < text.size() && text[pos] == '*') {
        index.fleeting = true;
        ++pos;
    }
    std::string_view rest = text.substr(pos);
    std::string_view second;
    // Example: 3*b/c' gives type 3, fleeting, stress 2 and second stress 11. An empty part after
    // '/' fails StressCodeOf and is rejected.
    auto slash = rest.find('/');
    if (slash != std::string_view::npos) {
        second = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
    }
    if (rest.empty()) {
        problem = "the index '" + Utf8(text) + "' lacks its stress letter; " +
                  std::string(kIndexHint);
        return false;
    }
    index.inflecting = true;
    index.stress = StressCodeOf(rest);
    if (index.stress < 0) {
        problem = "unknown stress scheme '" + Utf8(rest) +
                  "' in the index; use a, b, c, d, e, f, a', b', c', c'', d', f' or f''";
        return false;
    }
    if (slash != std::string_view::npos) {
        index.stress2 = StressCodeOf(second);
        if (index.stress2 < 0) {
            problem = "unknown second stress scheme '" + Utf8(second) +
                      "' in the index; use a, b, c, d, e, f, a', b', c', c'', d', f' or f''";
            return false;
        }
    }
    return true;
}

// Checks a record key; false with `problem` set when the reader could not use it.
bool CheckKey(const std::string& key, std::string_view source, std::string& problem) {
    // `source` is used only in the message: stem= when given, otherwise the lemma.
    if (key.empty()) {
        problem = "the key derived from '" + Utf8(source) + "' is empty; give it with stem=";
        return false;
    }
    // Sizes are 1251 bytes, one per letter, so the count of letters is exact.
    if (key.size() > kMaxKey) {
        problem = "the key '" + Utf8(key) + "' has " + std::to_string(key.size()) +
                  " letters; a key holds at most " + std::to_string(kMaxKey);
        return false;
    }
    int bad = FirstUnstorable(key);
    if (bad >= 0) {
        problem = UnstorableMessage("the key", key, bad);
        return false;
    }
    return true;
}

// Always returns false, so callers can write `return Fail(...)`.
bool Fail(LexiconError& error, int lineNumber, std::string message) {
    error.lineNumber = lineNumber;
    error.message = std::move(message);
    return false;
}

// Splits a line at blanks and tabs.
std::vector<std::string_view> SplitFields(std::string_view text) {
    // Runs of blanks and tabs collapse into one separator, so no field is ever empty.
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') ++pos;
        if (pos > start) fields.push_back(text.substr(start, pos - start));
    }
    return fields;
}

// The NAME=VALUE fields of an entry line, by name.
struct FieldValue {
    // When `given` is set, `text` is never empty, because ReadNamedFields refuses a field without
    // a value.
    bool given = false;
    std::string text;
};
struct FieldValues {
    std::array<FieldValue, std::size(kFieldNames)> slots;
    // The field `name`, which must be one of kFieldNames.
    const FieldValue& Of(std::string_view name) const {
        std::size_t slot = 0;
        while (kFieldNames[slot] != name) ++slot;
        return slots[slot];
    }
};

// Reads fields[3..] as NAME=VALUE into `values`: each name known, given once,
// with a value.
bool ReadNamedFields(const std::vector<std::string>& fields, int lineNumber, FieldValues& values,
                     LexiconError& error) {
    // Fields 0 to 2 are the head, mark and index. Only the first '=' splits a field, so
    // 'codes=a=b' has the value 'a=b'.
    for (std::size_t i = 3; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        auto equals = field.find('=');
        if (equals == std::string::npos)
            return Fail(error, lineNumber,
                        "'" + Utf8(field) + "' is not a field; write NAME=VALUE with NAME one of " +
                            FieldList());
        std::string name = field.substr(0, equals);
        if (!IsKnownField(name))
            return Fail(error, lineNumber,
                        "unknown field '" + Utf8(name) + "='; use one of " + FieldList());
        std::size_t slot = 0;
        while (kFieldNames[slot] != name) ++slot;
        // A repeated field is an error rather than an override, so each line has one meaning.
        if (values.slots[slot].given)
            return Fail(error, lineNumber, "the field " + name + "= is given twice; give it once");
        if (equals + 1 == field.size())
            return Fail(error, lineNumber,
                        "the field " + name + "= has no value; give a value or leave the field out");
        values.slots[slot].given = true;
        values.slots[slot].text = field.substr(equals + 1);
    }
    return true;
}

// The places of "ё" in an entry's lemma, counted from its end: from yo=, else
// from the "ё" written in base= (a whole word's lemma) or, without base=, in
// the lemma of an entry.
bool LemmaYoPositions(const FieldValues& values, const std::string& head, bool delta,
                      int lineNumber, std::string& positions, LexiconError& error) {
    if (values.Of("yo").given) {
        std::string_view list = values.Of("yo").text;
        // Each comma-separated item must be 1..254. The loop also takes the empty item after a
        // trailing comma, which fails ParseNumber, so 'yo=4,' is rejected.
        std::size_t pos = 0;
        while (pos <= list.size()) {
            const std::size_t comma = std::min(list.find(',', pos), list.size());
            long long number = 0;
            if (!ParseNumber(list.substr(pos, comma - pos), 254, number) || number == 0)
                return Fail(error, lineNumber,
                            "yo=" + Utf8(list) + " is not a list of positions; write the "
                            "places of \"ё\" counted from the lemma's end, from 1 to 254, "
                            "separated by commas (yo=4 for котёнок)");
            // Positions are single bytes counted from the lemma's end, with the last letter as 1.
            // In котёнок (7 letters), the ё at offset 3 gives 7 - 3 = 4.
            positions.push_back(static_cast<char>(number));
            pos = comma + 1;
        }
    } else {
        // A delta line without base= has no lemma text, so it gets positions only from yo=.
        const std::string_view spelled =
            values.Of("base").given ? std::string_view(values.Of("base").text)
                                    : (delta ? std::string_view() : std::string_view(head));
        for (std::size_t i = 0; i < spelled.size(); ++i) {
            // Read from the unfolded text, before AddTextTags folds base=. A position beyond 254
            // is stored as 254.
            if (spelled[i] == Ch("ё") || spelled[i] == Ch("Ё"))
                positions.push_back(static_cast<char>(std::min<std::size_t>(spelled.size() - i, 254)));
        }
    }
    return true;
}

// The text fields base=, codes= and remark= as tags 1, 2 and 3, each within
// its capacity.
bool AddTextTags(const FieldValues& values, bool delta, int lineNumber, RawEntry& entry,
                 LexiconError& error) {
    auto value = [&](std::string_view name) -> const FieldValue& { return values.Of(name); };
    auto addText = [&](std::string_view name, std::uint8_t tag, std::size_t limit,
                       std::string_view limitNote) {
        if (!value(name).given) return true;
        // Folding comes before the checks, so the stored text and its length are those without ё.
        // AddLemmaYo keeps the places of ё from the unfolded value.
        std::string text = FoldYo(value(name).text);
        int bad = FirstUnstorable(text);
        if (bad >= 0)
            return Fail(error, lineNumber, UnstorableMessage(std::string(name) + "=", text, bad));
        if (text.size() > limit)
            return Fail(error, lineNumber,
                        std::string(name) + "=" + Utf8(text) + " has " +
                            std::to_string(text.size()) + " characters; " + std::string(limitNote) +
                            " holds at most " + std::to_string(limit));
        entry.tags.push_back(RawTag{tag, text});
        return true;
    };
    if (!addText("base", entry_tag::kBaseText, kMaxBaseText, "a base text")) return false;
    {
        // The tighter delta limit applies only when a delta code list already holds ';'. A
        // 40-character delta list with ';' fails; one without ';' passes.
        bool semicolon = value("codes").given &&
                         value("codes").text.find(';') != std::string::npos;
        std::size_t limit = delta && semicolon ? kMaxDeltaCodeListWithSemicolon : kMaxCodeList;
        if (!addText("codes", entry_tag::kCodeList, limit,
                     delta && semicolon ? "a delta code list with ';' (the reader appends one)"
                                        : "a code list"))
            return false;
    }
    if (!addText("remark", entry_tag::kRemark, kMaxRemark, "a remark")) return false;
    return true;
}

// The places of "ё" in the lemma as tag 250, when it has any.
bool AddLemmaYo(const FieldValues& values, const std::string& head, bool delta, int lineNumber,
                RawEntry& entry, LexiconError& error) {
    std::string positions;
    if (!LemmaYoPositions(values, head, delta, lineNumber, positions, error)) return false;
    // More than eight positions fail. With none, no tag 250 is written, so an entry without ё
    // encodes as if the field were absent.
    if (positions.size() > kMaxLemmaYo)
        return Fail(error, lineNumber,
                    "the lemma has " + std::to_string(positions.size()) + " letters \"ё\"; an "
                    "entry records at most " + std::to_string(kMaxLemmaYo));
    if (!positions.empty()) entry.tags.push_back(RawTag{entry_tag::kLemmaYo, positions});
    return true;
}

// The kind of proper name from name= as tag 249, when given.
bool AddNameKind(const FieldValues& values, int lineNumber, RawEntry& entry, LexiconError& error) {
    if (!values.Of("name").given) return true;
    const std::string& text = values.Of("name").text;
    std::string_view kind = text;
    // 'Orgn+Abbr' sets inCapitals and leaves 'Orgn', which is code 5. '+Abbr' alone leaves an
    // empty kind, which the loop from 1 never matches, so it fails.
    const bool inCapitals = kind.ends_with(kNameInCapitalsSpelling);
    if (inCapitals) kind.remove_suffix(kNameInCapitalsSpelling.size());
    for (std::size_t code = 1; code < kNameKindSpellings.size(); ++code) {
        if (kind == kNameKindSpellings[code]) {
            entry.tags.push_back(
                RawTag{entry_tag::kNameKind, NameKindByte(static_cast<NameKind>(code), inCapitals)});
            return true;
        }
    }
    return Fail(error, lineNumber,
                "name=" + Utf8(text) + " is not a kind of proper name; write Name (a given "
                "name), Surn (a surname), Patr (a patronymic), Geox (a place) or Orgn (an "
                "organisation), followed by +Abbr for a name written in capitals (Orgn+Abbr)");
}

// Marks: the fleeting vowel first, then marks= in order, then the "И" of
// a verb lemma in "-ти", then the reflexive-only mark of a verb lemma in
// "ся"/"сь".
bool AddEntryMarks(const FieldValues& values, const std::string& head, int code, bool delta,
                   const ParsedIndex& index, bool reflexive, int lineNumber, RawEntry& entry,
                   LexiconError& error) {
    // '*' goes first, so that IndexTextOf finds it in slot 0 and prints it back inside the index.
    if (index.fleeting) entry.marks.push_back("*");
    if (values.Of("marks").given) {
        const std::string& marks = values.Of("marks").text;
        int bad = FirstUnstorable(marks);
        if (bad >= 0) return Fail(error, lineNumber, UnstorableMessage("marks=", marks, bad));
        // Each byte of marks= is one mark, so every mark is a single 1251 letter.
        for (char mark : marks) entry.marks.push_back(std::string(1, mark));
    }
    // A verb lemma in "-ти" is built with "-ти" only under the mark "И".
    if (!delta && index.inflecting && KeyRuleOf(code) == KeyRule::Verb) {
        // The reflexive ending is cut first, so нестись is tested as нести. An И already written
        // in marks= is not added twice, which keeps a printed line stable when parsed again.
        std::string infinitive = head;
        LowerRussian(infinitive);
        if (EndsWith(infinitive, W("ся")) || EndsWith(infinitive, W("сь")))
            infinitive.resize(infinitive.size() - 2);
        bool has = false;
        for (const auto& mark : entry.marks) has = has || mark == W("И");
        if (EndsWith(infinitive, W("ти")) && !has) entry.marks.push_back(std::string(W("И")));
    }
    // `reflexive` is set by DeriveLexiconKey cutting ся or сь. A С already written is likewise not
    // doubled.
    if (reflexive) {
        bool has = false;
        for (const auto& mark : entry.marks) has = has || mark == W("С");
        if (!has) entry.marks.push_back(std::string(W("С")));
    }
    // The limit counts derived marks too: five written marks plus '*' and an implied И make seven,
    // which fails.
    if (entry.marks.size() > kMaxMarks)
        return Fail(error, lineNumber,
                    "the entry has " + std::to_string(entry.marks.size()) +
                        " marks; it holds at most six (the * of the index, and the И and С that a "
                        "verb in -ти or -ся gets, count too)");
    return true;
}

// Parses "LEMMA MARK INDEX FIELDS" (or, for a delta line, "KEY MARK INDEX
// FIELDS") from 1251 fields.
bool ParseEntryFields(const std::vector<std::string>& fields, bool delta, int lineNumber,
                      LexiconLine& line, LexiconError& error) {
    // Callers guarantee at least three fields: the head, the mark and the index.
    const std::string& head = fields[0];
    const std::string& markText = fields[1];
    const std::string& indexText = fields[2];

    // Mark.
    int code = LexiconMarkCode(markText, delta);
    // A mark known only to the other dictionary gets its own message. For example, 'мн_неод' on a
    // @delta line is reported as a stem-dictionary mark.
    if (code < 0) {
        if (LexiconMarkCode(markText, !delta) >= 0)
            return Fail(error, lineNumber,
                        "the mark '" + Utf8(markText) + "' exists only in the " +
                            (delta ? "stem" : "delta") + " dictionary; use one of " +
                            MarkList(delta));
        return Fail(error, lineNumber,
                    "unknown mark '" + Utf8(markText) + "'; use one of " + MarkList(delta));
    }

    // Index.
    ParsedIndex index;
    std::string problem;
    if (!ParseIndex(indexText, index, problem)) return Fail(error, lineNumber, problem);

    // Fields.
    FieldValues values;
    if (!ReadNamedFields(fields, lineNumber, values, error)) return false;
    auto value = [&](std::string_view name) -> const FieldValue& { return values.Of(name); };

    RawEntry& entry = line.entry;
    // These casts stay in range: the mark is 0..24, the type at most 254, and the stress 0..13.
    entry.markCode = static_cast<std::uint8_t>(code);
    entry.typeNumber = static_cast<std::uint8_t>(index.type);
    entry.stressCode = static_cast<std::uint8_t>(index.stress);

    // Key.
    bool reflexive = false;
    // A @delta key is its first field, lowercased and used whole.
    if (delta) {
        if (value("stem").given)
            return Fail(error, lineNumber,
                        "stem= belongs to entries of the stem dictionary; the key of a @delta "
                        "line is its first field");
        line.key = head;
        LowerRussian(line.key);
    } else {
        line.lemma = head;
        // The key is derived even when stem= replaces it, because the derivation also says whether
        // the lemma was reflexive.
        line.key = DeriveLexiconKey(head, code, index.inflecting, &reflexive);
        if (value("stem").given) {
            line.key = value("stem").text;
            LowerRussian(line.key);
        }
    }
    if (!CheckKey(line.key, value("stem").given ? std::string_view(value("stem").text)
                                                : std::string_view(head),
                  problem))
        return Fail(error, lineNumber, problem);

    // Index byte.
    if (value("byte").given) {
        // Without byte=, indexByte keeps its default. FormatLexiconEntry omits byte= for a zero
        // byte and relies on this default coming back.
        long long number = 0;
        if (!ParseNumber(value("byte").text, kMaxHeadByte, number))
            return Fail(error, lineNumber,
                        "byte=" + Utf8(value("byte").text) + " is not a number from 0 to " +
                            std::to_string(kMaxHeadByte));
        entry.indexByte = static_cast<std::uint8_t>(number);
    }

    if (!AddEntryMarks(values, head, code, delta, index, reflexive, lineNumber, entry, error))
        return false;

    // Tagged fields, always in this order: 1, 2, 3, 249, 250, 251, 252, 253, 254.
    if (!AddTextTags(values, delta, lineNumber, entry, error)) return false;
    // TaggedFieldsOf notes tags that are not in rising order, so the name kind must follow the
    // text tags and come before the ё positions.
    if (!AddNameKind(values, lineNumber, entry, error)) return false;
    if (!AddLemmaYo(values, head, delta, lineNumber, entry, error)) return false;
    if (value("row").given) {
        long long row = 0;
        if (!ParseNumber(value("row").text, 2147483647LL, row))
            return Fail(error, lineNumber,
                        "row=" + Utf8(value("row").text) +
                            " is not a prefix-set row; write a whole number from 0 to 2147483647");
        // The row is stored as decimal text without leading zeros, so row=007 is stored and
        // printed back as 7.
        entry.tags.push_back(RawTag{entry_tag::kPrefixSetRow, std::to_string(row)});
    }
    // The second stress code is stored as one raw byte, 1 to 13.
    if (index.stress2 > 0)
        entry.tags.push_back(
            RawTag{entry_tag::kStress2, std::string(1, static_cast<char>(index.stress2))});
    if (value("short").given) {
        const std::string& letter = value("short").text;
        // Only one ASCII letter is accepted, and it is stored as that letter.
        bool latin = letter.size() == 1 && ((letter[0] >= 'a' && letter[0] <= 'z') ||
                                            (letter[0] >= 'A' && letter[0] <= 'Z'));
        if (!latin)
            return Fail(error, lineNumber,
                        "short=" + Utf8(letter) + " is not a scheme letter; write one Latin letter "
                        "such as a, b or c");
        entry.tags.push_back(RawTag{entry_tag::kShortScheme, letter});
    }
    if (value("byte2").given) {
        long long number = 0;
        if (!ParseNumber(value("byte2").text, kMaxHeadByte, number))
            return Fail(error, lineNumber,
                        "byte2=" + Utf8(value("byte2").text) + " is not a number from 0 to " +
                            std::to_string(kMaxHeadByte));
        // Stored as the raw byte value; TaggedFieldsOf prints it back as a number.
        entry.tags.push_back(
            RawTag{entry_tag::kIndexByte2, std::string(1, static_cast<char>(number))});
    }
    return true;
}

bool ParsePrefixRow(const std::vector<std::string>& fields, int table, int lineNumber,
                    LexiconLine& line, LexiconError& error) {
    // Table 1 has rows 1..1023 and table 2 has rows 1..511.
    const long long rows = table == 1 ? 1024 : 512;
    const std::string directive = "@prefixes" + std::to_string(table);
    long long row = 0;
    if (fields.size() < 3)
        return Fail(error, lineNumber,
                    directive + " needs a row and its prefix classes, e.g. '" + directive +
                        " 1 1,2,3'");
    if (!ParseNumber(fields[1], rows - 1, row) || row == 0)
        return Fail(error, lineNumber,
                    "'" + Utf8(fields[1]) + "' is not a row of prefix table " +
                        std::to_string(table) + "; write a row from 1 to " +
                        std::to_string(rows - 1) + " (row 0 accepts no prefix)");
    std::uint32_t bits = 0;
    // Classes may be spread over several fields and repeated, since each only sets its bit.
    // '@prefixes1 3 0,2' and '@prefixes1 3 0 2,2' both give bits 5 for row 3.
    for (std::size_t i = 2; i < fields.size(); ++i) {
        std::string_view list = fields[i];
        std::size_t pos = 0;
        // `<=` also takes the item after a trailing comma. That item is empty and fails, as does
        // an empty item between two commas.
        while (pos <= list.size()) {
            auto comma = list.find(',', pos);
            if (comma == std::string_view::npos) comma = list.size();
            std::string_view item = list.substr(pos, comma - pos);
            long long prefixClass = 0;
            if (!ParseNumber(item, 24, prefixClass))
                return Fail(error, lineNumber,
                            "'" + Utf8(item) + "' is not a prefix class; write classes from 0 to "
                            "24 separated by commas");
            // ParseNumber capped the class at 24, so the shift stays inside 32 bits.
            bits |= 1u << prefixClass;
            pos = comma + 1;
        }
    }
    line.kind = LexiconLineKind::PrefixRow;
    line.prefixTable = table;
    line.prefixRow = static_cast<std::int32_t>(row);
    line.prefixBits = bits;
    return true;
}

// The nominative or infinitive ending that a dump prints after a key.
std::string PlausibleEnding(std::string_view key, const RawEntry& entry) {
    // An entry without inflection keeps its whole lemma as its key, so no ending is added.
    if (entry.stressCode == 0) return "";
    const int type = entry.typeNumber;
    // The guess only has to derive back to the key. FormatLexiconEntry falls back to the bare key,
    // or to stem=, when it does not.
    switch (entry.markCode) {
        case 2: case 3:  // masculine
            if (type == 2 || type == 8) return std::string(W("ь"));
            if (type == 6 || type == 7) return std::string(W("й"));
            return "";
        case 0: case 1: case 5:  // feminine
            if (type == 2 || type == 6 || type == 7) return std::string(W("я"));
            if (type == 8) return std::string(W("ь"));
            return std::string(W("а"));
        case 11: case 14: {  // neuter
            if (type == 2 || type == 6 || type == 7) return std::string(W("е"));
            if (type == 8) return std::string(W("я"));
            unsigned char last = LastLetter(key);
            // After ж, ш, ч, щ or ц, types 4 and 5 take е. A key ending in щ with type 4 gets е;
            // the same type after other letters gets о.
            bool hushing = last == static_cast<unsigned char>(Ch("ж")) ||
                           last == static_cast<unsigned char>(Ch("ш")) ||
                           last == static_cast<unsigned char>(Ch("ч")) ||
                           last == static_cast<unsigned char>(Ch("щ")) ||
                           last == static_cast<unsigned char>(Ch("ц"));
            if ((type == 4 || type == 5) && hushing) return std::string(W("е"));
            return std::string(W("о"));
        }
        case 10: case 17:  // adjectives
            // Stress code 2 is b: adjectives with that stress and types 1, 3, 4 or 5 end in ой.
            if (entry.stressCode == 2 && (type == 1 || type == 3 || type == 4 || type == 5))
                return std::string(W("ой"));
            if (type == 2 || type == 3 || type == 4 || type == 6 || type == 7)
                return std::string(W("ий"));
            return std::string(W("ый"));
        case 6: case 7:  // pronouns
            // A pronoun key ending in a vowel gets й; other pronoun keys print as they stand.
            return letters::IsVowel(LastLetter(key)) ? std::string(W("й")) : "";
        case 9: case 12: case 13: {  // verbs
            bool reflexive = false;
            for (const auto& mark : entry.marks) reflexive = reflexive || mark == W("С");
            std::string ending;
            bool ti = false;
            for (const auto& mark : entry.marks) ti = ti || mark == W("И");
            // Type 8 takes чь. Otherwise the И mark chooses ти over ть, and a С mark adds сь after
            // ти and ся after the rest: key 'нес' with marks И and С gives 'нестись'.
            if (type == 8) {
                ending = std::string(W("чь"));
            } else if (ti) {
                ending = std::string(W("ти"));
            } else {
                ending = std::string(W("ть"));
            }
            if (reflexive) ending += ending == W("ти") ? W("сь") : W("ся");
            return ending;
        }
        default:
            return "";
    }
}

}  // namespace

// This dictionary's spellings are tried first, then both spellings of code 17. -1 means unknown
// here; ParseEntryFields then tries the other dictionary to word its message.
int LexiconMarkCode(std::string_view mark, bool delta) {
    for (int code = 0; code <= 24; ++code)
        if (MarkSpelling(code, delta) == mark) return code;
    // "числ-п" and "числ.-п" are one mark in both dictionaries.
    if (mark == W("числ-п") || mark == W("числ.-п")) return 17;
    return -1;
}

std::string LexiconMarkText(int code, bool delta) { return std::string(MarkSpelling(code, delta)); }

// Codes are 1-based positions in this list, which leaves 0 for no inflection: a gives 1, c' gives
// 11, f'' gives 13. StressLetterOf holds the same list, and the two must stay equal.
int StressCodeOf(std::string_view letter) {
    static constexpr std::string_view kLetters[] = {"a",  "b",  "c",  "d",   "e",  "f",  "b'",
                                                    "d'", "f'", "a'", "c'", "c''", "f''"};
    for (std::size_t i = 0; i < std::size(kLetters); ++i)
        if (kLetters[i] == letter) return static_cast<int>(i) + 1;
    return -1;
}

std::string StressLetterOf(int code) {
    static constexpr std::string_view kLetters[] = {"a",  "b",  "c",  "d",   "e",  "f",  "b'",
                                                    "d'", "f'", "a'", "c'", "c''", "f''"};
    // 0 and anything above 13 give an empty text, which IndexTextOf reports as having no spelling.
    if (code < 1 || code > 13) return "";
    return std::string(kLetters[code - 1]);
}

std::string DeriveLexiconKey(std::string_view lemma, int markCode, bool inflecting,
                             bool* reflexive) {
    // Lowercases first, then removes at most one ending per list: the first one that matches. A
    // lemma that does not inflect keeps every letter.
    if (reflexive) *reflexive = false;
    std::string key(lemma);
    LowerRussian(key);
    if (!inflecting) return key;
    auto dropIfEnds = [&](std::initializer_list<std::string_view> endings) {
        for (auto ending : endings) {
            if (EndsWith(key, ending)) {
                key.resize(key.size() - ending.size());
                return true;
            }
        }
        return false;
    };
    // Examples: книга (noun) gives книг, and красный gives красн. учиться loses ся and then ть,
    // giving учи with `reflexive` set.
    switch (KeyRuleOf(markCode)) {
        case KeyRule::Noun:
            dropIfEnds({W("а"), W("я"), W("о"), W("е"), W("ь"), W("й")});
            break;
        case KeyRule::Adjective:
            dropIfEnds({W("ый"), W("ий"), W("ой")});
            break;
        case KeyRule::Pronoun:
            dropIfEnds({W("й"), W("ь")});
            break;
        case KeyRule::Verb:
            // `reflexive` is set only when ся or сь came off, and only if the caller passed a
            // place for it.
            if (dropIfEnds({W("ся"), W("сь")}) && reflexive) *reflexive = true;
            dropIfEnds({W("ть"), W("ти"), W("чь")});
            break;
        case KeyRule::None:
            break;
    }
    return key;
}

bool ParseLexiconLine(std::string_view utf8Line, int lineNumber, LexiconLine& line,
                      LexiconError& error) {
    // Both outputs are reset, so callers may reuse them from line to line.
    line = LexiconLine{};
    line.lineNumber = lineNumber;
    error = LexiconError{};

    // Comment, line end.
    std::string_view text = utf8Line;
    // Everything from '#' on is a comment, so no field can hold '#'. For the same reason,
    // Printable refuses it when printing.
    auto hash = text.find('#');
    if (hash != std::string_view::npos) text = text.substr(0, hash);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);

    // Fields, converted to code page 1251 one by one.
    std::vector<std::string> fields;
    for (std::string_view field : SplitFields(text)) {
        std::string converted;
        std::string problem;
        // Fields are converted before the directive is read, so a bad character is reported even
        // on a line with an unknown directive.
        if (!FieldTo1251(field, converted, problem)) return Fail(error, lineNumber, problem);
        fields.push_back(std::move(converted));
    }
    // A blank or comment-only line succeeds with the line as reset and no kind set here.
    if (fields.empty()) return true;

    const std::string& first = fields[0];
    if (first == "@delta") {
        // Four fields, counting '@delta' itself. The rest starts at the key, so ParseEntryFields
        // sees the same layout as for an entry.
        if (fields.size() < 4)
            return Fail(error, lineNumber,
                        "a delta line needs KEY MARK INDEX, e.g. '@delta " + Utf8(W("ш")) + " " +
                            Utf8(W("св")) + " 0 base=" + Utf8(W("йти")) + " codes=zi'");
        std::vector<std::string> rest(fields.begin() + 1, fields.end());
        if (!ParseEntryFields(rest, true, lineNumber, line, error)) return false;
        line.kind = LexiconLineKind::Delta;
        return true;
    }
    // The directive's last character picks the table, 1 or 2.
    if (first == "@prefixes1" || first == "@prefixes2")
        return ParsePrefixRow(fields, first.back() - '0', lineNumber, line, error);
    // Any other first field starting with '@' is an error, so a lemma can never begin with '@'.
    if (!first.empty() && first[0] == '@')
        return Fail(error, lineNumber,
                    "unknown directive '" + Utf8(first) + "'; use @delta, @prefixes1 or @prefixes2");
    if (fields.size() < 3)
        return Fail(error, lineNumber,
                    "an entry needs LEMMA MARK INDEX, e.g. '" + Utf8(W("стол")) + " " +
                        Utf8(W("м")) + " 1b'");
    if (!ParseEntryFields(fields, false, lineNumber, line, error)) return false;
    line.kind = LexiconLineKind::Entry;
    return true;
}

bool ParseLexicon(std::string_view utf8Text, std::vector<LexiconLine>& lines,
                  std::vector<LexiconError>& errors) {
    // A UTF-8 byte order mark is dropped only at the very start of the text.
    if (utf8Text.substr(0, 3) == "\xEF\xBB\xBF") utf8Text.remove_prefix(3);
    bool ok = true;
    int lineNumber = 0;
    // Lines end at '\n', and a '\r' before it is cut by ParseLexiconLine. A final newline adds no
    // extra line, and line numbers start at 1.
    while (!utf8Text.empty()) {
        auto end = utf8Text.find('\n');
        std::string_view raw = utf8Text.substr(0, end);
        utf8Text = end == std::string_view::npos ? std::string_view() : utf8Text.substr(end + 1);
        ++lineNumber;
        LexiconLine line;
        LexiconError error;
        // A bad line is recorded and skipped, so one call reports every error. `lines` and
        // `errors` are appended to, never cleared.
        if (!ParseLexiconLine(raw, lineNumber, line, error)) {
            errors.push_back(std::move(error));
            ok = false;
            continue;
        }
        if (line.kind != LexiconLineKind::Blank) lines.push_back(std::move(line));
    }
    return ok;
}

namespace {

// A text value as a lexicon field can carry it: not empty, no blank, no
// comment sign, no control character.
bool Printable(std::string_view text) {
    // Bytes up to 0x20 include the blank, which would split the field; '#' would start a comment.
    if (text.empty()) return false;
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x21 || b == 0x7F || c == '#') return false;
    }
    return true;
}

// Keeps the first of the problems a formatting step notes.
void NoteProblem(std::string& problem, const std::string& what) {
    // Only the first note is kept, so the message names the earliest cause rather than what
    // followed from it.
    if (problem.empty()) problem = what;
}

// The index field of an entry ("0", "1a", "3*b/c"); `firstMark` becomes 1
// when the fleeting-vowel mark in slot 1 went into it.
std::string IndexTextOf(const RawEntry& entry, std::size_t& firstMark, std::string& problem) {
    auto note = [&](const std::string& what) { NoteProblem(problem, what); };
    std::string index;
    std::string stress2;
    for (const RawTag& tag : entry.tags) {
        if (tag.tag == entry_tag::kStress2) {
            // The second stress must be one byte with a spelling. It is kept apart so it can be
            // appended after the main letter.
            int code = tag.value.empty() ? -1 : static_cast<unsigned char>(tag.value[0]);
            if (tag.value.size() != 1 || StressLetterOf(code).empty())
                note("the second stress scheme has no lexicon spelling");
            else
                stress2 = StressLetterOf(code);
        }
    }
    // Without inflection the index is '0', so a non-zero type or a second stress cannot be written
    // and is only noted.
    if (entry.stressCode == 0) {
        if (entry.typeNumber != 0)
            note("type number " + std::to_string(entry.typeNumber) + " with stress code 0");
        if (!stress2.empty()) note("a second stress scheme on an entry without inflection");
        index = "0";
    } else {
        std::string letter = StressLetterOf(entry.stressCode);
        if (letter.empty()) {
            note("stress code " + std::to_string(entry.stressCode) + " has no lexicon spelling");
            // '?' keeps the line readable; the problem already marks it as not exact.
            letter = "?";
        }
        index = std::to_string(entry.typeNumber);
        // Example: type 3, marks starting with '*', stress 2 and second stress 11 give 3*b/c',
        // with `firstMark` set to 1 so that marks= skips the '*'.
        if (!entry.marks.empty() && entry.marks[0] == "*") {
            index += "*";
            firstMark = 1;
        }
        index += letter;
        if (!stress2.empty()) index += "/" + stress2;
    }
    return index;
}

// The texts of an entry's tagged fields, as a lexicon line writes them.
struct TaggedFields {
    std::string base, codes, remark, row, shortLetter, byte2, yo, name;
};

// Collects the tagged fields of `entry`, noting a tag no field holds, tags out
// of order and malformed values.
TaggedFields TaggedFieldsOf(const RawEntry& entry, std::string& problem) {
    auto note = [&](const std::string& what) { NoteProblem(problem, what); };
    std::uint8_t previousTag = 0;
    TaggedFields out;
    std::string &base = out.base, &codes = out.codes, &remark = out.remark, &row = out.row,
                &shortLetter = out.shortLetter, &byte2 = out.byte2, &yo = out.yo;
    for (const RawTag& tag : entry.tags) {
        // Only the tags that a lexicon line can write pass. The others are noted and skipped,
        // which makes the entry print inexactly.
        if (tag.tag != entry_tag::kBaseText && tag.tag != entry_tag::kCodeList &&
            tag.tag != entry_tag::kRemark && tag.tag != entry_tag::kLemmaYo &&
            tag.tag != entry_tag::kNameKind && tag.tag < entry_tag::kPrefixSetRow) {
            note("tag " + std::to_string(tag.tag) + " has no lexicon field");
            continue;
        }
        // Tag numbers must strictly rise, so a repeated tag also counts as out of order.
        if (tag.tag <= previousTag) note("tagged fields out of the lexicon's order");
        previousTag = tag.tag;
        switch (tag.tag) {
            case entry_tag::kBaseText:
                base = tag.value;
                break;
            case entry_tag::kCodeList:
                codes = tag.value;
                break;
            case entry_tag::kRemark:
                remark = tag.value;
                break;
            case entry_tag::kLemmaYo:
                yo = tag.value;
                if (yo.empty() || yo.size() > kMaxLemmaYo) note("tag 250 without one to eight positions");
                break;
            case entry_tag::kNameKind:
                // The byte must name a kind other than None; its in-capitals flag adds '+Abbr'.
                if (NameKindOfByte(tag.value) == NameKind::None) {
                    note("tag 249 without one byte naming a kind of proper name");
                } else {
                    out.name = kNameKindSpellings[static_cast<std::size_t>(NameKindOfByte(tag.value))];
                    if (NameInCapitalsOfByte(tag.value)) out.name += kNameInCapitalsSpelling;
                }
                break;
            case entry_tag::kPrefixSetRow:
                row = tag.value;
                break;
            case entry_tag::kStress2:
                break;  // printed in the index
            case entry_tag::kShortScheme:
                shortLetter = tag.value;
                if (shortLetter.empty()) note("an empty short-form scheme");
                break;
            case entry_tag::kIndexByte2:
                if (tag.value.size() != 1) {
                    note("tag 254 without exactly one value byte");
                } else {
                    byte2 = std::to_string(static_cast<unsigned char>(tag.value[0]));
                }
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace

bool FormatLexiconEntry(LexiconLineKind kind, std::string_view key, const RawEntry& entry,
                        std::string& utf8Line, std::string& problem) {
    problem.clear();
    const bool delta = kind == LexiconLineKind::Delta;
    auto note = [&](const std::string& what) {
        if (problem.empty()) problem = what;
    };

    // Mark.
    std::string mark = LexiconMarkText(entry.markCode, delta);
    if (mark.empty()) {
        note("mark code " + std::to_string(entry.markCode) + " has no lexicon spelling");
        // '?' and the code keep the line readable. Such a line is not parsed back, since the
        // problem is already set.
        mark = "?" + std::to_string(entry.markCode);
    }

    // Index; the fleeting-vowel mark in slot 1 goes into it.
    std::size_t firstMark = 0;
    // IndexTextOf and TaggedFieldsOf share `problem`, so the first note from any step wins.
    const std::string index = IndexTextOf(entry, firstMark, problem);

    // Fields, in the order of the format's table.
    std::string fields;
    auto addField = [&](std::string_view name, std::string_view value) {
        fields += " ";
        fields += name;
        fields += "=";
        fields += value;
    };
    if (entry.marks.size() > kMaxMarks) note("more than six marks");
    std::string marks;
    // Marks from `firstMark` on are joined into one marks= value. Each must be a single printable
    // byte, because ParseEntryFields splits marks= byte by byte.
    for (std::size_t i = firstMark; i < entry.marks.size(); ++i) {
        if (entry.marks[i].size() != 1 || !Printable(entry.marks[i]))
            note("a mark that a lexicon line cannot hold");
        marks += entry.marks[i];
    }
    if (!marks.empty()) addField("marks", marks);

    // Lemma (stem-dictionary entries): the key with a plausible ending, or
    // the key itself, or stem= when neither derives the key.
    std::string lemma;
    bool needStem = false;
    if (!delta) {
        bool inflecting = entry.stressCode != 0;
        // Example: key 'книг' with feminine code 0, type 3 and stress a. The guess 'книга' derives
        // back to 'книг', so it becomes the lemma.
        lemma = std::string(key) + PlausibleEnding(key, entry);
        if (DeriveLexiconKey(lemma, entry.markCode, inflecting) != key) {
            lemma = std::string(key);
            // The bare key fails when it ends in something the rule would cut. The bare key is
            // then printed as the lemma, and stem= states the real key.
            needStem = DeriveLexiconKey(lemma, entry.markCode, inflecting) != key;
        }
        if (needStem) addField("stem", key);
    }

    TaggedFields tagged = TaggedFieldsOf(entry, problem);
    std::string &base = tagged.base, &codes = tagged.codes, &remark = tagged.remark,
                &row = tagged.row, &shortLetter = tagged.shortLetter, &byte2 = tagged.byte2,
                &yo = tagged.yo;
    // The "ё" of the lemma goes back into base= or the printed lemma (the
    // texts a line takes it from) when it falls on an "е" there; else yo=.
    if (!yo.empty()) {
        // A delta line reads ё only from base=, so without base= it keeps yo=. A stem line writes
        // ё into base= if present, otherwise into the lemma, matching where LemmaYoPositions reads
        // it.
        std::string& spelled = !base.empty() ? base : lemma;
        std::string withYo = spelled;
        bool placed = delta ? !base.empty() : true;
        // All or nothing: every position must land on an е, or else the whole list is printed as
        // yo=. For example, lemma 'котенок' with position 4 becomes 'котёнок'.
        for (char byte : yo) {
            const auto fromEnd = static_cast<unsigned char>(byte);
            if (!placed || fromEnd == 0 || fromEnd > withYo.size() ||
                withYo[withYo.size() - fromEnd] != Ch("е")) {
                placed = false;
                break;
            }
            withYo[withYo.size() - fromEnd] = Ch("ё");
        }
        if (placed) {
            spelled = withYo;
            yo.clear();
        }
    }
    if (!remark.empty()) addField("remark", remark);
    if (!row.empty()) addField("row", row);
    if (!base.empty()) addField("base", base);
    if (!codes.empty()) addField("codes", codes);
    if (!yo.empty()) {
        std::string list;
        for (char byte : yo)
            list += (list.empty() ? "" : ",") + std::to_string(static_cast<unsigned char>(byte));
        addField("yo", list);
    }
    if (!tagged.name.empty()) addField("name", tagged.name);
    if (!shortLetter.empty()) addField("short", shortLetter);
    // A zero index byte is left out. The round trip below checks that the parser's default gives
    // it back.
    if (entry.indexByte != 0) addField("byte", std::to_string(entry.indexByte));
    if (!byte2.empty()) addField("byte2", byte2);

    // A delta line starts with '@delta' and its key; an entry line starts with its lemma.
    std::string line = delta ? "@delta " + std::string(key) : lemma;
    line += " " + mark + " " + index + fields;
    utf8Line = Utf8(line);

    // The printed line must compile back to exactly this key and entry.
    if (problem.empty()) {
        // A line with no noted problem is parsed back. Any difference in the key or in the encoded
        // entry marks it inexact, which also catches base=, codes= or remark= values holding
        // blanks or '#', since Printable does not test those.
        LexiconLine parsed;
        LexiconError error;
        if (!ParseLexiconLine(utf8Line, 1, parsed, error)) {
            note("the printed line does not parse back: " + error.message);
        } else if (parsed.key != key || EncodeEntry(parsed.entry) != EncodeEntry(entry)) {
            note("the printed line does not give back the same entry");
        }
    }
    return problem.empty();
}

std::string FormatPrefixRow(int table, std::int32_t row, std::uint32_t bits) {
    // Lists the set bits in rising order, joined by commas: table 1, row 3 and bits 5 give
    // '@prefixes1 3 0,2'. All 32 bits are listed, so a line that must parse back may only carry
    // classes 0..24.
    std::string line = "@prefixes" + std::to_string(table) + " " + std::to_string(row) + " ";
    bool first = true;
    for (int c = 0; c < 32; ++c) {
        if ((bits >> c & 1u) == 0) continue;
        if (!first) line += ",";
        line += std::to_string(c);
        first = false;
    }
    return line;
}

}  // namespace lexova
