#include "app/cli/commands.h"

#include <iostream>

int main(int argc, char** argv) {
    // The standard streams keep their own buffers: standard input can then
    // tell how much is waiting, so that a command reading it as a
    // co-process writes its answer out before it waits for more.
    // Reading does not flush standard output either: the commands flush it
    // when their input has nothing more waiting.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    return lexova::cli::Main(argc, argv);
}
