#include "app/cli/commands.h"

namespace lexova::cli {

int RunParadigm(const Args&, Io& io) { return NotAvailable("paradigm", io); }

}  // namespace lexova::cli
