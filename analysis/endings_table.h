// The inflection ending tables: an ending and the current entry's paradigm
// class give candidate readings in Segmentation.candidates.
#pragma once

namespace lexova {

// Nouns, adjectives, pronouns and the verb endings "у", "ю", "а", "я".
void NominalCandidates();
// The adjective and pronoun part; reached only through NominalCandidates.
void AdjectiveCandidates();
// The other verb forms (paradigm class 87 and above).
void VerbCandidates();

}  // namespace lexova
