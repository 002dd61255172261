/*
 * Defines the one CurrentEntry record, with a separate copy for each thread.
 */
#include "dictionary/entry.h"

namespace lexova {

thread_local CurrentEntryRecord CurrentEntry;

}  // namespace lexova
