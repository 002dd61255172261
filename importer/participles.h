// Participle entries: extra verb entries for the participles that a verb's
// fitted entry does not give back.
//
// The engine builds a participle on one of the verb's stem slots, and which
// slot depends on the type number and the marks. Some participles cannot come
// from the verb's own entry: an imperfective verb is refused every past
// passive participle, the fitted index may put the wrong consonant before the
// suffix (учреждённый, not учреженный), and a verb whose index was not
// fitted has no entry at all. For those, an extra entry with mark "св" stores
// the participle's own stem under an alternate-stem letter whose slot only
// participles (and, for some designs, past-tense forms the verb really has)
// are built on:
//
//   past passive in -нн-/-н-   type 2, marks y, О, stress b: passives on slot 3,
//                              the present passive refused by the stress
//   past passive in -енн-/-ен- type 4, marks x, Ж: slot 4, past passive only
//   past passive in -т-        type 9, mark y: slot 3, with the past tense
//   past active in -вш-/-ш-    type 3, marks y, ^ (or type 9, mark y): slot 3,
//                              with the past tense and the past gerund
//   present active, passive    types 1, 3, 6 with mark z, 4 and 5 with w:
//                              slot 2, with the present tense and imperative
//                              (types 6 and 7, stress b, for the passive in -ом-)
//
// The marks "5" and "6" take the past masculine or the past active forms off
// the slot where that helps. Every such entry carries "@", and a delta entry
// with the lemma gives back the verb's infinitive as the lemma.
//
// A design is used only when it gives back at least one missing participle
// and every other form it makes is right: each participle or gerund it makes
// is a form of the verb with the same features or no form of the verb at
// all, and each finite form it makes is a form of the verb with the same
// features or is refused: the delta entry of the lemma also lists the codes
// of those finite forms, and analysis refuses a form whose code a delta entry
// of the stem lists. Designs that need no such refusal come first.
//
// The delta entries of one stem serve every entry of that stem with the same
// mark and "@": the first that lists a code wins. So, once every lexeme is
// imported, each participle entry takes the mark "св", or "св-нсв" when "св"
// is taken at its stem by an entry of another lemma (or by any other entry,
// when it refuses forms); an entry that finds both taken is left out, and
// so is one whose participle with "ся" an adjective of its own spells
// (приевшийся, стелющийся): analysis reads such a word as a whole only when
// the form without "ся" gives nothing.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lexova::importer {

// One source form of a verb lexeme: its text (code page 1251, lower case,
// "ё" as "е") and its full source tag.
struct VerbFormView {
    std::string_view text;
    std::string_view tag;
};

// One participle entry: its lexicon line and the delta lines of its stem.
struct ParticipleEntry {
    std::string entryLine;                // UTF-8, mark "св"
    std::vector<std::string> deltaLines;  // UTF-8 @delta lines: the lemma, and the codes refused
    std::size_t forms = 0;                // source forms that only this entry gives back
};

// What ImportParticiples adds for one lexeme.
struct ParticipleImport {
    std::vector<ParticipleEntry> entries;
    std::size_t forms = 0;  // source forms that only these entries give back
};

struct LexemeImport;

// Adds participle entries for the verb lexeme whose lemma is `lemma` (code
// page 1251, lower case, "ё" as "е"; the infinitive, with "ся"/"сь" for a
// reflexive verb) and whose forms are `forms`. `reproduced` (one flag per
// form) marks the forms the lexeme's other entries already give back; the
// forms the new entries give back are marked too. Uses this thread's engine
// state.
ParticipleImport ImportParticiples(std::string_view lemma, const std::vector<VerbFormView>& forms,
                                   std::vector<char>& reproduced);

// Once every lexeme is imported (in source order): gives each participle
// entry of `results` the mark under which its delta entries serve no other
// entry, rewriting its lines; leaves out (and reports) the entries for which
// neither "св" nor "св-нсв" is free. The lines of a participle entry are
// those with the same `participle` number in their lexeme.
void SeparateParticipleLemmas(std::vector<LexemeImport>& results);

// The kind under which the import reports a participle form (source tag
// `tag`) that no entry gives back: the short masculine present passive,
// which the engine refuses by rule, or the forms no entry design reaches.
std::string UnrepresentedParticipleKind(std::string_view tag);

}  // namespace lexova::importer
