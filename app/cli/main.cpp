#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "app/cli/commands.h"

namespace lexova::cli {

namespace {

struct CommandEntry {
    const char* name;
    int (*run)(const Args&, Io&);
    const char* summary;
};

constexpr CommandEntry kCommands[] = {
    {"analyse", RunAnalyse, "print the readings of words"},
    {"annotate", RunAnnotate, "turn text files into an annotated corpus"},
    {"paradigm", RunParadigm, "print every form of a dictionary entry"},
    {"compile", RunCompile, "build the dictionary files from a lexicon"},
    {"dump", RunDump, "print built dictionary files back as a lexicon"},
    {"check", RunCheck, "analyse every form of a dictionary and report the recall"},
    {"import", RunImport, "build a lexicon from the OpenCorpora dictionary"},
    {"train", RunTrain, "train the model that chooses readings in context"},
};

void PrintOverview(std::ostream& out) {
    out << "Usage: lexova COMMAND [options] [arguments]\n\n"
           "Lexova, a morphological analyser of Russian.\n\nCommands:\n";
    for (const auto& command : kCommands) {
        out << "  " << command.name << std::string(10 - std::strlen(command.name), ' ')
            << command.summary << "\n";
    }
    out << "\n'lexova COMMAND --help' describes a command.\n";
}

// Runs the command named by argv[1].
int Dispatch(int argc, char** argv, Io& io) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintOverview(argc < 2 ? io.err : io.out);
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        io.out << "lexova " << LEXOVA_VERSION << "\n";
        return 0;
    }
    Args args(argv + 2, argv + argc);
    for (const auto& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) return command.run(args, io);
    }
    io.err << "lexova: unknown command '" << argv[1] << "'\n"
           << "Try 'lexova --help'.\n";
    return 2;
}

}  // namespace

int Main(int argc, char** argv) {
    Io io{std::cin, std::cout, std::cerr};
    int status = 0;
    try {
        status = Dispatch(argc, argv, io);
    } catch (const std::bad_alloc&) {
        std::cerr << "lexova: out of memory\n";
        status = 1;
    } catch (const std::exception& e) {
        std::cerr << "lexova: " << e.what() << "\n";
        status = 1;
    }
    // What a command printed must have reached its destination: a full disk
    // or a closed pipe is a failure, not a success (a command that failed
    // has said why already).
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int reason = errno;
    if (status == 0 && (!std::cout || !flushed || std::ferror(stdout))) {
        std::cerr << "lexova: standard output: write failed"
                  << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string())
                  << "\n";
        status = 1;
    }
    return status;
}

}  // namespace lexova::cli
