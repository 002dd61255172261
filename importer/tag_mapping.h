// The OpenCorpora tags and the analyser's readings: when a reading stands for
// a source form, and which part-of-speech group a source form counts in.
//
// Shared by the importer (which proves the entries it writes) and the
// round-trip checker (which proves a whole built dictionary).
#pragma once

#include <cstddef>
#include <string_view>

#include "core/record.h"

namespace lexova::importer {

// The part-of-speech groups of the recall tables.
enum class PosGroup : int {
    Noun = 0,     // NOUN
    Adjective,    // ADJF, ADJS, COMP
    Verb,         // VERB, INFN
    Participle,   // PRTF, PRTS, GRND
    Adverb,       // ADVB
    Pronoun,      // NPRO
    Numeral,      // NUMR
    Other,        // PREP, CONJ, PRCL, INTJ, PRED, and a tag without a part of speech
};
inline constexpr std::size_t kPosGroupCount = 8;

// The group of a full source tag ("NOUN,inan,masc sing,nomn"), decided by its
// first grammeme.
PosGroup TagGroup(std::string_view tag);

// Whether `tag` (a full source tag) holds the grammeme `grammeme` ("Pltm",
// "nomn", ...), in either part.
bool TagHas(std::string_view tag, std::string_view grammeme);

// Whether the reading's class and feature bytes stand for the source form
// tagged `tag`:
//
// - part of speech: NOUN a Noun; ADJF an Adjective, Pronoun or
//   AdjectivalNumeral in the full form; ADJS the same in the short form;
//   COMP an adjective-like reading in the comparative form, a Comparative, or
//   an Adverb (whole-word comparatives are read as adverbs); VERB a Verb;
//   INFN an Infinitive; PRTF and PRTS a participle (kind 0) in the full and
//   short form; GRND a gerund (kind 1); ADVB an Adverb; NPRO a Pronoun or a
//   Noun; NUMR a Numeral or AdjectivalNumeral; PREP a Preposition; CONJ a
//   Conjunction; PRCL a Particle; INTJ an Interjection; PRED a Predicative;
// - case (nomn, gent/gen1/gen2, datv, accs/acc2, ablt, loct/loc1/loc2; voct
//   as the nominative), number (sing, plur) where the reading carries them;
// - gender: of nouns whenever the tag names one (masc, femn, neut; Ms-f
//   takes masculine or feminine), of adjective-like forms, participles and
//   past verb forms in the singular;
// - verbs: mood (indc, impr); tense (past; pres and futr both match the
//   non-past and the future code); person of indicative non-past forms;
// - participles: tense (past, pres) and voice (actv, pssv); gerunds: tense.
//
// A feature byte holding "unchanging" (7) matches any value: indeclinable
// words read as one form for every cell (an unchanging adjective or pronoun
// reading, whose form and case bytes hold it, matches every adjective cell). A noun's gender byte that no
// producer set is accepted too (the lemma fixes the lexeme). Animacy and
// reflexivity are not compared: the source marks the accusative by its case
// and reflexivity by the form itself.
bool ReadingMatchesTag(const AnalysisRecord& reading, std::string_view tag);

// Whether `reading` is the gerund of a perfective verb that the engine reads
// as its non-past gerund (простясь, воротясь, заметя) and `tag` (a full
// source tag) a form of a perfective verb. Russian has such gerunds, mostly
// in literary and older prose; the source lists only those in -в/-вши.
bool IsPerfectiveGerund(const AnalysisRecord& reading, std::string_view tag);

// Whether a lemma the analyser built stands for the source's lemma: both in
// code page 1251, compared in lower case with "ё" as "е".
bool LemmaMatches(std::string_view builtLemma, std::string_view sourceLemma);

}  // namespace lexova::importer
