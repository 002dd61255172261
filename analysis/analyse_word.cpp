#include "analysis/analyse_word.h"

#include <string>
#include <string_view>

#include "alternation/stem_variants.h"
#include "analysis/segmentation.h"
#include "core/engine_state.h"
#include "dictionary/entry.h"
#include "synthesis/synthesise_form.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {
namespace {

// Unlinks `record` (whose predecessor is `previous`, null for the first) and frees it.
// Returns the record that now follows `previous`.
AnalysisRecord* UnlinkAndFree(AnalysisRecord*& head, AnalysisRecord* previous, AnalysisRecord* record) {
    AnalysisRecord* following = record->next;
    if (previous == nullptr) {
        head = following;
    } else {
        previous->next = following;
    }
    FreeAnalysisRecord(record);
    return following;
}

// Walks the list, keeping the readings `keep` accepts and freeing the others.
// True when any reading was kept.
template <typename Keep>
bool FilterReadings(AnalysisRecord*& head, Keep keep) {
    bool kept = false;
    AnalysisRecord* previous = nullptr;
    AnalysisRecord* record = head;
    while (record != nullptr) {
        if (keep(*record)) {
            kept = true;
            previous = record;
            record = record->next;
        } else {
            record = UnlinkAndFree(head, previous, record);
        }
    }
    return kept;
}

// The text of `text` from its 1-based position `from` on; empty when shorter.
std::string_view FromLetter(std::string_view text, std::size_t from) {
    return text.size() >= from ? text.substr(from - 1) : std::string_view();
}

// Readings of a head that a "-нибудь" or "-либо" tail keeps: pronouns, and the
// adjective "как..." and the pronoun-adjective "чь..."/"че..." stems.
bool KeptBeforeIndefiniteParticle(const AnalysisRecord& record) {
    if (record.entry == nullptr) return false;
    const EntrySnapshot& snapshot = *record.entry;
    const std::string_view workWord = Segmentation.workWord;
    if (snapshot.mark == W("мс") && snapshot.marks[0] != W("Я") && snapshot.marks[1] != W("Я")) {
        return true;
    }
    if (snapshot.mark == W("п") && record.stem == W("как") && record.ending == FromLetter(workWord, 4)) {
        return true;
    }
    if (snapshot.mark == W("мс-п") && (record.stem == W("чь") || record.stem == W("че")) &&
        record.ending == FromLetter(workWord, 3)) {
        return true;
    }
    return false;
}

bool Contains(std::string_view text, char letter) { return text.find(letter) != std::string_view::npos; }

// Step 1: the resets of a new analysis and the split at the last hyphen.
void PrepareAnalysis(const std::string& word) {
    auto& entryState = AnalysisEntry;
    ClearCompoundTable();
    entryState.hyphenHead.clear();
    entryState.hyphenTail.clear();
    entryState.headCopy.clear();
    entryState.tailCopy.clear();
    Flags.compoundState = kNoCompound;
    entryState.particleTail.clear();
    // No candidate of an earlier word may steer this one: a word's readings
    // never depend on what the thread analysed before it.
    Segmentation.lastCreated = LastCreated{};
    for (std::size_t i = 2; i + 1 <= word.size(); ++i) {
        if (word[i - 1] != '-') continue;
        AssignCut(entryState.hyphenHead, std::string_view(word).substr(0, i - 1), kHyphenPartCapacity);
        AssignCut(entryState.hyphenTail, std::string_view(word).substr(i), kHyphenPartCapacity);
        entryState.headCopy = entryState.hyphenHead;
        entryState.tailCopy = entryState.hyphenTail;
    }
}

// Step 2: takes a reflexive postfix ("ся", "сь") off a word of more than
// three letters and notes it in Flags.reflexiveMode.
void TakeOffReflexivePostfix(std::string& word) {
    Flags.reflexiveMode = kNoReflexive;
    if (word.size() > 3 && LetterFromEnd(word, 1) == static_cast<unsigned char>(Ch("с"))) {
        const unsigned char last = LastLetter(word);
        if (last == static_cast<unsigned char>(Ch("я"))) Flags.reflexiveMode = kReflexiveSya;
        if (last == static_cast<unsigned char>(Ch("ь"))) Flags.reflexiveMode = kReflexiveSj;
        if (Flags.reflexiveMode != kNoReflexive) word.resize(word.size() - 2);
    }
}

// Step 5, the particle tails: "таки", "де", "то" keep every reading of the
// head, "нибудь" and "либо" its pronouns, "ка" its imperatives. False when
// `tail` is none of them (an ordinary tail); otherwise `result` says whether
// readings are left.
bool ApplyParticleTail(std::string_view tail, AnalysisRecord*& head, bool& result) {
    if (tail == W("таки") || tail == W("де") || tail == W("то")) {
        result = true;
    } else if (tail == W("нибудь") || tail == W("либо")) {
        result = FilterReadings(head, KeptBeforeIndefiniteParticle);
        if (result) {
            AnalysisEntry.particleTail = "-";
            AnalysisEntry.particleTail += tail;
        }
    } else if (tail == W("ка")) {
        // An imperative or a first person (давай-ка, пойду-ка). In the past
        // singular the person byte holds the gender.
        result = FilterReadings(head, [](const AnalysisRecord& record) {
            return record.wordClass == Verb &&
                   (record.features[0] == features::kImperative ||
                    (record.features[4] != features::kPast && record.features[5] == 1));
        });
    } else {
        return false;
    }
    return true;
}

// Step 6: the readings of the part after the hyphen of a compound get the
// head in front of their stems, whether the head was read on its own
// (бизнес-школе) or not.
void PutCompoundHeadInFront(AnalysisRecord* head) {
    for (AnalysisRecord* record = head; record != nullptr; record = record->next) {
        std::string stem = AnalysisEntry.headCopy;
        stem += '-';
        stem += record->stem;
        AssignCut(record->stem, stem, kStemCapacity);
    }
}

// Step 6, a word that ends in "ся"/"сь" and was read without the postfix:
// its whole-word entries are read as well (the parenthetical кажется,
// казалось, помнится beside the verb) and appended to `head`. `word` is the
// text without the postfix.
void AppendWholeWordWithPostfix(const std::string& word, std::size_t capacity, AnalysisRecord*& head) {
    std::string full = word;
    AppendCut(full, Flags.reflexiveMode == kReflexiveSya ? W("ся") : W("сь"), capacity);
    const std::uint8_t mode = Flags.reflexiveMode;
    Flags.reflexiveMode = kNoReflexive;
    AnalysisRecord* whole = nullptr;
    FindWholeWordReadings(full, whole);
    Flags.reflexiveMode = mode;
    AnalysisRecord** tail = &head;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = whole;
    Segmentation.listHead = &head;
}

// Step 7, the retry without "не" found readings: participles keep them with
// "не" as their second prefix, nouns and adjectives with "не" before the
// stem; the other readings go. True when any is kept.
bool KeepNegatedReadings(AnalysisRecord*& head) {
    return FilterReadings(head, [](AnalysisRecord& record) {
        if (record.wordClass == Participle) {
            if (record.entry != nullptr) record.entry->prefix2 = W("не");
            return true;
        }
        if (record.wordClass == Noun || record.wordClass == Adjective) {
            std::string stem(W("не"));
            stem += record.stem;
            AssignCut(record.stem, stem, kStemCapacity);
            if (record.entry != nullptr) ++record.entry->indexByte;
            return true;
        }
        return false;
    });
}

}  // namespace

bool AnalyseWord(std::string& word, std::size_t capacity, AnalysisRecord*& head) {
    auto& entryState = AnalysisEntry;
    auto& state = Segmentation;

    // 1. Preparation: code page, resets, the hyphen split.
    ShortAscToAnsi(word, capacity);
    const std::string original = word;
    bool negated = false;
    bool found = false;
    bool result = false;
    PrepareAnalysis(word);

    enum class Step { Restart, Retry, Finish };
    Step step = Step::Restart;
    for (;;) {
        if (step == Step::Restart) {
            // 2. Reflexive postfix.
            TakeOffReflexivePostfix(word);
            step = Step::Retry;
        }

        if (step == Step::Retry) {
            // 3. One attempt on the current text.
            CurrentEntry.pendingEntries.clear();
            state.wholeWordReading = false;
            state.currentEnding.clear();
            Synthesis.altForm.clear();
            head = nullptr;
            ClearStemVariants();
            found = FindReadings(word, head);

            if (!found) {
                // 4. Not found: the head of a hyphenated word, the plain form, the compound tail.
                if (!entryState.hyphenHead.empty()) {
                    AssignCut(word, entryState.hyphenHead, capacity);
                    entryState.hyphenHead.clear();
                    step = Step::Restart;
                    continue;
                }
                if (Flags.reflexiveMode != kNoReflexive) {
                    AppendCut(word, Flags.reflexiveMode == kReflexiveSya ? W("ся") : W("сь"), capacity);
                    Flags.reflexiveMode = kNoReflexive;
                    step = Step::Retry;
                    continue;
                }
                if (Flags.compoundState == kMaybeCompoundHead) {
                    AssignCut(word, entryState.hyphenTail, capacity);
                    entryState.hyphenTail.clear();
                    Flags.compoundState = kCompoundTail;
                    step = Step::Restart;
                    continue;
                }
                result = false;
                entryState.hyphenTail.clear();
            } else if (entryState.hyphenHead.empty() && !entryState.hyphenTail.empty()) {
                // 5. The head of a hyphenated word was found; its tail decides.
                if (!ApplyParticleTail(entryState.hyphenTail, head, result)) {
                    // An ordinary tail: the head goes to the compound table,
                    // the tail is analysed in its place.
                    ClearCompoundTable();
                    entryState.compoundTable.list = head;
                    entryState.compoundTable.text = word;
                    head = nullptr;
                    AssignCut(word, entryState.hyphenTail, capacity);
                    entryState.hyphenTail.clear();
                    step = Step::Restart;
                    continue;
                }
            } else {
                // 6. Found: the part after the hyphen of a compound gets its head in
                // front, whether the head was read on its own (бизнес-школе) or not.
                result = true;
                if ((Flags.compoundState == kCompoundTail || !entryState.compoundTable.text.empty()) &&
                    !entryState.tailCopy.empty())
                    PutCompoundHeadInFront(head);
                if (Flags.reflexiveMode != kNoReflexive && Flags.compoundState == kNoCompound &&
                    entryState.compoundTable.text.empty())
                    AppendWholeWordWithPostfix(word, capacity, head);
            }
            step = Step::Finish;
        }

        // 7. Finish: the word as it came in, the retry without "не", negated readings.
        AssignCut(word, original, capacity);
        if (!found && !negated && !Contains(word, '-') && word.starts_with(W("не")) && word.size() > 2) {
            word.erase(0, 2);
            negated = true;
            step = Step::Restart;
            continue;
        }
        if (found && negated) result = KeepNegatedReadings(head);
        return result;
    }
}

}  // namespace lexova
