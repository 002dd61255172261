#include "app/cli/commands.h"

namespace lexova::cli {

int RunAnnotate(const Args&, Io& io) { return NotAvailable("annotate", io); }

}  // namespace lexova::cli
