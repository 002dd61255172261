// Confirmation of candidate readings by synthesis.
#pragma once

#include <string_view>

namespace lexova {

// Confirms the candidates that the ending tables or a whole-word reading put
// into Segmentation.candidates against `word`: each gets the split, a
// snapshot of CurrentEntry, and (unless Segmentation.wholeWordReading) the
// form SynthesiseForm builds for it, which must equal `word`. The confirmed
// ones are appended to the caller's list (Segmentation.listHead/listTail),
// the others freed; every slot ends up empty. True when any was confirmed.
bool ConfirmCandidates(std::string_view word);

}  // namespace lexova
