#include "app/cli/commands.h"

namespace lexova::cli {

int RunCheck(const Args&, Io& io) { return NotAvailable("check", io); }

}  // namespace lexova::cli
