// The paradigms of a word looked up in the loaded dictionary: by its lemma,
// or through the lemmas of any of its forms.
#pragma once

#include <string_view>
#include <vector>

#include "synthesis/paradigm.h"

namespace lexova {

// The paradigms of the dictionary entries whose lemma is `word` (code page
// 1251; capitals and ё folded), or, when there are none, of the entries of
// the lemmas of its dictionary readings (стали: сталь, стать), each entry
// once, in the order of the dictionary and of the readings. Uses this
// thread's engine and loaded dictionary.
std::vector<Paradigm> ParadigmsOfWord(std::string_view word, const ParadigmOptions& options = {});

}  // namespace lexova
