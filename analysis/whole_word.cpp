/*
 * Decides whether an uninflected entry, or one with explicit readings, is accepted for the current
 * stem and prefix, and builds its readings. AcceptWholeWord gates the entry by ending, suffix,
 * prefix rules (CheckPrefixedStem) and reflexive mode. BuildWholeWordReading then creates the
 * first record in candidate slot 1. Where the entry has a "[" mark, ApplyCodeList expands
 * CurrentEntry.codeList, semicolon-separated, into further records and uses the list up as it
 * goes. The records are then confirmed against the word. Each code item is decoded according to
 * the record's word class; participle items recast a record's adjective features.
 */
#include "analysis/whole_word.h"

#include <array>
#include <string>

#include "analysis/confirm.h"
#include "core/engine_state.h"
#include "dictionary/entry.h"
#include "dictionary/stem_lookup.h"
#include "synthesis/letters.h"
#include "synthesis/synthesise_form.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {
namespace {

// Code items are cut to five letters.
constexpr std::size_t kCodeItemCapacity = 5;
// At most six readings per code list: the caller's record in slot 1 and new records in slots 2 to
// 6. Items past the sixth are left in the list unapplied.
constexpr std::size_t kMaxCodeReadings = 6;

// CheckPrefixedStem rejects an alternating prefix ending in "з" before any of these letters.
bool IsVoiceless(unsigned char letter) {
    switch (static_cast<char>(letter)) {
        case Ch("к"): case Ch("п"): case Ch("с"): case Ch("т"): case Ch("ф"):
        case Ch("х"): case Ch("ц"): case Ch("ч"): case Ch("ш"): case Ch("щ"):
            return true;
        default:
            return false;
    }
}

// Used for the rules on a prefix ending in "ъ" and on a consonant-final prefix.
bool IsSoftVowel(unsigned char letter) {
    switch (static_cast<char>(letter)) {
        case Ch("е"): case Ch("и"): case Ch("ю"): case Ch("я"):
            return true;
        default:
            return false;
    }
}

// Compares as unsigned bytes, so code page 1251 letters above 127 match.
bool Is(unsigned char letter, char expected) { return letter == static_cast<unsigned char>(expected); }

// Word class of a whole-word reading by the entry's mark; a noun when the
// mark names none.
std::uint8_t WholeWordClass(std::string_view mark) {
    // WordClassOfMark leaves this default when the mark gives no class.
    std::uint8_t wordClass = Noun;
    WordClassOfMark(mark, wordClass);
    return wordClass;
}

// Case code of a code-list letter; false for a letter that names no case.
bool CaseOfLetter(unsigned char letter, std::uint8_t& value) {
    switch (static_cast<char>(letter)) {
        case 'i': value = 0; return true;
        case 'r': value = 1; return true;
        case 'd': value = 2; return true;
        case 'w': value = 3; return true;
        case 't': value = 4; return true;
        case 'p': value = 5; return true;
        default: return false;
    }
}

// Gender code of a code-list letter; false for a letter that names no gender.
bool GenderOfLetter(unsigned char letter, std::uint8_t& value) {
    switch (static_cast<char>(letter)) {
        case 'j': value = 1; return true;
        case 'm': value = 0; return true;
        case 's': value = 2; return true;
        default: return false;
    }
}

// Participle item: kind, tense and voice; an adjective-shaped record moves up by three.
void ApplyParticipleItem(AnalysisRecord& record, std::string_view item) {
    auto& b = record.features;
    const unsigned char c2 = LetterAt(item, 2);
    const unsigned char c3 = LetterAt(item, 3);
    record.wordClass = Participle;
    // With 'd' at position 2, only features 0 and 1 are set. Otherwise form goes to b[3]. Number
    // goes to b[5] unless form is 2, and gender to b[6] unless number is 1. Case (b[4]) and
    // animacy (b[7]) are kept only for form 0. Adjective {0,2,0,1,0} with 'p' and 's' becomes
    // {0,0,1,0,2,0,1,0}.
    if (c2 == 'd') {
        b[0] = 1;
        b[1] = c3 == 'p' ? 0 : 1;
        return;
    }
    // Read the adjective bytes before any is written.
    const std::uint8_t form = b[0], grammaticalCase = b[1], number = b[2], gender = b[3],
                       animacy = b[4];
    b[0] = 0;
    b[1] = c2 == 'p' ? 0 : 1;
    b[2] = c3 == 's' ? 1 : 0;
    b[3] = form;
    if (form != 2) {
        b[5] = number;
        if (number != 1) b[6] = gender;
    }
    if (form == 0) {
        b[4] = grammaticalCase;
        b[7] = animacy;
    }
}

void ApplyVerbItem(AnalysisRecord& record, std::string_view item) {
    auto& b = record.features;
    const unsigned char c1 = LetterAt(item, 1), c2 = LetterAt(item, 2), c3 = LetterAt(item, 3),
                        c4 = LetterAt(item, 4);
    // 'i' at position 1 uses positions 2 to 4. Other items set b[0]=1 and read positions 2 and 3,
    // where only '1' and '2' change b[5]; any other letter leaves b[5] as it was.
    if (c1 == 'i') {
        b[0] = 0;
        if (c2 == 'p') {
            b[4] = 0;
            b[1] = c3 == 'e' ? 0 : 1;
            // A letter that names no gender leaves b[5] unchanged.
            if (b[1] == 0) GenderOfLetter(c4, b[5]);
        } else {
            b[4] = c2 == 'b' ? 2 : 1;
            b[1] = c3 == 'e' ? 0 : 1;
            if (c4 == '1') b[5] = 1;
            if (c4 == '2') b[5] = 2;
            if (c4 == '3') b[5] = 3;
        }
        return;
    }
    b[0] = 1;
    b[1] = c2 == 'e' ? 0 : 1;
    if (c3 == '1') b[5] = 1;
    if (c3 == '2') b[5] = 2;
}

void ApplyNounItem(AnalysisRecord& record, std::string_view item) {
    auto& b = record.features;
    // 'e' at position 1 gives b[1]=0, anything else 1. The letter at position 2 gives the case in
    // b[0].
    b[1] = LetterAt(item, 1) == 'e' ? 0 : 1;
    CaseOfLetter(LetterAt(item, 2), b[0]);
    // Gender and animacy from the entry's mark.
    const std::string_view mark = CurrentEntry.mark;
    const unsigned char first = LetterAt(mark, 1);
    // A mark starting with any other letter leaves b[2] and b[3] as they were.
    if (!Is(first, Ch("ж")) && !Is(first, Ch("м")) && !Is(first, Ch("с"))) return;
    b[2] = Is(first, Ch("ж")) ? 1 : Is(first, Ch("м")) ? 0 : 2;
    // A one-letter mark gives b[3]=1. A "м" mark longer than two letters is overridden to b[2]=1,
    // b[3]=0.
    b[3] = mark.size() == 1 ? 1 : 0;
    if (Is(first, Ch("м")) && mark.size() != 1 && mark.size() != 2) {
        b[2] = 1;
        b[3] = 0;
    }
}

void ApplyAdjectiveItem(AnalysisRecord& record, std::string_view item) {
    auto& b = record.features;
    const unsigned char c1 = LetterAt(item, 1), c2 = LetterAt(item, 2), c3 = LetterAt(item, 3);
    // 'k' gives form 1 with number and gender from positions 2 and 3. 's' gives form 2 only. Any
    // other letter gives form 0, with number from position 1 and case from position 2.
    if (c1 == 'k') {
        b[0] = 1;
        b[2] = c2 == 'e' ? 0 : 1;
        if (b[2] == 0) GenderOfLetter(c3, b[3]);
    } else if (c1 == 's') {
        b[0] = 2;
    } else {
        b[0] = 0;
        b[2] = c1 == 'e' ? 0 : 1;
        CaseOfLetter(c2, b[1]);
        if (b[2] == 0) GenderOfLetter(c3, b[3]);
    }
}

// One code-list item applied to one record.
void ApplyCodeItem(AnalysisRecord& record, std::string_view item) {
    // "zi" and "z" are tested first because they would also match the 'z' test at position 1.
    if (item == "zi") {
        record.wordClass = Infinitive;
    } else if (item == "z") {
        record.wordClass = Noun;
        record.features[0] = 6;
        record.features[1] = 0;
    } else if (LetterAt(item, 1) == 'z') {
        ApplyParticipleItem(record, item);
    } else if (record.wordClass == Verb) {
        ApplyVerbItem(record, item);
    } else if (record.wordClass == Noun) {
        ApplyNounItem(record, item);
    } else if (record.wordClass == Adjective || record.wordClass == Pronoun ||
               record.wordClass == Numeral || record.wordClass == AdjectivalNumeral) {
        ApplyAdjectiveItem(record, item);
    }
}

}  // namespace

void ApplyCodeList(AnalysisRecord* record) {
    auto& state = Segmentation;
    std::string& codeList = CurrentEntry.codeList;
    AnalysisRecord* current = record;
    std::size_t reading = 1;
    for (;;) {
        // Take the first item off the list.
        const std::size_t separator = codeList.find(';');
        // With npos as the length the whole rest is taken.
        const std::string item = Cut(std::string_view(codeList).substr(0, separator), kCodeItemCapacity);
        if (separator == std::string::npos) {
            codeList.clear();
        } else {
            codeList.erase(0, separator + 1);
        }

        // A null record still uses up its item.
        if (current != nullptr) ApplyCodeItem(*current, item);

        // Next reading, while items are left and slots are free.
        ++reading;
        if (codeList.empty() || reading > kMaxCodeReadings) break;
        AnalysisRecord* next = NewAnalysisRecord();
        // A new record copies the class of the one before after its item was applied. After "zi",
        // the next record starts as Infinitive, and only the 'z' items change it.
        next->wordClass = current != nullptr ? current->wordClass : record->wordClass;
        state.candidates[reading] = next;
        ++state.candidateCount;
        current = next;
    }
}

void BuildWholeWordReading(std::string_view /*stem*/, std::string_view word) {
    auto& state = Segmentation;
    auto& entry = CurrentEntry;

    // The first reading, with the class that the mark gives.
    AnalysisRecord* record = NewAnalysisRecord();
    state.candidates[1] = record;
    state.candidateCount = 1;
    // Both preset to 7; code items may overwrite them.
    record->features[0] = 7;
    record->features[1] = 7;
    record->wordClass = WholeWordClass(entry.mark);
    NoteCreated(*record);
    // Raised only while this reading is confirmed, and lowered at the end.
    state.wholeWordReading = true;

    // Explicit readings: "[" becomes "@" and the code list gives the features.
    for (std::size_t i = 0; i < 4; ++i) {
        // Only the first of the four marks that is "[" is turned into "@" and expands the code
        // list.
        if (entry.marks[i] == "[") {
            entry.marks[i] = "@";
            ApplyCodeList(record);
            break;
        }
    }

    // The stem is the base text, or the whole form without any prefix.
    const std::string prefix = state.currentPrefix;
    const std::string prefix2 = state.currentPrefix2;
    if (!entry.baseText.empty()) {
        AssignCut(state.candidateStem, entry.baseText, kStemCapacity);
    } else {
        AssignCut(state.candidateStem, word, kStemCapacity);
        state.currentPrefix.clear();
        state.currentPrefix2.clear();
    }
    ConfirmCandidates(word);
    state.currentPrefix = prefix;
    state.currentPrefix2 = prefix2;
    state.wholeWordReading = false;
}

bool CheckPrefixedStem(std::string_view stem) {
    const auto& state = Segmentation;
    const auto& entry = CurrentEntry;
    const std::string_view prefix = state.currentPrefix;
    const std::string_view mark = entry.mark;
    const unsigned char s1 = LetterAt(stem, 1);
    const unsigned char s2 = LetterAt(stem, 2);
    const auto& last = state.lastCreated;

    // With no prefix, a "Ь" entry passes only when the stem starts with "произо"; every other
    // entry passes.
    if (prefix.empty()) return !(HasMark(W("Ь")) && !stem.starts_with(W("произо")));
    if (prefix == W("ни") && mark != W("мс")) return false;

    if (mark == W("п")) {
        if (prefix == W("пре") || prefix == W("не") || prefix == W("полу")) return true;
        // "по" also passes when the last created reading is an adjective with feature 0 equal to
        // 2.
        if (prefix == W("по") && last.any && last.wordClass == Adjective && last.feature0 == 2) {
            return true;
        }
        return entry.prefixSetRow != 0;
    }

    if (IsVerbMark(mark)) {
        const unsigned char prefixLast = LastLetter(prefix);
        const bool alternating = IsAlternatingPrefix(prefix);
        const bool stemVowel = letters::IsVowel(s1) || letters::IsVowel(s2);
        const bool prefixEndsInO = Is(prefixLast, Ch("о"));
        // With "*" and an alternating prefix, the prefix must end in "о" exactly when neither of
        // the first two stem letters is a vowel; the other two combinations reject.
        if (HasMark(W("*")) && alternating &&
            ((!stemVowel && !prefixEndsInO) || (stemVowel && prefixEndsInO))) {
            return false;
        }
        if (alternating && Is(prefixLast, Ch("з")) && IsVoiceless(s1)) return false;
        if (prefix == W("не") && last.any && last.wordClass == Verb) return false;
        if (prefix == W("пол") || prefixLast == '-') return false;
        if (Is(LetterAt(prefix, 1), Ch("ы"))) return false;
        // A prefix ending in "ъ" needs a soft vowel after it, and one ending in any other
        // consonant must not have one after it.
        if (Is(prefixLast, Ch("ъ")) && !IsSoftVowel(s1)) return false;
        if (!letters::IsVowel(prefixLast) && !Is(prefixLast, Ch("ъ")) && IsSoftVowel(s1)) return false;
        if (entry.prefixSetRow == 0) return false;
        return true;
    }

    if (mark == W("мс") || mark == W("мс-п")) {
        return prefix == W("кое-") || prefix == W("кой-") || prefix == W("ни");
    }

    // Other marks: outside paradigm classes 1..34 any prefix passes. Inside them only "пол-"
    // before a vowel or "л", and "пол" before any other letter, pass.
    if (entry.paradigmClass < 1 || entry.paradigmClass > 34) return true;
    if (prefix == W("пол-")) return letters::IsVowel(s1) || Is(s1, Ch("л"));
    if (prefix == W("пол")) return !letters::IsVowel(s1) && !Is(s1, Ch("л"));
    return false;
}

bool AcceptWholeWord(std::string_view stem) {
    const auto& state = Segmentation;
    const auto& entry = CurrentEntry;
    const std::string_view mark = entry.mark;

    // A non-empty ending only for participle code lists.
    if (!state.currentEnding.empty()) {
        const std::string_view codes = entry.codeList;
        // An ending is allowed only for code lists starting "zn" or "zp".
        if (!codes.starts_with("zn") && !codes.starts_with("zp")) return false;
    }
    // A stem left after a participle strip is never accepted as a whole word.
    if (!state.participleSuffix.empty()) return false;
    if (!CheckPrefixedStem(stem)) return false;

    // Prefixes of uninflected words: "не" on adverbs, "не"/"по" on comparatives.
    if (!state.currentPrefix.empty() && !IsVerbMark(mark) && mark != W("мс") && mark != W("п")) {
        const std::string_view prefix = state.currentPrefix;
        const bool adverb = prefix == W("не") && mark == W("н");
        const bool comparative = (prefix == W("не") || prefix == W("по")) && mark == W("сравн.");
        if (!adverb && !comparative) return false;
    }
    // In any reflexive mode only verb entries pass.
    if (Flags.reflexiveMode != kNoReflexive && !IsVerbMark(mark)) return false;
    // A verb entry for the reflexive forms only (mark "С") needs the postfix
    // that analysis took off: without it "жгу" would be read as жечься.
    if (Flags.reflexiveMode == kNoReflexive && IsVerbMark(mark) && (HasMark(W("С")) || HasMark("C")))
        return false;
    return true;
}

}  // namespace lexova
