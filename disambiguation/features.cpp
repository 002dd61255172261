/*
 * Turns readings, tokens and lines of code-page-1251 text into the 64-bit keys the disambiguation
 * model reads. KeysOfReading and KeysOfToken give each reading its keys. KeysOfTokenText then sums
 * up a token from its text and those reading keys. ContextOf looks along a line of such TokenKeys
 * at one token's neighbours, while ChainOf and SeparatorOf give the chain of words and what lies
 * between its links. Every key comes from HashText and CombineKeys with fixed seeds, so equal
 * inputs always give equal keys.
 */
#include "disambiguation/features.h"

#include <algorithm>

namespace lexova {

namespace {

// The code of an absent feature, the same value ReadingKeys uses for its unset bytes.
constexpr std::uint8_t kNone = 0xFF;

// Word classes (the analysis record's codes).
constexpr std::uint8_t kNoun = 0, kVerb = 1, kAdjective = 2, kParticiple = 3, kPronoun = 4,
                       kInfinitive = 5, kPreposition = 6, kNumeral = 9,
                       kAdjectivalNumeral = 15;

// A byte of a value that has few codes; anything else counts as none.
std::uint8_t Code(std::uint8_t byte, std::uint8_t limit) { return byte <= limit ? byte : kNone; }

// Order matters, since each byte is folded in after the last. The seed, usually the word class,
// keeps equal bytes of different classes apart.
std::uint64_t HashBytes(std::initializer_list<std::uint8_t> bytes, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (std::uint8_t b : bytes) h = CombineKeys(h, b);
    return h;
}

bool IsUpper(unsigned char c) { return (c >= 0xC0 && c <= 0xDF) || c == 0xA8; }
bool IsLower(unsigned char c) { return c >= 0xE0 || c == 0xB8; }

// Lower case, ё as е (code page 1251).
std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        const auto b = static_cast<unsigned char>(c);
        // A capital moves up 0x20 to its small letter, e.g. 0xC0 to 0xE0; bytes other than
        // capitals, Ё and ё are kept as they are.
        if (b >= 0xC0 && b <= 0xDF) c = static_cast<char>(b + 0x20);
        else if (b == 0xA8 || b == 0xB8) c = static_cast<char>(0xE5);
        else if (b >= 'A' && b <= 'Z') c = static_cast<char>(b + 0x20);
    }
    return folded;
}

// A hash of a set of keys: the same whatever their order.
std::uint64_t SetKey(std::vector<std::uint64_t>& keys, std::uint64_t seed) {
    // Sorting and dropping duplicates makes {b, a, a} hash as {a, b}. The caller's vector is
    // reordered in place, and an empty set gives the seed itself.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::uint64_t h = seed;
    for (std::uint64_t k : keys) h = CombineKeys(h, k);
    return h;
}

// A punctuation mark as the model reads it: the dashes of typed text (-, --,
// the en dash) are the dash of typeset text (—).
std::string_view MarkOf(std::string_view text) {
    // Only texts of one to three bytes, each a hyphen, 0x96 or 0x97, are replaced: -, -- and ---
    // all become the single 0x97, while a longer run is kept as written.
    if (text.empty() || text.size() > 3) return text;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b != '-' && b != 0x96 && b != 0x97) return text;
    }
    return "\x97";
}

}  // namespace

std::uint64_t HashText(std::string_view text, std::uint64_t seed) {
    // FNV-1a with its offset basis mixed with the seed, so one text hashed under different seeds
    // gives unrelated keys; the closing MixKey spreads the bits.
    std::uint64_t h = 0xCBF29CE484222325ull ^ seed;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    return MixKey(h);
}

// Each byte the class's wording uses is clipped by Code to its range, and bytes the wording leaves
// out stay kNone. Tag, pos and posCase therefore differ only where the reading shows a difference.
ReadingKeys KeysOfReading(std::uint8_t wordClass, const std::array<std::uint8_t, 9>& f,
                          std::string_view lemma) {
    ReadingKeys keys;
    keys.wordClass = wordClass;
    std::uint8_t form = kNone, mood = kNone, kind = kNone;
    std::uint64_t tag = 0;
    switch (wordClass) {
        case kNoun:
            // Noun bytes: case 0..7, number 0..1 and gender 0..2; f[3] (0..1) enters the tag only.
            keys.caseCode = Code(f[0], 7);
            keys.number = Code(f[1], 1);
            keys.gender = Code(f[2], 2);
            tag = HashBytes({keys.caseCode, keys.number, keys.gender, Code(f[3], 1)}, wordClass);
            break;
        case kVerb: {
            mood = Code(f[0], 1);
            // Tense is read only in mood 0, person only in tenses 1 and 2, and gender only in mood
            // 0, tense 0, singular. So f[5] is the person in the first case and the gender in the
            // second.
            const std::uint8_t tense = mood == 0 ? Code(f[4], 2) : kNone;
            const std::uint8_t person = tense == 1 || tense == 2 ? Code(f[5], 3) : kNone;
            keys.number = Code(f[1], 1);
            if (mood == 0 && tense == 0 && keys.number == 0) keys.gender = Code(f[5], 2);
            keys.reflexive = f[3] == 1;
            tag = HashBytes({mood, tense, person, keys.number, keys.gender, f[3] != 0},
                            wordClass);
            break;
        }
        case kNumeral:
        case kAdjectivalNumeral:
            // Worded by their class alone: readings that differ in their
            // bytes only are one reading of the flat line.
            tag = HashBytes({}, wordClass);
            break;
        case kAdjective:
        case kPronoun:
            // Pronouns have no form byte, so their form stays kNone and they always take a case.
            // An adjective of form 1 takes no case, form 2 takes neither case, number nor gender,
            // and a plural (number 1) takes no gender.
            if (wordClass == kAdjective) form = Code(f[0], 2);
            if (form == kNone || form == 0) keys.caseCode = Code(f[1], 7);
            if (form != 2) keys.number = Code(f[2], 1);
            if (form != 2 && keys.number != 1) keys.gender = Code(f[3], 2);
            tag = HashBytes({form, keys.caseCode, keys.number, keys.gender}, wordClass);
            break;
        case kParticiple: {
            kind = Code(f[0], 1);
            const std::uint8_t tense = Code(f[1], 2);
            // Kind 1 keeps only kind, tense and whether f[8] is set, with no case, number or
            // gender keys. Other participles read form from f[3], case from f[4] when form is 0,
            // number from f[5], and gender from f[6] unless plural.
            if (kind == 1) {
                tag = HashBytes({kind, tense, f[8] != 0}, wordClass);
                break;
            }
            form = Code(f[3], 1);
            if (form == 0) keys.caseCode = Code(f[4], 7);
            keys.number = Code(f[5], 1);
            if (keys.number != 1) keys.gender = Code(f[6], 2);
            tag = HashBytes({kind, tense, Code(f[2], 1), form, keys.caseCode, keys.number,
                             keys.gender, f[8] != 0},
                            wordClass);
            break;
        }
        case kInfinitive:
            // Infinitives differ from one another only by whether f[3] is set.
            tag = HashBytes({f[3] != 0}, wordClass);
            break;
        default:
            tag = HashBytes({}, wordClass);
            break;
    }
    keys.tag = tag;
    // pos is seeded with class + 0x100, apart from the tag's seed, and holds form, kind and mood;
    // these stay kNone except for adjectives, participles and verbs. posCase builds on pos.
    keys.pos = HashBytes({form, kind, mood}, wordClass + 0x100);
    keys.posCase = HashBytes({keys.caseCode, keys.number}, keys.pos);
    // Hashed with the same seed as formLemma in KeysOfTokenText, so a reading whose lemma is its
    // own token's text gets the same key.
    keys.lemma = HashText(Folded(lemma), 0x4C454D4D41ull);
    keys.lemmaPos = CombineKeys(keys.lemma, keys.pos);
    return keys;
}

ReadingKeys KeysOfToken(ContextKind kind, std::string_view text) {
    ReadingKeys keys;
    // All five keys of a pseudo-reading are one value: 0x200 plus the kind. Every number thus
    // shares a key, and so does every word without readings. A punctuation mark is keyed by its
    // text after MarkOf, which makes - and -- one key.
    std::uint64_t tag = 0x200 + static_cast<std::uint64_t>(kind);
    if (kind == ContextKind::Punctuation) tag = HashText(MarkOf(text), tag);
    keys.tag = keys.pos = keys.posCase = tag;
    keys.lemma = keys.lemmaPos = tag;
    return keys;
}

TokenKeys KeysOfTokenText(ContextKind kind, std::string_view text,
                          std::span<const ReadingKeys> readings) {
    TokenKeys keys;
    keys.kind = kind;
    if (kind == ContextKind::Punctuation) text = MarkOf(text);
    const std::string folded = Folded(text);
    // Every number gets the one form "<number>", whatever its digits.
    keys.form = kind == ContextKind::Number ? HashText("<number>") : HashText(folded);
    for (std::size_t n = 1; n <= 4; ++n) {
        // Suffix n takes the last n bytes, or the whole text when it is shorter, and is seeded
        // with n: for «кот», suffixes 3 and 4 cover the same letters yet differ.
        const std::size_t take = std::min(n, folded.size());
        keys.suffixes[n - 1] = HashText(std::string_view(folded).substr(folded.size() - take), n);
    }
    keys.shape = ShapeOf(kind, text);
    // Only one-byte marks are tested, and a dash run already turned into 0x97 by MarkOf counts as
    // a dash. 0x85 is the ellipsis, 0xAB, 0xBB, 0x84 and 0x93 are quotes, and 0x96 and 0x97 are
    // dashes.
    if (kind == ContextKind::Punctuation && text.size() == 1) {
        const auto c = static_cast<unsigned char>(text[0]);
        keys.sentenceEnd = c == '.' || c == '!' || c == '?' || c == 0x85;
        keys.quoteOrDash = c == '"' || c == 0xAB || c == 0xBB || c == '(' || c == ')' ||
                           c == '-' || c == 0x96 || c == 0x97 || c == 0x84 || c == 0x93;
    }
    std::vector<std::uint64_t> tags, cases;
    const std::uint64_t formLemma = HashText(folded, 0x4C454D4D41ull);
    bool unchangingSelf = false, otherPronoun = false;
    for (const ReadingKeys& reading : readings) {
        if (reading.wordClass == kPronoun) {
            // An unchanging (case 7) pronoun reading whose lemma equals the token's own folded
            // text, beside any other pronoun reading, marks the token possessive.
            if (reading.caseCode == 7 && reading.lemma == formLemma) unchangingSelf = true;
            else otherPronoun = true;
        }
        // Cases 0..5 count as declined, while 7 (unchanging) and 0xFF do not; numerals count
        // whatever their case.
        if (reading.caseCode <= 5 || reading.wordClass == kNumeral ||
            reading.wordClass == kAdjectivalNumeral)
            keys.nominal = true;
        tags.push_back(reading.tag);
        cases.push_back(reading.posCase);
        if (reading.wordClass == kPreposition) keys.preposition = true;
        if (reading.wordClass == kVerb || reading.wordClass == kInfinitive ||
            reading.wordClass == kParticiple)
            keys.verbal = true;
        // Only the first verb reading sets the verb's lemma, number, gender and reflexivity.
        if (reading.wordClass == kVerb && !keys.finite) {
            keys.finite = true;
            keys.verbLemma = reading.lemma;
            keys.verbNumber = reading.number;
            keys.verbGender = reading.gender;
            keys.verbReflexive = reading.reflexive;
        }
    }
    keys.possessive = unchangingSelf && otherPronoun;
    // The different seeds keep the set of tags apart from the set of pos-case keys, even when both
    // sets are empty.
    keys.ambiguity = SetKey(tags, 0xA1);
    keys.coarseAmbiguity = SetKey(cases, 0xA2);
    return keys;
}

// Non-word kinds get 3. A word with no small letters and two or more capitals gets 2 (СССР), one
// starting with a capital otherwise 1 (Москва, and also a lone А), any other text with Cyrillic
// letters 0, and a text without them 3.
std::uint8_t ShapeOf(ContextKind kind, std::string_view text) {
    if (kind != ContextKind::Word && kind != ContextKind::Unknown) return 3;
    std::size_t upper = 0, lower = 0;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        upper += IsUpper(b);
        lower += IsLower(b);
    }
    if (lower == 0 && upper >= 2) return 2;
    if (!text.empty() && IsUpper(static_cast<unsigned char>(text[0]))) return 1;
    return upper + lower == 0 ? 3 : 0;
}

void ChainOf(std::span<const TokenKeys> line, std::vector<std::uint32_t>& chain) {
    chain.clear();
    // Only Word tokens join the chain; Unknown tokens, numbers and punctuation become separators.
    for (std::size_t t = 0; t < line.size(); ++t)
        if (line[t].kind == ContextKind::Word) chain.push_back(static_cast<std::uint32_t>(t));
}

std::uint64_t SeparatorOf(std::span<const TokenKeys> line, std::size_t from, std::size_t to) {
    // Adjacent words share one fixed separator. Otherwise up to three tokens between are hashed in
    // order, punctuation by its form and the rest by kind alone. A fourth or later token adds a
    // single 0xFFFF, so 4 and 40 tokens between, with the same first three, give the same key.
    if (to == from + 1) return kAdjacent;
    // The first three tokens between, then only how many more.
    std::uint64_t h = 0x5E9;
    std::size_t seen = 0;
    for (std::size_t t = from + 1; t < to; ++t, ++seen) {
        if (seen == 3) {
            h = CombineKeys(h, 0xFFFF);
            break;
        }
        const TokenKeys& between = line[t];
        h = CombineKeys(h, between.kind == ContextKind::Punctuation
                               ? between.form
                               : static_cast<std::uint64_t>(between.kind));
    }
    return h;
}

namespace {

// Where a search for a neighbour stops: at any punctuation mark, or at a
// mark other than quotes and dashes (the end of a clause).
enum class StopAt { AnyMark, ClauseMark };

// The nearest token to token `i` of `line` in direction `step` (-1 before,
// +1 after), at most `reach` tokens away, that `wanted` accepts; the search
// stops where `stop` says. Null when there is none.
template <class Wanted>
const TokenKeys* Nearest(std::span<const TokenKeys> line, std::size_t i, int step,
                         std::size_t reach, StopAt stop, Wanted wanted) {
    // Tokens that `wanted` rejects are passed over. The search ends at the line's edge, at
    // `reach`, or at a stopping mark, which is itself never tested by `wanted`.
    for (std::size_t distance = 1; distance <= reach; ++distance) {
        if (step < 0 ? distance > i : i + distance >= line.size()) break;
        const TokenKeys& t = step < 0 ? line[i - distance] : line[i + distance];
        if (t.kind == ContextKind::Punctuation && (stop == StopAt::AnyMark || !t.quoteOrDash))
            break;
        if (wanted(t)) return &t;
    }
    return nullptr;
}

}  // namespace

TokenContext ContextOf(std::span<const TokenKeys> line, std::size_t i) {
    // Computed once and shared by every call.
    static const std::uint64_t kStart = HashText("<start>");
    static const std::uint64_t kEnd = HashText("<end>");
    static const std::uint64_t kNoPreposition = HashText("<no preposition>");
    const TokenKeys& token = line[i];
    auto formAt = [&](std::ptrdiff_t at) {
        if (at < 0) return kStart;
        if (static_cast<std::size_t>(at) >= line.size()) return kEnd;
        return line[static_cast<std::size_t>(at)].form;
    };
    const auto n = static_cast<std::ptrdiff_t>(i);

    // A sentence starts at the line's start and after . ! ? …, past quotes
    // and dashes.
    bool start = true;
    // Walks back past quotes and dashes, and the first other token decides. A token at the line's
    // start, or one preceded only by quotes and dashes, counts as a start: after . « the word Он
    // starts a sentence, after , « it does not.
    for (std::ptrdiff_t at = n - 1; at >= 0; --at) {
        const TokenKeys& before = line[static_cast<std::size_t>(at)];
        if (before.quoteOrDash) continue;
        start = before.sentenceEnd;
        break;
    }
    // The nearest preposition among the three words before, not across punctuation.
    const TokenKeys* prepositionBefore =
        Nearest(line, i, -1, 3, StopAt::AnyMark, [](const TokenKeys& t) { return t.preposition; });
    const std::uint64_t preposition = prepositionBefore ? prepositionBefore->form : kNoPreposition;
    // The nearest verbal word before and after, within the clause.
    static const std::uint64_t kNoVerb = HashText("<no verb>");
    auto verbal = [](const TokenKeys& t) { return t.verbal; };
    const TokenKeys* verbalBefore = Nearest(line, i, -1, 6, StopAt::ClauseMark, verbal);
    const TokenKeys* verbalAfter = Nearest(line, i, +1, 4, StopAt::ClauseMark, verbal);
    const std::uint64_t precedingVerb = verbalBefore ? verbalBefore->form : kNoVerb;
    const std::uint64_t followingVerb = verbalAfter ? verbalAfter->form : kNoVerb;
    // The nearest finite verb within the clause, before or after.
    auto finite = [](const TokenKeys& t) { return t.finite; };
    // A finite verb before is preferred; one after is used only when none is found within eight
    // tokens before, and verbSide records which side it came from.
    const TokenKeys* verb = Nearest(line, i, -1, 8, StopAt::ClauseMark, finite);
    const TokenKeys* following = Nearest(line, i, +1, 8, StopAt::ClauseMark, finite);
    std::uint8_t verbSide = verb ? 1 : 0;
    if (!verb && following) {
        verb = following;
        verbSide = 2;
    }
    static const std::uint64_t noAmbiguity = HashText("<edge>");
    const std::uint64_t previousAmbiguity = n > 0 ? line[i - 1].coarseAmbiguity : noAmbiguity;
    const std::uint64_t nextAmbiguity =
        i + 1 < line.size() ? line[i + 1].coarseAmbiguity : noAmbiguity;
    // At the line's edges the <edge> key stands in for a neighbour's ambiguity.
    const std::uint64_t nextAmbiguityTag = i + 1 < line.size() ? line[i + 1].ambiguity : noAmbiguity;

    TokenContext context;
    context.shape = CombineKeys(kShapePos, token.shape);
    context.shapeStart = CombineKeys(CombineKeys(kShapeStartPos, token.shape), start);
    context.previousForm = CombineKeys(kPreviousFormTag, formAt(n - 1));
    context.nextForm = CombineKeys(kNextFormTag, formAt(n + 1));
    context.previous2Form = CombineKeys(kPrevious2FormPos, formAt(n - 2));
    context.next2Form = CombineKeys(kNext2FormPos, formAt(n + 2));
    context.previousAmbiguity = CombineKeys(kPreviousAmbiguityCase, previousAmbiguity);
    context.nextAmbiguity = CombineKeys(kNextAmbiguityCase, nextAmbiguity);
    context.nextAmbiguityTag = CombineKeys(kNextAmbiguityTag, nextAmbiguityTag);
    context.preposition = CombineKeys(kPrepositionCase, preposition);
    // The same preposition goes under two templates: ContextFeatures pairs the first with posCase
    // and the second with the case alone.
    context.prepositionCase = CombineKeys(kPrepositionCaseOnly, preposition);
    context.previousFormLemma = CombineKeys(kPreviousFormLemma, formAt(n - 1));
    context.nextFormLemma = CombineKeys(kNextFormLemma, formAt(n + 1));
    context.precedingVerb = CombineKeys(kPrecedingVerbCase, precedingVerb);
    // Only a finite verb before gives its lemma here; when the verb came from after, this stays
    // <no verb>. followingVerbLemma uses any finite verb after, even when one stood before.
    context.precedingVerbLemma = CombineKeys(
        kPrecedingVerbLemmaCase, verbSide == 1 ? verb->verbLemma : kNoVerb);
    context.followingVerbLemma =
        CombineKeys(kFollowingVerbLemmaCase, following ? following->verbLemma : kNoVerb);
    context.verbSide = verbSide;
    if (verb) {
        context.verbNumber = verb->verbNumber;
        context.verbGender = verb->verbGender;
        context.verbReflexive = verb->verbReflexive;
    }
    context.followingVerb = CombineKeys(kFollowingVerbCase, followingVerb);
    context.verbPlace =
        CombineKeys(kVerbPlaceCase, (precedingVerb != kNoVerb ? 1u : 0u) | (followingVerb != kNoVerb ? 2u : 0u));
    // Left 0 for other tokens, and ContextFeatures reads 0 as no possessive features.
    if (token.possessive) {
        const bool nominalNext = i + 1 < line.size() && line[i + 1].nominal;
        const bool prepositionBefore = n > 0 && line[i - 1].preposition;
        context.possessiveNext = CombineKeys(kPossessiveNext, nominalNext);
        context.possessivePrevious = CombineKeys(kPossessivePrevious, prepositionBefore);
    }
    // Like the next and previous ambiguity, but two tokens away.
    context.previous2Ambiguity =
        CombineKeys(kPrevious2AmbiguityCase, n > 1 ? line[i - 2].coarseAmbiguity : noAmbiguity);
    context.next2Ambiguity =
        CombineKeys(kNext2AmbiguityCase, i + 2 < line.size() ? line[i + 2].coarseAmbiguity : noAmbiguity);
    return context;
}

}  // namespace lexova
