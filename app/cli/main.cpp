#include <cstring>
#include <iostream>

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

}  // namespace

int Main(int argc, char** argv) {
    Io io{std::cin, std::cout, std::cerr};
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintOverview(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::cout << "lexova " << LEXOVA_VERSION << "\n";
        return 0;
    }
    Args args(argv + 2, argv + argc);
    for (const auto& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) return command.run(args, io);
    }
    std::cerr << "lexova: unknown command '" << argv[1] << "'\n"
              << "Try 'lexova --help'.\n";
    return 2;
}

}  // namespace lexova::cli
