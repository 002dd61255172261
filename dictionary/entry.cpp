/*
 * Turns decoded entries of the two keyed dictionary files into the fields of the shared
 * CurrentEntry and of a reading's EntrySnapshot. ParseStemEntry takes one pending stem entry at a
 * time off CurrentEntry.pendingEntries, where entries are separated by FF FF. It decodes the entry
 * with DecodeEntry and fills the head through DecodeStressCode and StemMarkAndClass, which also
 * set the paradigm class and animacy. FindDeltaEntry builds the reading's form code with FormCode,
 * finds the stem's record with FindRecord and takes the first entry whose code list holds that
 * code and whose mark fits the reading. StemMarkAndClass reads typeNumber and stressScheme from
 * CurrentEntry, so both must be set before it is called.
 */
#include "dictionary/entry.h"

#include <limits>

#include "core/engine_state.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry_codec.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {

namespace {

// Capacity of the base text, code list and remark; longer tag values are cut to it.
constexpr std::size_t kTextCapacity = 40;
constexpr std::size_t kLemmaYoCapacity = 8;  // tag 250: "ё" letters of one lemma
// Capacity of a code from FormCode; the longest codes built there have four letters, such as
// "ipem" or "ine3".
constexpr std::size_t kFormCodeCapacity = 5;

// Mark texts of the codes 0..24 common to both dictionaries (17 and 23 differ).
std::string_view CommonMark(int code) {
    // Codes 17 and 23 and any code above 24 give an empty view here; StemMarkAndClass and
    // DeltaMark supply their own texts for those.
    switch (code) {
        case 0: return W("ж");
        case 1: return W("жо");
        case 2: return W("м");
        case 3: return W("мо");
        case 4: return W("межд.");
        case 5: return W("мо-жо");
        case 6: return W("мс");
        case 7: return W("мс-п");
        case 8: return W("н");
        case 9: return W("нсв");
        case 10: return W("п");
        case 11: return W("с");
        case 12: return W("св");
        case 13: return W("св-нсв");
        case 14: return W("со");
        case 15: return W("част.");
        case 16: return W("числ.");
        case 18: return W("предик.");
        case 19: return W("предл.");
        case 20: return W("союз");
        case 21: return W("вводн.");
        case 22: return W("мн неод");
        case 24: return W("сравн.");
        default: return {};
    }
}

// "#" and the decimal value of the code's low five bits.
std::string PlaceholderMark(int code) { return "#" + std::to_string(code & 31); }

// Decimal digits as a number; 0 when the text is not a valid number.
std::int32_t ParseRow(std::string_view digits) {
    // Row 0 also stands for any invalid text: "12a" gives 0, and so does "2147483648", because the
    // check below fires before the cast.
    if (digits.empty()) return 0;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return 0;
    }
    return static_cast<std::int32_t>(value);
}

// The stress code of a tag-252 value (an empty value counts as code 1).
int Stress2Code(std::string_view value) {
    // Only the first byte counts: a value whose first byte is 5 gives code 5, and the bytes after
    // it are ignored.
    return value.empty() ? 1 : static_cast<unsigned char>(value[0]);
}

// Splits the first entry off `payload`: the bytes before the first FF FF pair,
// or all of it.
std::string TakeFirstEntry(std::string& payload) {
    // When no separator is found, the whole payload moves into the result and the payload is left
    // empty, which ends the loop in ParseStemEntry.
    const std::string_view separator("\xFF\xFF", 2);
    std::size_t cut = payload.find(separator);
    std::string entry;
    if (cut == std::string::npos) {
        entry.swap(payload);
    } else {
        entry = payload.substr(0, cut);
        // The erase also drops the two separator bytes, so the next call starts at the next
        // entry's first byte.
        payload.erase(0, cut + 2);
    }
    return entry;
}

const char* CaseLetter(std::uint8_t value) {
    static const char* const kLetters[] = {"i", "r", "d", "w", "t", "p"};
    // Values 0..5 give one letter each; any other value gives "", so the form code simply lacks
    // its case letter.
    return value < 6 ? kLetters[value] : "";
}

const char* NumberLetter(std::uint8_t value) {
    // Any value other than 0 or 1 gives "", leaving the number letter out.
    return value == 0 ? "e" : value == 1 ? "m" : "";
}

const char* GenderLetter(std::uint8_t value) {
    static const char* const kLetters[] = {"m", "j", "s"};
    return value < 3 ? kLetters[value] : "";
}

const char* PersonDigit(std::uint8_t value) {
    static const char* const kDigits[] = {"", "1", "2", "3"};
    // Slot 0 of the table is never used: values outside 1..3 give "".
    return value >= 1 && value <= 3 ? kDigits[value] : "";
}

}  // namespace

void DecodeStressCode(int code, std::string& baseLetter, std::size_t baseCapacity,
                      std::string& detailedLetter, std::size_t detailedCapacity) {
    // Blanks first: codes 0 and 14 and above leave them.
    AssignCut(baseLetter, " ", baseCapacity);
    AssignCut(detailedLetter, " ", detailedCapacity);
    // Indexed by code. Base letters are shared by several codes (7 gives b, 10 gives a, 13 gives
    // f), while detailed letters run a..m, one per code; the range check below keeps the index
    // inside the 14 slots.
    static const char kBase[] = {' ', 'a', 'b', 'c', 'd', 'e', 'f', 'b', 'd', 'f', 'a', 'c', 'c', 'f'};
    static const char kDetailed[] = {' ', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm'};
    if (code < 1 || code > 13) return;
    AssignCut(baseLetter, std::string_view(&kBase[code], 1), baseCapacity);
    AssignCut(detailedLetter, std::string_view(&kDetailed[code], 1), detailedCapacity);
    // A side effect on CurrentEntry even when the letters go to other strings (the second stress,
    // FindDeltaEntry's locals): code 2 sets shortScheme to "b".
    if (code <= 3) CurrentEntry.shortScheme = std::string(1, kBase[code]);
}

// Returns the mark text and, as a side effect, sets CurrentEntry.paradigmClass and animate. For
// example, code 34 reduces to 2, gives mark "#2", and with type number 5 sets class 5 and
// inanimate.
std::string StemMarkAndClass(int code) {
    const int reduced = code > 24 ? (code & 31) : code;
    std::string mark = code > 24    ? PlaceholderMark(code)
                       : code == 17 ? std::string(W("числ-п"))
                       : code == 23 ? std::string(W("фраз."))
                                    : std::string(CommonMark(code));

    // Paradigm class and animacy from the code's group and the type number.
    CurrentEntry.paradigmClass = 0;
    const std::int32_t t = CurrentEntry.typeNumber;
    // The class then stays 0 and animate keeps its old value. The same happens for groups 4, 8, 15
    // and 16, which reach the default branch.
    if (t == 0 || reduced > 17) return mark;
    switch (reduced) {
        case 0:
        case 1:
        case 5: {  // feminine
            // Indexed by type number 1..7: type 3 gives class 15. Type 8 depends on the word's
            // last letter, and any other type leaves the class at 0.
            static const std::int32_t kFeminine[] = {0, 12, 13, 15, 16, 17, 14, 18};
            if (t >= 1 && t <= 7) {
                CurrentEntry.paradigmClass = kFeminine[t];
            } else if (t == 8) {
                // Class 21 after the five listed letters, class 20 after any other.
                switch (static_cast<char>(LastLetter(Segmentation.workWord))) {
                    case Ch("ж"):
                    case Ch("ц"):
                    case Ch("ч"):
                    case Ch("ш"):
                    case Ch("щ"):
                        CurrentEntry.paradigmClass = 21;
                        break;
                    default:
                        CurrentEntry.paradigmClass = 20;
                        break;
                }
            }
            // Group 0 is inanimate; groups 1 and 5 are animate.
            CurrentEntry.animate = reduced == 0 ? 0 : 1;
            break;
        }
        case 2:  // masculine inanimate
            CurrentEntry.paradigmClass = t;
            CurrentEntry.animate = 0;
            break;
        case 3:  // masculine animate
            CurrentEntry.paradigmClass = t;
            CurrentEntry.animate = 1;
            break;
        case 11:
        case 14:  // neuter
            switch (t) {
                case 1:
                case 3: CurrentEntry.paradigmClass = 26; break;
                case 2: CurrentEntry.paradigmClass = 27; break;
                case 4:
                case 5: CurrentEntry.paradigmClass = 28; break;
                // Depends on stressScheme, which ParseStemEntry sets before calling here: scheme
                // "b" gives class 29, any other gives 30.
                case 6: CurrentEntry.paradigmClass = CurrentEntry.stressScheme == "b" ? 29 : 30; break;
                case 7: CurrentEntry.paradigmClass = 31; break;
                case 8: CurrentEntry.paradigmClass = 33; break;
                default: break;
            }
            CurrentEntry.animate = reduced == 11 ? 0 : 1;
            break;
        case 9:
        case 12:
        case 13:  // verb
            // Verb classes follow the type number: type 4 gives class 90.
            CurrentEntry.paradigmClass = t + 86;
            break;
        case 10:
        case 17:  // adjective
            // Adjective classes follow the type number: type 2 gives class 37.
            CurrentEntry.paradigmClass = t + 35;
            break;
        case 6:
        case 7:  // pronoun
            // The type number does not matter for pronouns, and animate is left as it was.
            CurrentEntry.paradigmClass = 48;
            break;
        default:  // no paradigm
            break;
    }
    return mark;
}

// For code 17 this dictionary spells the numeral-adjective mark with a dot, unlike the stem
// dictionary; SameMark treats the two spellings as one.
std::string DeltaMark(int code) {
    if (code > 24) return Cut(PlaceholderMark(code), kSnapshotMarkCapacity);
    if (code == 17) return std::string(W("числ.-п"));
    if (code == 23) return std::string(W("мн одуш"));
    return std::string(CommonMark(code));
}

// The last text comes only from DeltaMark's code 23; the one before it is the common code 22.
bool IsNounMark(std::string_view mark) {
    for (std::string_view noun : {W("м"), W("мо"), W("ж"), W("жо"), W("мо-жо"), W("с"), W("со"),
                                  W("мн неод"), W("мн одуш")})
        if (mark == noun) return true;
    return false;
}

// The table is tried first, then the numeral adjective in either spelling, then verbs, then nouns.
// When nothing matches, it returns false and leaves wordClass unchanged; for example, "п" gives
// Adjective.
bool WordClassOfMark(std::string_view mark, std::uint8_t& wordClass) {
    struct Row {
        std::string_view mark;
        std::uint8_t wordClass;
    };
    static const Row kTable[] = {
        {W("н"), Adverb},           {W("сравн."), Adverb},     {W("предл."), Preposition},
        {W("мс"), Pronoun},         {W("союз"), Conjunction},  {W("част."), Particle},
        {W("вводн."), Parenthetical}, {W("предик."), Predicative}, {W("числ."), Numeral},
        {W("межд."), Interjection}, {W("п"), Adjective},
    };
    for (const Row& row : kTable) {
        if (mark == row.mark) {
            wordClass = row.wordClass;
            return true;
        }
    }
    if (SameMark(mark, W("числ-п"))) {
        wordClass = AdjectivalNumeral;
    } else if (IsVerbMark(mark)) {
        wordClass = Verb;
    } else if (IsNounMark(mark)) {
        wordClass = Noun;
    } else {
        return false;
    }
    return true;
}

bool SameMark(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // Only the two numeral-adjective spellings are equal without being the same text.
    const auto isNumeralAdjective = [](std::string_view m) {
        return m == W("числ-п") || m == W("числ.-п");
    };
    return isNumeralAdjective(a) && isNumeralAdjective(b);
}

void ParseStemEntry() {
    CurrentEntryRecord& e = CurrentEntry;
    // Take the first entry off the pending ones; a stub too short for its
    // head is skipped.
    RawEntry raw;
    bool decoded = false;
    // Entries that DecodeEntry rejects are dropped and the next one is tried; when none decodes,
    // CurrentEntry is left untouched.
    while (!decoded && !e.pendingEntries.empty()) {
        decoded = DecodeEntry(TakeFirstEntry(e.pendingEntries), raw);
    }
    if (!decoded) return;

    // Head: type number, stress letters, mark and class, index byte.
    e.typeNumber = raw.stressCode == 0 ? 0 : raw.typeNumber;
    // A stress code of 0 has already zeroed the type number above. This call must come before
    // StemMarkAndClass, which reads stressScheme for neuter type 6.
    DecodeStressCode(raw.stressCode, e.stressScheme, kMarkCapacity, e.stressSchemeCode, 1);
    e.mark = Cut(StemMarkAndClass(raw.markCode), kMarkCapacity);
    e.indexByte = raw.indexByte;

    // Mark characters: the first six.
    for (std::size_t i = 0; i < raw.marks.size() && i < e.marks.size(); ++i) {
        // Only the first six mark characters are kept, each cut to one byte.
        e.marks[i] = Cut(raw.marks[i], 1);
    }

    // Tagged fields.
    for (const RawTag& field : raw.tags) {
        // A tag repeated within an entry takes its last value; a tag missing from this entry
        // leaves its field as it was.
        switch (field.tag) {
            case entry_tag::kBaseText: AssignCut(e.baseText, field.value, kTextCapacity); break;
            case entry_tag::kCodeList: AssignCut(e.codeList, field.value, kTextCapacity); break;
            case entry_tag::kRemark: AssignCut(e.remark, field.value, kTextCapacity); break;
            case entry_tag::kPrefixSetRow: e.prefixSetRow = ParseRow(field.value); break;
            case entry_tag::kLemmaYo: e.lemmaYo = Cut(field.value, kLemmaYoCapacity); break;
            case entry_tag::kNameKind:
                e.nameKind = NameKindOfByte(field.value);
                e.nameInCapitals = NameInCapitalsOfByte(field.value);
                break;
            case entry_tag::kStress2:
                // Both letters of the second stress are cut to one byte.
                DecodeStressCode(Stress2Code(field.value), e.stressScheme2, 1, e.stressScheme2Code, 1);
                break;
            case entry_tag::kShortScheme: e.shortScheme = Cut(field.value, 1); break;
            case entry_tag::kIndexByte2:
                // Only the first byte is used; an empty value gives 0.
                e.indexByte2 = field.value.empty() ? 0 : static_cast<unsigned char>(field.value[0]);
                break;
            default: break;
        }
    }
}

std::string FormCode(AnalysisRecord& reading) {
    auto& f = reading.features;
    // This writes into the caller's reading. Pronouns and numerals keep their case in f[1], which
    // the code below reads.
    if (reading.wordClass == Pronoun || reading.wordClass == Numeral) f[0] = 0;

    std::string code;
    switch (reading.wordClass) {
        case Noun:
            // Number letter and then case letter: f[1]=1 and f[0]=2 give "md".
            code = std::string(NumberLetter(f[1])) + CaseLetter(f[0]);
            break;
        case Verb:
            if (f[0] == features::kIndicative) {
                if (f[4] == features::kPast) {
                    // Past singular adds a gender letter, so f[5]=1 gives "ipej"; past plural is
                    // "ipm". In other tenses the number and person follow, so f[1]=0 and f[5]=3
                    // give "ine3".
                    code = f[1] == features::kSingular ? std::string("ipe") + GenderLetter(f[5])
                                                       : std::string("ipm");
                } else {
                    code = std::string("i") + (reading.stem == W("бы") ? "b" : "n") +
                           NumberLetter(f[1]) + PersonDigit(f[5]);
                }
            } else {
                // Outside the indicative, only persons 1 and 2 add a digit.
                code = std::string("p") + NumberLetter(f[1]) +
                       (f[5] == 1 || f[5] == 2 ? PersonDigit(f[5]) : "");
            }
            break;
        case Adjective:
        case Pronoun:
            // Full forms take number from f[2] and case from f[1], adding gender only in the
            // singular and never for pronouns. Short forms give "ke" with a gender letter or "km";
            // any other f[0] leaves the code empty.
            if (f[0] == features::kFull) {
                code = std::string(NumberLetter(f[2])) + CaseLetter(f[1]);
                if (f[2] == features::kSingular && reading.wordClass != Pronoun) code += GenderLetter(f[3]);
            } else if (f[0] == features::kShort) {
                code = f[2] == features::kSingular ? std::string("ke") + GenderLetter(f[3])
                                                   : std::string("km");
            } else if (f[0] == features::kComparativeForm) {
                code = "s";
            }
            break;
        case Numeral:
            code = std::string("m") + CaseLetter(f[1]);
            break;
        case Infinitive:
            code = "zi";
            break;
        case Participle:
            if (f[0] == features::kGerundKind) {
                // Gerunds give "zdp" or "zdn". Participles add tense and voice, so a past active
                // participle gives "zpd".
                code = std::string("zd") + (f[1] == features::kPast ? "p" : "n");
            } else if (f[0] == features::kParticipleKind) {
                code = std::string("z") + (f[1] == features::kPast ? "p" : "n") +
                       (f[2] == features::kActive ? "d" : "s");
            }
            break;
        default:
            break;
    }
    // An unhandled class gives "", which CodeListHas never matches.
    return Cut(code, kFormCodeCapacity);
}

bool CodeListHas(std::string_view list, std::string_view code) {
    if (code.empty()) return false;
    const std::size_t found = list.find(code);
    if (found == std::string_view::npos) return false;
    const std::size_t a = found + 1;  // 1-based position
    // A match at the very start of the list is accepted without looking at the letters around it.
    if (a == 1) return true;
    // This is the list's last code before the closing ';'. With "ipe;md;" and code "md", the match
    // is at 4, a is 5, and 5+2 equals the size 7.
    if (a + code.size() == list.size()) return true;
    return LetterAt(list, a - 1) == ';' && LetterAt(list, a + code.size()) == ';';
}

std::string FindDeltaEntry(std::string_view stem, AnalysisRecord& reading) {
    CurrentEntryRecord& e = CurrentEntry;
    // Form code of the reading; keep the texts that the record may overwrite.
    const std::string code = FormCode(reading);
    // These are saved because the tags of every entry tried, chosen or not, overwrite these texts.
    const std::string savedBase = e.baseText;
    const std::string savedCodes = e.codeList;
    const std::string savedRemark = e.remark;

    std::string payload;
    // When the stem has no record, CurrentEntry is left exactly as it was.
    if (!FindRecord(DictionaryKind::Delta, stem, payload)) return {};

    // Start values for the whole record.
    e.baseText.clear();
    e.codeList.clear();
    e.remark.clear();
    // These are set once per record, not per entry, so a value from an earlier entry carries into
    // later entries that lack the tag.
    std::string scheme2 = " ", scheme2Code = " ", shortScheme = " ";
    std::int32_t indexByte2 = 0;

    const EntrySnapshot* snapshot = reading.entry;
    // Without a snapshot the reading's mark is empty and has no prefix, so only an entry whose
    // mark is also empty can be chosen.
    const std::string_view readingMark = snapshot ? std::string_view(snapshot->mark) : std::string_view();
    const bool readingHasPrefix = snapshot && !snapshot->prefix.empty();

    for (const RawEntry& raw : DecodePayload(payload)) {
        // Head and marks.
        const std::int32_t typeNumber = raw.stressCode == 0 ? 0 : raw.typeNumber;
        std::string base, detailed;
        DecodeStressCode(raw.stressCode, base, 2, detailed, 2);
        const std::string mark = DeltaMark(raw.markCode);
        const std::int32_t indexByte = raw.indexByte;
        std::array<std::string, 6> marks;
        for (std::size_t i = 0; i < raw.marks.size() && i < marks.size(); ++i) marks[i] = Cut(raw.marks[i], 1);

        // Tagged fields.
        for (const RawTag& field : raw.tags) {
            switch (field.tag) {
                case entry_tag::kBaseText: AssignCut(e.baseText, field.value, kTextCapacity); break;
                case entry_tag::kCodeList:
                    AssignCut(e.codeList, field.value, kTextCapacity);
                    // A list with at least one ';' gets a closing one, so its last code is bounded
                    // the way CodeListHas expects: "ipe;md" becomes "ipe;md;". A single code such
                    // as "md" gets none and matches at its start.
                    if (e.codeList.find(';') != std::string::npos) AppendCut(e.codeList, ";", kTextCapacity);
                    break;
                case entry_tag::kRemark: AssignCut(e.remark, field.value, kTextCapacity); break;
                case entry_tag::kPrefixSetRow: e.prefixSetRow = ParseRow(field.value); break;
                case entry_tag::kStress2:
                    DecodeStressCode(Stress2Code(field.value), scheme2, 1, scheme2Code, 1);
                    break;
                case entry_tag::kShortScheme: shortScheme = Cut(field.value, 1); break;
                case entry_tag::kIndexByte2:
                    indexByte2 = field.value.empty() ? 0 : static_cast<unsigned char>(field.value[0]);
                    break;
                default: break;
            }
        }

        // Is this the entry for the reading?
        const bool isVerbMark = readingMark == W("св") || readingMark == W("нсв") || readingMark == W("св-нсв");
        // An entry is chosen when its mark equals the reading's, when a prefixed perfective
        // reading meets an imperfective entry, or when an adjective entry meets a participle of a
        // verb reading.
        const bool chosen =
            CodeListHas(e.codeList, code) &&
            (SameMark(readingMark, mark) ||
             (readingMark == W("св") && mark == W("нсв") && readingHasPrefix) ||
             (mark == W("п") && isVerbMark && reading.wordClass == Participle));
        // The texts keep this entry's values until a later entry's tags replace them.
        if (!chosen) continue;

        // Copy the entry into the reading's snapshot and the current entry.
        if (reading.entry != nullptr) {
            EntrySnapshot& s = *reading.entry;
            s.mark = Cut(mark, kSnapshotMarkCapacity);
            s.typeNumber = typeNumber;
            s.stressScheme = Cut(base, 1);
            s.remark = Cut(e.remark, kSnapshotRemarkCapacity);
            s.marks = marks;
            s.indexByte = static_cast<std::uint8_t>(indexByte);
            s.indexByte2 = static_cast<std::uint8_t>(indexByte2);
            s.stressSchemeCode = Cut(detailed, 1);
            s.stressScheme2 = scheme2;
            s.stressScheme2Code = scheme2Code;
            s.shortScheme = Cut(shortScheme, 1);
        }
        e.mark = Cut(mark, kMarkCapacity);
        e.typeNumber = typeNumber;
        e.stressScheme = Cut(base, kMarkCapacity);
        e.marks = marks;
        e.indexByte = indexByte;
        e.indexByte2 = indexByte2;
        e.stressSchemeCode = Cut(detailed, 1);
        e.stressScheme2 = scheme2;
        e.stressScheme2Code = scheme2Code;
        e.shortScheme = Cut(shortScheme, 1);
        // The first entry that fits wins; the entries after it are never decoded into fields.
        return e.baseText;
    }

    // Nothing for this reading: the texts go back.
    e.baseText = savedBase;
    e.codeList = savedCodes;
    e.remark = savedRemark;
    return {};
}

}  // namespace lexova
