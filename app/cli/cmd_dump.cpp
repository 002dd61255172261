#include "app/cli/commands.h"

namespace lexova::cli {

int RunDump(const Args&, Io& io) { return NotAvailable("dump", io); }

}  // namespace lexova::cli
