#include "app/cli/commands.h"

namespace lexova::cli {

int RunImport(const Args&, Io& io) { return NotAvailable("import", io); }

}  // namespace lexova::cli
