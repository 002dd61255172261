/*
 * Gives each thread its own AnalysisEntryState, so analyses on different threads never share it.
 */
#include "analysis/analyse_word.h"

namespace lexova {

thread_local AnalysisEntryState AnalysisEntry;

}  // namespace lexova
