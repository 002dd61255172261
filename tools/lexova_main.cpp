#include "app/cli/commands.h"

int main(int argc, char** argv) { return lexova::cli::Main(argc, argv); }
