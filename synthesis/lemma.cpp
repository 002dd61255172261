#include "synthesis/lemma.h"

#include <array>
#include <cstdint>

#include "core/engine_state.h"
#include "dictionary/entry.h"
#include "synthesis/lemma_form.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {

namespace {

// Capacities of the snapshot mark, the current entry's fields and the alternative form.
constexpr std::size_t kEntryMarkCapacity = 10;
constexpr std::size_t kEntryRemarkCapacity = 40;
constexpr std::size_t kLetterCapacity = 1;
constexpr std::size_t kAlternativeCapacity = 255;
// A stem (40) followed by an ending (4).
constexpr std::size_t kStemAndEndingCapacity = 44;

// Puts the entry that confirmed a reading back into CurrentEntry.
void RestoreCurrentEntry(const EntrySnapshot& snapshot) {
    AssignCut(CurrentEntry.mark, snapshot.mark, kEntryMarkCapacity);
    CurrentEntry.typeNumber = snapshot.typeNumber;
    AssignCut(CurrentEntry.stressScheme, snapshot.stressScheme, kEntryMarkCapacity);
    AssignCut(CurrentEntry.remark, snapshot.remark, kEntryRemarkCapacity);
    for (std::size_t i = 0; i < CurrentEntry.marks.size(); ++i)
        AssignCut(CurrentEntry.marks[i], snapshot.marks[i], kLetterCapacity);
    AssignCut(CurrentEntry.stressSchemeCode, snapshot.stressSchemeCode, kLetterCapacity);
    AssignCut(CurrentEntry.stressScheme2, snapshot.stressScheme2, kLetterCapacity);
    AssignCut(CurrentEntry.stressScheme2Code, snapshot.stressScheme2Code, kLetterCapacity);
    AssignCut(CurrentEntry.shortScheme, snapshot.shortScheme, kLetterCapacity);
}

// Any form of the reflexive pronoun.
bool IsReflexivePronoun(std::string_view form) {
    return form == W("себя") || form == W("себе") || form == W("собой") || form == W("собою");
}

// Writes "ё" back into `lemma` where the entry's lemma has it: `positions`
// counts letters from the end (entry tag 250); a position that holds no "е"
// (the lemma is another word there) is left alone.
void RestoreYo(std::string& lemma, std::string_view positions) {
    for (char byte : positions) {
        const auto fromEnd = static_cast<unsigned char>(byte);
        if (fromEnd == 0 || fromEnd > lemma.size()) continue;
        char& letter = lemma[lemma.size() - fromEnd];
        if (letter == Ch("е")) letter = Ch("ё");
        else if (letter == Ch("Е")) letter = Ch("Ё");
    }
}

}  // namespace

bool SnapshotHasMark(const AnalysisRecord& record, std::string_view mark) {
    if (!record.entry) return false;
    for (const auto& slot : record.entry->marks)
        if (slot == mark) return true;
    return false;
}

namespace {

// Turns `work` into the reading of its lemma form (class and features):
// nominative singular, infinitive, full masculine nominative singular and so
// on. `reflexive` receives the reading's reflexive byte. True when the lemma
// is already complete in `stemPart` (the reflexive pronoun).
bool ToLemmaReading(AnalysisRecord& work, const EntrySnapshot& snapshot, bool lemmaIsParticiple,
                    std::uint8_t& reflexive, std::string& stemPart, std::size_t stemCapacity) {
    auto& f = work.features;
    switch (work.wordClass) {
        case Noun:
            // A noun read with "пол" or "пол-" (полчаса, пол-литра) is named in the genitive.
            f[0] = snapshot.prefix == W("пол") || snapshot.prefix == W("пол-")
                       ? features::kGenitive
                       : features::kNominative;
            f[1] = SnapshotHasMark(work, W("Ц")) ? features::kPlural : features::kSingular;
            break;

        case Verb:
        case Infinitive:
            work.wordClass = Infinitive;
            reflexive = f[3];
            break;

        case Adjective:
        case Pronoun:
        case Numeral: {
            std::string form = Cut(work.stem, kStemAndEndingCapacity);
            AppendCut(form, work.ending, kStemAndEndingCapacity);
            if (IsReflexivePronoun(form)) {
                AssignCut(stemPart, W("себя"), stemCapacity);
                return true;
            }
            if (SnapshotHasMark(work, W("Ы"))) {
                // Entries with this mark are named by a short form; the case stays.
                f[0] = features::kShort;
                f[2] = features::kSingular;
                f[3] = features::kMasculine;
            } else {
                f[0] = features::kFull;
                f[1] = features::kNominative;
                f[2] = features::kSingular;
                f[3] = features::kMasculine;
                if (SnapshotHasMark(work, "8")) f[3] = features::kFeminine;
                if (SnapshotHasMark(work, "9")) f[3] = features::kNeuter;
            }
            if (snapshot.prefix == W("по") && !SnapshotHasMark(work, "&"))
                f[0] = features::kComparativeForm;
            break;
        }

        case Participle:
            reflexive = f[8];
            if (!AnalysisEntry.compoundTable.text.empty() || lemmaIsParticiple) {
                if (f[0] == features::kParticipleKind) {
                    // Full masculine nominative singular; voice and tense stay.
                    f[3] = features::kFull;
                    f[4] = features::kNominative;
                    f[5] = features::kSingular;
                    f[6] = features::kMasculine;
                } else {
                    work.wordClass = Infinitive;
                }
            } else {
                work.wordClass = Infinitive;
            }
            break;

        default:
            break;
    }

    return false;
}

// The ending part of a lemma: the infinitive suffix with its postfix, or the
// postfix of a reflexive participle or adjective; the stem part then loses
// as many letters as the ending part holds.
void SplitLemmaEnding(const AnalysisRecord& work, std::uint8_t reflexive, std::string& stemPart,
                      std::string& endingPart, std::size_t endingCapacity) {
    // The ending part: the infinitive suffix with its postfix, or the postfix
    // of a reflexive participle.
    if (work.wordClass == Infinitive) {
        for (std::string_view tail : {W("ть"), W("ти"), W("чь")})
            if (EndsWith(stemPart, tail)) AssignCut(endingPart, tail, endingCapacity);
        for (std::string_view tail : {W("ться"), W("тись"), W("чься")})
            if (EndsWith(stemPart, tail)) AssignCut(endingPart, tail, endingCapacity);
    }
    if ((work.wordClass == Participle || work.wordClass == Adjective) && reflexive != 0 &&
        !EndsWith(endingPart, W("ся")))
        AppendCut(endingPart, W("ся"), endingCapacity);

    // Split: an ending followed by an attached particle takes the particle
    // along; the stem part loses as many letters as the ending part holds.
    if (!endingPart.empty()) {
        std::string marker = endingPart + "-";
        auto at = stemPart.find(marker);
        if (at != std::string::npos) AssignCut(endingPart, stemPart.substr(at), endingCapacity);
    }
    stemPart.resize(endingPart.size() < stemPart.size() ? stemPart.size() - endingPart.size()
                                                          : 0);
}

}  // namespace

void BuildLemma(const AnalysisRecord& reading, std::string& stemPart, std::size_t stemCapacity,
                std::string& endingPart, std::size_t endingCapacity, bool lemmaIsParticiple) {
    // Working record: the reading's class, stem, ending and features, sharing
    // its snapshot. A reading without a snapshot works on an empty entry.
    EntrySnapshot noSnapshot;
    AnalysisRecord work;
    CopyAnalysisRecord(reading, work);
    work.next = nullptr;
    work.entry = reading.entry ? reading.entry : &noSnapshot;
    // A comparative with "по" (побыстрее, поменьше) is named by its adjective:
    // the prefix is no part of the lemma.
    EntrySnapshot unprefixed;
    if (reading.wordClass == Adjective && reading.features[0] == features::kComparativeForm &&
        work.entry->prefix == W("по")) {
        unprefixed = *work.entry;
        unprefixed.prefix.clear();
        work.entry = &unprefixed;
    }
    EntrySnapshot& snapshot = *work.entry;

    endingPart.clear();
    RestoreCurrentEntry(snapshot);

    // Whole-word readings are their own lemma. The reading's byte is read:
    // the working copy carries no feature bytes for classes without features.
    if (reading.features[0] == features::kUnchanging && work.wordClass != Infinitive) {
        AssignCut(stemPart, work.stem, stemCapacity);
        RestoreYo(stemPart, snapshot.lemmaYo);
        return;
    }

    // The lemma form of the class.
    AssignCut(stemPart, work.stem, stemCapacity);
    std::uint8_t reflexive = 0;
    if (ToLemmaReading(work, snapshot, lemmaIsParticiple, reflexive, stemPart, stemCapacity)) return;

    // Synthesis of the lemma form. The prefix comes from the snapshot.
    Segmentation.currentPrefix.clear();
    Segmentation.currentPrefix2.clear();
    std::int32_t spareStatus = 0;
    std::int32_t status = 0;
    std::uint8_t animate = 0;
    // The alternative form is never the lemma: it is received and dropped.
    std::string alternative;
    SynthesiseLemmaForm(work, stemPart, stemCapacity, spareStatus, status, snapshot.remark,
                        animate, reflexive, snapshot.shortScheme, snapshot.stressScheme2,
                        snapshot.marks, snapshot.stressScheme, snapshot.typeNumber, snapshot.mark,
                        kSnapshotMarkCapacity, alternative, kAlternativeCapacity);
    // The entry's lemma gets its "ё" back; a participle named by itself is
    // another word.
    if (status >= 0 && !(reading.wordClass == Participle && work.wordClass != Infinitive))
        RestoreYo(stemPart, snapshot.lemmaYo);
    const std::string& particleTail = AnalysisEntry.particleTail;
    if (!particleTail.empty() && particleTail.front() == '-')
        AppendCut(stemPart, particleTail, stemCapacity);
    if (status < 0) {
        stemPart.clear();
        endingPart.clear();
        return;
    }

    SplitLemmaEnding(work, reflexive, stemPart, endingPart, endingCapacity);
}

}  // namespace lexova
