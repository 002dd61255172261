#include "app/cli/commands.h"

namespace lexova::cli {

int RunAnalyse(const Args&, Io& io) { return NotAvailable("analyse", io); }

}  // namespace lexova::cli
