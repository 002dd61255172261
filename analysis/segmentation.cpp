/*
 * Finds every reading of a word form. For the word and, later, for the word with a prefix taken
 * off, it tries each split into a stem and an ending of up to four letters, and for each split
 * each homonym entry of the stem. FindReadings runs the prefix pass and prefix boundary moves
 * around RunSplits. RunSplits tries the splits and peels participle suffixes around EntryLoop,
 * which decodes entries one by one into CurrentEntry and hands each to HandleEntry. All levels
 * share the engine-wide Segmentation and CurrentEntry state, so each level resets the fields that
 * the inner levels read before it calls them.
 */
#include "analysis/segmentation.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "analysis/confirm.h"
#include "analysis/endings_table.h"
#include "analysis/whole_word.h"
#include "core/engine_state.h"
#include "dictionary/entry.h"
#include "dictionary/stem_lookup.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {
namespace {

// Capacity of participleSuffix and previousSuffix; the longest suffix that StripParticipleSuffix
// can take has three letters.
constexpr std::size_t kSuffixCapacity = 6;
// Upper bound on prefix boundary moves in one FindReadings call. Each move takes at least one
// letter off the prefix, e.g. "подо" → "под" → "по", and the moves stop at the first prefix that
// is not movable.
constexpr int kMaxPrefixMoves = 20;

// Plain linear comparison against every element of `set`.
template <std::size_t N>
bool OneOf(std::string_view text, const std::array<std::string_view, N>& set) {
    return std::find(set.begin(), set.end(), text) != set.end();
}

// What one FindReadings call works with besides the engine-wide state.
struct Run {
    std::string word;  // the form as given: what synthesised forms are compared with
    // Set once any entry gives a confirmed candidate or an accepted whole-word reading; it is
    // never cleared later in the call.
    bool found = false;
    bool wholeWordsOnly = false;  // inflecting entries are passed over
};

// Step 3: one decoded entry for `stem`.
void HandleEntry(Run& run, const std::string& stem) {
    auto& state = Segmentation;
    auto& entry = CurrentEntry;
    // Each entry starts with no candidates counted, so the count left by the previous homonym does
    // not carry over.
    state.candidateCount = 0;

    // An entry that did not decode (damaged data) gives nothing.
    if (entry.paradigmClass < 0) return;

    // Prefix check of verbs and of adjectives with explicit readings.
    if (!state.currentPrefix.empty() && !HasMark(W("Ы")) &&
        (IsVerbMark(entry.mark) || (entry.mark == W("п") && HasMark(W("["))))) {
        // prefixSetRow picks a row of prefix table 1, or of table 2 for "Ь" entries. A row outside
        // 0..1023 (table 1) or 0..511 (table 2) skips the check and lets the entry through.
        const std::int32_t row = entry.prefixSetRow;
        if (!HasMark(W("Ь"))) {
            if (row >= 0 && row < 1024 && !PrefixAllowed(1, state.currentPrefix, row)) return;
        } else {
            if (row >= 0 && row < 512 && !PrefixAllowed(2, state.currentPrefix, row)) return;
        }
    }

    // paradigmClass 0 marks an uninflected entry. A positive class with a "[" mark has explicit
    // readings and takes the whole-word path too.
    if (entry.paradigmClass > 0 && !HasMark(W("["))) {
        if (run.wholeWordsOnly) return;
        // Inflecting entry: the ending tables, then confirmation.
        if (state.suffixSteps > 0 && state.participleClass > 0 && IsVerbMark(entry.mark)) {
            // After a participle suffix was stripped, a verb entry is read with the participle
            // class chosen by StripParticipleSuffix and stress scheme "a" instead of its own.
            entry.paradigmClass = state.participleClass;
            entry.stressScheme = "a";
        }
        NominalCandidates();
        VerbCandidates();
        AssignCut(state.candidateStem, stem, kStemCapacity);
        // Only confirmation sets found on this path; candidates that fail it leave found as it
        // was.
        if (ConfirmCandidates(run.word)) run.found = true;
        return;
    }

    // Uninflected entry, or one with explicit readings.
    if (!AcceptWholeWord(stem)) {
        entry.baseText.clear();
        entry.codeList.clear();
        return;
    }
    // On this path found is set on acceptance alone, before any confirmation.
    run.found = true;
    // A whole-word entry reached with an ending goes through the nominal tables; AcceptWholeWord
    // lets this happen only for code lists starting "zn" or "zp". With no ending, the whole form
    // becomes one reading.
    if (!state.currentEnding.empty()) {
        NominalCandidates();
        AssignCut(state.candidateStem, stem, kStemCapacity);
        ConfirmCandidates(run.word);
    } else {
        BuildWholeWordReading(stem, run.word);
    }
}

// Step 2.d: every homonym entry of `stem`.
void EntryLoop(Run& run, const std::string& stem) {
    auto& entry = CurrentEntry;
    // The loop treats a negative paradigmClass as "nothing decoded" and a non-empty pendingEntries
    // as more homonyms to come.
    NextStemEntry(stem);
    while (!entry.pendingEntries.empty() || entry.paradigmClass >= 0) {
        HandleEntry(run, stem);
        // The texts of one entry never reach the next homonym (an entry that
        // was skipped or gave no candidate has not used them up).
        entry.baseText.clear();
        entry.codeList.clear();
        // Marked as used, so that if the next NextStemEntry decodes nothing, the progress check
        // below sees a negative class.
        entry.paradigmClass = -1;
        if (entry.pendingEntries.empty()) break;
        // Guard against a decoder that cannot consume the rest.
        const std::size_t before = entry.pendingEntries.size();
        NextStemEntry(stem);
        // Nothing was decoded and the pending data did not shrink. Another call would loop
        // forever, so the rest is dropped.
        if (entry.paradigmClass < 0 && entry.pendingEntries.size() >= before) {
            entry.pendingEntries.clear();
            break;
        }
    }
}

// Step 2: every split of workWord into stem and ending, with the suffix steps.
void RunSplits(Run& run) {
    auto& state = Segmentation;
    auto& entry = CurrentEntry;
    // A copy, so every split below comes from the working word as it was on entry.
    const std::string workWord = state.workWord;
    const std::size_t length = workWord.size();
    if (length == 0) return;

    static const std::array<std::string_view, 5> kPutBackSuffixes = {
        W("вш"), W("енн"), W("ен"), W("вши"), W("ши")};

    // k is the ending length, from min(4, length-1) down to 0, so the stem keeps at least one
    // letter. For a 6-letter word k runs 4, 3, 2, 1, 0, giving stems of 2 to 6 letters.
    for (std::size_t k = std::min<std::size_t>(4, length - 1) + 1; k-- > 0;) {
        // The split.
        std::string stem = workWord.substr(0, length - k);
        state.currentEnding = workWord.substr(length - k);
        // The zero-length ending passes here only because "" is in group 12.
        if (ClassifyEnding(state.currentEnding) == 0) continue;

        // Prepare it.
        std::string splitStem = stem;
        std::string restoreStem = stem;
        entry.baseText.clear();
        entry.paradigmClass = -1;
        // Suffix state of the previous split must not leak, because HandleEntry and
        // StripParticipleSuffix read these fields.
        state.suffixSteps = 0;
        state.participleSuffix.clear();
        state.previousSuffix.clear();
        state.participleClass = 0;

        for (;;) {
            EntryLoop(run, stem);
            stem = splitStem;

            // Each pass restarts from splitStem, so put-back letters do not accumulate. A stripped
            // "вши" gives two more lookups, splitStem + "в" and then splitStem + "ш", because the
            // remaining "ши" is itself in the list; "енн" gives one, splitStem + "е".
            if (OneOf(state.participleSuffix, kPutBackSuffixes)) {
                // Give the suffix's first letter back to the stem.
                AppendCut(stem, state.participleSuffix.substr(0, 1), kStemCapacity);
                state.participleSuffix.erase(0, 1);
                entry.paradigmClass = -1;
                ++state.suffixSteps;
                AssignCut(state.previousSuffix, state.participleSuffix, kSuffixCapacity);
                continue;
            }
            // On the pass after a strip, suffixSteps is 1 and previousSuffix is as long as
            // participleSuffix. StripParticipleSuffix then refuses and empties participleSuffix,
            // so each split strips at most once.
            if (state.suffixSteps <= 1) {
                std::string shortened = stem;
                if (StripParticipleSuffix(shortened) == 2) {
                    // Try the stem without its participle suffix.
                    restoreStem = splitStem;
                    splitStem = shortened;
                    stem = shortened;
                    entry.paradigmClass = -1;
                    ++state.suffixSteps;
                    AssignCut(state.previousSuffix, state.participleSuffix, kSuffixCapacity);
                    continue;
                }
            }
            // The suffix steps are over; the state is put back to the unsuffixed split so that the
            // next, shorter ending starts clean.
            if (state.suffixSteps > 0) {
                stem = restoreStem;
                state.suffixSteps = 0;
                state.participleSuffix.clear();
                state.previousSuffix.clear();
            }
            break;
        }
    }
}

// Prefixes whose boundary FindReadings may move. Each one, shortened by one letter (two for
// "полу"), is itself in StripPrefix's list.
bool IsMovablePrefix(std::string_view prefix) {
    static const std::array<std::string_view, 16> kMovable = {
        W("об"), W("обо"), W("от"), W("ото"), W("разо"), W("со"), W("изо"), W("возо"),
        W("над"), W("подо"), W("пред"), W("под"), W("вс"), W("вз"), W("пол"), W("полу")};
    return OneOf(prefix, kMovable);
}

// Starts a call on `word`: the run's word and the segmentation state reset,
// readings to go into the list at `head`.
void StartCall(Run& run, std::string_view word, AnalysisRecord*& head) {
    auto& state = Segmentation;
    // Capped at the 255 letters that FindReadings accepts.
    run.word = Cut(word, 255);
    state.wholeWordReading = false;
    state.currentPrefix.clear();
    state.currentPrefix2.clear();
    state.candidates.fill(nullptr);
    state.candidateCount = 0;
    // Readings go into the caller's list through this pointer.
    state.listHead = &head;
    AssignCut(state.workWord, run.word, kWorkWordCapacity);
}

}  // namespace

bool FindReadings(std::string_view word, AnalysisRecord*& head) {
    auto& state = Segmentation;
    Run run;
    StartCall(run, word, head);
    int moves = 0;
    std::string savedPrefix;
    // The prefix pass strips from this text, while run.word always stays whole.
    std::string unprefixed = state.workWord;

    for (;;) {
        RunSplits(run);

        // Prefix pass: the longest known prefix off the unprefixed word.
        if (state.currentPrefix.empty() && state.currentPrefix2.empty()) {
            std::string rest = unprefixed;
            if (StripPrefix(rest) == 1) {
                state.workWord = rest;
                unprefixed = rest;
                savedPrefix = state.currentPrefix;
                continue;
            }
        }

        // Prefix boundary moves: one letter (two for "полу") goes back to the rest.
        state.currentPrefix = savedPrefix;
        if (IsMovablePrefix(savedPrefix) && moves < kMaxPrefixMoves) {
            // For "подорвать": StripPrefix takes "подо". The first move gives prefix "под" and
            // rest "орвать", the second gives prefix "по" and rest "дорвать". "по" is not movable,
            // so the call returns.
            const std::size_t back = savedPrefix == W("полу") ? 2 : 1;
            std::string rest = Cut(run.word, kWorkWordCapacity);
            // Recut from the full word, so the rest is always the word minus the shortened prefix.
            rest.erase(0, std::min(rest.size(), savedPrefix.size() - back));
            state.workWord = rest;
            state.currentPrefix.erase(state.currentPrefix.size() - back);
            savedPrefix = state.currentPrefix;
            state.currentPrefix2.clear();
            ++moves;
            continue;
        }
        return run.found;
    }
}

// No RunSplits runs here to reset the fields that HandleEntry and AcceptWholeWord read, so they
// are cleared here. The empty ending sends an accepted entry to BuildWholeWordReading.
bool FindWholeWordReadings(std::string_view word, AnalysisRecord*& head) {
    auto& state = Segmentation;
    auto& entry = CurrentEntry;
    Run run;
    StartCall(run, word, head);
    run.wholeWordsOnly = true;
    state.currentEnding.clear();
    state.suffixSteps = 0;
    state.participleSuffix.clear();
    state.previousSuffix.clear();
    state.participleClass = 0;
    entry.baseText.clear();
    entry.paradigmClass = -1;
    EntryLoop(run, state.workWord);
    return run.found;
}

std::int32_t ClassifyEnding(std::string_view ending) {
    struct Group {
        std::int32_t code;
        std::vector<std::string_view> endings;
    };
    static const std::array<Group, 7> kGroups = {{
        {123, {W("им"), W("ем")}},
        {12, {W("у"), W("ю"), W("и"), W("й"), W(""), W("ь"), W("а"), W("я")}},
        {1, {W("ешь"), W("ишь"), W("ет"), W("ит"), W("ете"), W("ите"), W("ут"), W("ют"), W("ат"),
             W("ят"), W("ти"), W("ть"), W("йте"), W("чь"), W("ьте"), W("л"), W("ла"), W("ло"),
             W("ли")}},
        {23, {W("ого"), W("ому"), W("ему"), W("ыми"), W("ими"), W("ых"), W("их"), W("ой"), W("ий"),
              W("ом"), W("ою")}},
        {2, {W("е"), W("ях"), W("ы"), W("ов"), W("ев"), W("ей"), W("ею"), W("ами"), W("ями"),
             W("ам"), W("ям"), W("ах"), W("ью"), W("ое"), W("ым"), W("ые"), W("о")}},
        {3, {W("ый"), W("его"), W("ее"), W("ая"), W("яя"), W("ие"), W("ую"), W("юю")}},
        {33, {W("имте"), W("емте")}},
    }};
    // The first group that names the ending gives its code.
    for (const auto& group : kGroups) {
        // No ending appears in two groups, so group order does not change the result.
        if (std::find(group.endings.begin(), group.endings.end(), ending) != group.endings.end()) {
            return group.code;
        }
    }
    return 0;
}

int StripPrefix(std::string& text) {
    static const std::array<std::string_view, 61> kPrefixes = {
        W("о"), W("с"), W("в"), W("у"),
        W("об"), W("из"), W("ис"), W("ни"), W("от"), W("со"), W("съ"), W("вз"), W("въ"), W("вы"),
        W("во"), W("до"), W("за"), W("не"), W("на"), W("вс"), W("по"), W("ыс"), W("ыз"),
        W("обо"), W("изъ"), W("рас"), W("раз"), W("ото"), W("про"), W("при"), W("пре"), W("изо"),
        W("воз"), W("взъ"), W("вос"), W("над"), W("объ"), W("отъ"), W("под"), W("рос"), W("ызъ"),
        W("взо"), W("пол"), W("лже"),
        W("разо"), W("разъ"), W("пере"), W("недо"), W("возо"), W("надъ"), W("подо"), W("подъ"),
        W("пред"), W("полу"), W("пол-"), W("кое-"), W("кой-"), W("анти"),
        W("предъ"), W("квази"),
        W("псевдо")};
    // One letter must stay after the prefix, so a one-letter text has no prefix.
    if (text.size() < 2) return 0;
    // Longest first: for "переписать", "перепи" and "переп" fail and "пере" is taken.
    for (std::size_t length = std::min<std::size_t>(6, text.size() - 1); length >= 1; --length) {
        const std::string_view head = std::string_view(text).substr(0, length);
        if (!OneOf(head, kPrefixes)) continue;
        auto& state = Segmentation;
        // The first prefix of a call goes into currentPrefix, a later one into currentPrefix2.
        std::string& target = state.currentPrefix.empty() ? state.currentPrefix : state.currentPrefix2;
        AssignCut(target, head, kPrefixCapacity);
        text.erase(0, length);
        return 1;
    }
    return 0;
}

int StripParticipleSuffix(std::string& stem) {
    auto& state = Segmentation;
    static const std::array<std::string_view, 8> kGroupA = {W("ем"), W("им"), W("ом"), W("нн"),
                                                            W("енн"), W("т"), W("ен"), W("н")};
    static const std::array<std::string_view, 6> kGroupB = {W("ущ"), W("ющ"), W("ащ"),
                                                            W("ящ"), W("вш"), W("ш")};
    static const std::array<std::string_view, 6> kGroupC = {W("в"), W("вши"), W("ш"),
                                                            W("ши"), W("учи"), W("ючи")};
    // Only the first strip of a split counts.
    const bool mayStrip = state.previousSuffix.empty() ||
                          state.previousSuffix.size() > state.participleSuffix.size();
    if (mayStrip && stem.size() >= 2) {
        // Tails of up to three letters, longest first, keeping at least one stem letter. For
        // "читающ", "ающ" matches nothing, then "ющ" matches group B and leaves "чита".
        for (std::size_t j = std::min<std::size_t>(3, stem.size() - 1); j >= 1; --j) {
            const std::string_view tail = std::string_view(stem).substr(stem.size() - j);
            std::int32_t participleClass = 0;
            if (OneOf(tail, kGroupA)) {
                participleClass = kPassiveParticipleClass;
            } else if (state.currentEnding != W("и") && OneOf(tail, kGroupB)) {
                participleClass = kActiveParticipleClass;
            } else if (OneOf(tail, kGroupC)) {
                participleClass = kActiveParticipleClass;
            }
            if (participleClass == 0) continue;
            state.participleClass = participleClass;
            AssignCut(state.participleSuffix, tail, kSuffixCapacity);
            stem.erase(stem.size() - j);
            return 2;
        }
    }
    // Reached when stripping is refused or no tail matches. The empty suffix is what stops the
    // put-back steps in RunSplits.
    state.participleSuffix.clear();
    return 0;
}

}  // namespace lexova
