// What the disambiguation model reads: the keys of a reading, the tokens of a
// line prepared for the model, and the feature templates that pair what a
// token and its neighbours show with what a reading says. The trainer and
// the decoder both take their features from here, so that they agree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexova {

// Hashing of feature keys: fixed functions, so that a model file means the
// same on every machine.
inline constexpr std::uint64_t MixKey(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}
inline constexpr std::uint64_t CombineKeys(std::uint64_t a, std::uint64_t b) {
    return MixKey(a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull);
}
// FNV-1a over the bytes, then mixed.
std::uint64_t HashText(std::string_view text, std::uint64_t seed = 0);

// What the model reads of one reading.
struct ReadingKeys {
    std::uint64_t tag = 0;      // class and every feature its wording shows
    std::uint64_t pos = 0;      // class, with the form of adjectives, kind and form of
                                // participles, mood of verbs
    std::uint64_t posCase = 0;  // pos, case and number
    std::uint64_t lemma = 0;    // the lemma in lower case, ё as е
    std::uint64_t lemmaPos = 0; // lemma and pos
    std::uint8_t wordClass = 0xFF;
    std::uint8_t caseCode = 0xFF;  // 0..5, 7 unchanging; 0xFF none
    std::uint8_t number = 0xFF;
    std::uint8_t gender = 0xFF;
    bool reflexive = false;  // a verb form with -ся, -сь
    // How often the lemma stood for a training word, in powers of two (0:
    // never); set from the model (DisambiguationModel::LemmaBucket).
    std::uint8_t lemmaBucket = 0;
};

// The keys of a reading of the word service (class and feature bytes as the
// analysis record holds them; 0xFF class: not known).
ReadingKeys KeysOfReading(std::uint8_t wordClass, const std::array<std::uint8_t, 9>& features,
                          std::string_view lemma);

// The kinds of token of a line.
enum class ContextKind : std::uint8_t { Word, Punctuation, Number, Unknown };

// The one pseudo-reading of a token that has no readings: a punctuation mark
// (its character), a number, a word without readings.
ReadingKeys KeysOfToken(ContextKind kind, std::string_view text);

// What a token shows by itself, whatever its neighbours.
struct TokenKeys {
    ContextKind kind = ContextKind::Word;
    std::uint64_t form = 0;  // the token in lower case, ё as е
    std::array<std::uint64_t, 4> suffixes{};  // its last 1, 2, 3, 4 letters
    std::uint8_t shape = 0;  // 0 lower case, 1 capitalised, 2 capitals only, 3 other
    bool sentenceEnd = false;   // . ! ? …
    bool quoteOrDash = false;   // a mark that may stand between sentences: « » " ( ) - —
    bool preposition = false;   // some reading is a preposition
    bool verbal = false;        // some reading is a verb, an infinitive, a participle or gerund
    // Some reading is an unchanging pronoun whose lemma is the token itself,
    // beside other pronoun readings: the possessives его, её, их.
    bool possessive = false;
    // Some reading is declined in a case: a noun, a full adjective or
    // participle, a pronoun, a numeral.
    bool nominal = false;
    // Its first finite verb reading, if any: the lemma, number, gender (past
    // singular) and whether it is reflexive.
    bool finite = false;
    std::uint64_t verbLemma = 0;
    std::uint8_t verbNumber = 0xFF;
    std::uint8_t verbGender = 0xFF;
    bool verbReflexive = false;
    std::uint64_t ambiguity = 0;        // the set of its readings' tags
    std::uint64_t coarseAmbiguity = 0;  // the set of its readings' pos-case keys
};

// The keys of a token as written (code page 1251) and of its readings.
TokenKeys KeysOfTokenText(ContextKind kind, std::string_view text,
                          std::span<const ReadingKeys> readings);
// The shape of a token as written (TokenKeys::shape): the only key that
// depends on its capitals.
std::uint8_t ShapeOf(ContextKind kind, std::string_view text);

// The feature templates. A key is CombineKeys(CombineKeys(template, what the
// text shows), what the reading says).
enum FeatureTemplate : std::uint64_t {
    kTagBias = 1,
    kFormTag,
    kFormLemma,
    kSuffix1Pos,
    kSuffix2Tag,
    kSuffix3Tag,
    kSuffix4Tag,
    kLemmaTag,
    kLemmaPrior,
    kAmbiguityTag,
    kShapePos,
    kShapeStartPos,
    kPreviousFormTag,
    kNextFormTag,
    kPrevious2FormPos,
    kNext2FormPos,
    kPreviousAmbiguityCase,
    kNextAmbiguityCase,
    kPrepositionCase,
    kNextAmbiguityTag,
    kTransitionTag,
    kTransitionPos,
    kTransitionCase,
    kAgreement,
    kPreviousFormLemma,
    kNextFormLemma,
    kPrecedingVerbCase,
    kFollowingVerbCase,
    kVerbPlaceCase,
    kPrevious2AmbiguityCase,
    kNext2AmbiguityCase,
    kPossessiveNext,
    kPossessivePrevious,
    kPrecedingVerbLemmaCase,
    kFollowingVerbLemmaCase,
    kSubjectAgreement,
    kPrepositionCaseOnly,
    kLemmaFrequency,
    kTemplateCount,
    // Not a feature: the key under which the model keeps a lemma's
    // frequency bucket.
    kLemmaFrequencyTable = 0x4C46524551ull
};

// The static features of a reading: those that depend only on the token in
// lower case and its readings, so that a run may remember their sum per word.
template <typename Sink>
void StaticFeatures(const TokenKeys& token, const ReadingKeys& reading, Sink&& sink) {
    sink(CombineKeys(kTagBias, reading.tag));
    sink(CombineKeys(CombineKeys(kFormTag, token.form), reading.tag));
    sink(CombineKeys(CombineKeys(kFormLemma, token.form), reading.lemmaPos));
    sink(CombineKeys(CombineKeys(kSuffix1Pos, token.suffixes[0]), reading.pos));
    sink(CombineKeys(CombineKeys(kSuffix2Tag, token.suffixes[1]), reading.tag));
    sink(CombineKeys(CombineKeys(kSuffix3Tag, token.suffixes[2]), reading.tag));
    sink(CombineKeys(CombineKeys(kSuffix4Tag, token.suffixes[3]), reading.tag));
    sink(CombineKeys(CombineKeys(kLemmaTag, reading.lemma), reading.tag));
    sink(CombineKeys(kLemmaPrior, reading.lemmaPos));
    sink(CombineKeys(CombineKeys(kLemmaFrequency, reading.lemmaBucket), reading.pos));
    sink(CombineKeys(CombineKeys(kAmbiguityTag, token.ambiguity), reading.tag));
}

// What the neighbours of one token show, each already combined with its
// template: the context features of a reading combine these with its keys.
struct TokenContext {
    std::uint64_t shape = 0;         // kShapePos
    std::uint64_t shapeStart = 0;    // kShapeStartPos
    std::uint64_t previousForm = 0;  // kPreviousFormTag
    std::uint64_t nextForm = 0;      // kNextFormTag
    std::uint64_t previous2Form = 0; // kPrevious2FormPos
    std::uint64_t next2Form = 0;     // kNext2FormPos
    std::uint64_t previousAmbiguity = 0;  // kPreviousAmbiguityCase
    std::uint64_t nextAmbiguity = 0;      // kNextAmbiguityCase
    std::uint64_t nextAmbiguityTag = 0;   // kNextAmbiguityTag
    std::uint64_t preposition = 0;        // kPrepositionCase
    std::uint64_t prepositionCase = 0;    // kPrepositionCaseOnly
    std::uint64_t previousFormLemma = 0;  // kPreviousFormLemma
    std::uint64_t nextFormLemma = 0;      // kNextFormLemma
    std::uint64_t precedingVerb = 0;      // kPrecedingVerbCase
    std::uint64_t followingVerb = 0;      // kFollowingVerbCase
    std::uint64_t verbPlace = 0;          // kVerbPlaceCase
    std::uint64_t previous2Ambiguity = 0; // kPrevious2AmbiguityCase
    std::uint64_t next2Ambiguity = 0;     // kNext2AmbiguityCase
    // For a possessive-like token (TokenKeys::possessive) only, else 0: the
    // neighbours' readings, for all such words alike.
    std::uint64_t possessiveNext = 0;      // kPossessiveNext
    std::uint64_t possessivePrevious = 0;  // kPossessivePrevious
    std::uint64_t precedingVerbLemma = 0;  // kPrecedingVerbLemmaCase
    std::uint64_t followingVerbLemma = 0;  // kFollowingVerbLemmaCase
    // The nearest finite verb in the clause: 0 none, 1 before, 2 after; its
    // number, gender and reflexivity, for the agreement of a subject.
    std::uint8_t verbSide = 0;
    std::uint8_t verbNumber = 0xFF;
    std::uint8_t verbGender = 0xFF;
    bool verbReflexive = false;
};

// The context of token `i` of a line.
TokenContext ContextOf(std::span<const TokenKeys> line, std::size_t i);

template <typename Sink>
void ContextFeatures(const TokenContext& context, const ReadingKeys& reading, Sink&& sink) {
    sink(CombineKeys(context.shapeStart, reading.pos));
    sink(CombineKeys(context.previousForm, reading.tag));
    sink(CombineKeys(context.nextForm, reading.tag));
    sink(CombineKeys(context.previousAmbiguity, reading.posCase));
    sink(CombineKeys(context.nextAmbiguity, reading.posCase));
    sink(CombineKeys(context.nextAmbiguityTag, reading.tag));
    sink(CombineKeys(context.preposition, reading.posCase));
    sink(CombineKeys(context.prepositionCase, reading.caseCode));
    sink(CombineKeys(context.verbPlace, reading.posCase));
    sink(CombineKeys(context.previous2Ambiguity, reading.posCase));
    sink(CombineKeys(context.next2Ambiguity, reading.posCase));
    sink(CombineKeys(context.precedingVerbLemma, reading.posCase));
    sink(CombineKeys(context.followingVerbLemma, reading.posCase));
    {
        // Would the reading agree with the verb as its subject?
        const std::uint64_t agrees =
            context.verbSide == 0 ? 0
            : (reading.number == context.verbNumber ||
               (reading.number == 0xFF && context.verbNumber == 0xFF))
                ? (context.verbGender == 0xFF || reading.gender == context.verbGender ? 1 : 2)
                : 3;
        sink(CombineKeys(CombineKeys(CombineKeys(CombineKeys(kSubjectAgreement, context.verbSide),
                                                 agrees),
                                     context.verbReflexive),
                         reading.posCase));
    }
    if (context.possessiveNext != 0) {
        // Whether the reading is the unchanging one, whatever the word.
        const std::uint64_t unchanging = reading.caseCode == 7 ? 1 : 2;
        sink(CombineKeys(context.possessiveNext, unchanging));
        sink(CombineKeys(context.possessivePrevious, unchanging));
    }
}

// The chain of a line's choices: the indexes of its words with readings, in
// order. The choice of each word follows the choice of the word before it
// in the chain; what stands between them (punctuation, numbers, words
// without readings) is their separator.
void ChainOf(std::span<const TokenKeys> line, std::vector<std::uint32_t>& chain);

// The separator between tokens `from` and `to` (from < to) of a line: the
// tokens between them, or none (kAdjacent) when they stand side by side.
inline constexpr std::uint64_t kAdjacent = 0x5EA;
std::uint64_t SeparatorOf(std::span<const TokenKeys> line, std::size_t from, std::size_t to);

// The features of a reading following a reading of the word before it in
// the chain, across `separator`: always kTransitionFeatures keys.
inline constexpr std::size_t kTransitionFeatures = 4;
template <typename Sink>
void TransitionFeatures(const ReadingKeys& previous, const ReadingKeys& reading,
                        std::uint64_t separator, Sink&& sink) {
    sink(CombineKeys(CombineKeys(CombineKeys(kTransitionTag, separator), previous.tag), reading.tag));
    sink(CombineKeys(CombineKeys(CombineKeys(kTransitionPos, separator), previous.pos), reading.pos));
    sink(CombineKeys(CombineKeys(CombineKeys(kTransitionCase, separator), previous.posCase),
                     reading.posCase));
    const std::uint64_t agreement =
        (previous.caseCode == reading.caseCode ? 1u : 0u) |
        (previous.number == reading.number ? 2u : 0u) |
        (previous.gender == reading.gender ? 4u : 0u);
    sink(CombineKeys(
        CombineKeys(CombineKeys(CombineKeys(kAgreement, separator), previous.pos), reading.pos),
        agreement));
}

}  // namespace lexova
