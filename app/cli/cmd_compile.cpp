#include "app/cli/commands.h"

namespace lexova::cli {

int RunCompile(const Args&, Io& io) { return NotAvailable("compile", io); }

}  // namespace lexova::cli
