/*
 * Holds the command table and the program's entry point. Main wraps Dispatch with exception
 * handlers and a final check that standard output was really written. Dispatch answers the global
 * --help, -h, --man and --version before matching argv[1] against kCommands. The same table drives
 * the overview listing and the man page. The man page is built by running each command with --help
 * into a string and turning that text into roff, so it repeats the option tables that PrintHelp
 * writes.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"

namespace lexova::cli {

namespace {

struct CommandEntry {
    const char* name;
    int (*run)(const Args&, Io&);
    const char* summary;
};

// This order is the order of the overview and of the man page's sections; a command is chosen by
// an exact, case-sensitive match on its name.
constexpr CommandEntry kCommands[] = {
    {"analyse", RunAnalyse, "print the readings of words"},
    {"annotate", RunAnnotate, "turn text files into an annotated corpus"},
    {"paradigm", RunParadigm, "print every form of a dictionary entry"},
    {"compile", RunCompile, "build the dictionary files from a lexicon"},
    {"dump", RunDump, "print built dictionary files back as a lexicon"},
    {"check", RunCheck, "analyse every form of a dictionary and report the recall"},
    {"import", RunImport, "build a lexicon from the OpenCorpora dictionary"},
    {"info", RunInfo, "show the version and the dictionary that would be loaded"},
    {"tags", RunTags, "print the tag set: every feature value and its UD equivalent"},
    {"train", RunTrain, "train the model that chooses readings in context"},
};

void PrintOverview(std::ostream& out) {
    out << "Usage: lexova COMMAND [options] [arguments]\n\n"
           "Lexova, a morphological analyser of Russian.\n\nCommands:\n";
    for (const auto& command : kCommands) {
        // Names are padded to ten columns so the summaries line up, e.g. "analyse" (7 letters)
        // gets 3 blanks.
        out << "  " << command.name << std::string(10 - std::strlen(command.name), ' ')
            << command.summary << "\n";
    }
    out << "\n'lexova COMMAND --help' describes a command.\n";
}

// Text for a man page: backslashes doubled, hyphens as minus signs in
// option names, a line that starts with "." or "'" kept as text.
std::string Roff(std::string_view text, bool hyphensAsMinus = false) {
    std::string out;
    // Example: with hyphensAsMinus "--dict" becomes "\-\-dict"; a backslash becomes "\e" in either
    // mode.
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-' && hyphensAsMinus) out += "\\-";
        else out += c;
    }
    // A leading dot or apostrophe would be read as a roff request, so "\&" is put in front of it.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// The man page of the program, in roff, made from every command's help:
// the same text, and so the same option table, as `lexova COMMAND --help`.
void PrintManPage(std::ostream& out) {
    out << ".TH LEXOVA 1 \"\" \"lexova " LEXOVA_VERSION "\" \"User Commands\"\n"
           ".SH NAME\nlexova \\- a morphological analyser of Russian\n"
           ".SH SYNOPSIS\n.B lexova\n.I COMMAND\n[options] [arguments]\n"
           ".SH DESCRIPTION\n"
           "Lexova finds every reading of each word form of Russian text in a grammatical\n"
           "dictionary, builds each reading's lemma and words its features. Each command\n"
           "below describes its options; \\fBlexova COMMAND \\-\\-help\\fR prints the same.\n"
           ".SH COMMANDS\n";
    for (const auto& command : kCommands) {
        std::istringstream none;
        std::ostringstream help, errors;
        Io io{none, help, errors};
        // Only the help text is used; the input is an empty stream and anything written to errors
        // is discarded.
        command.run({"--help"}, io);
        std::istringstream lines(help.str());
        std::string line;
        bool options = false;
        // The Usage line becomes a subsection. Lines before "Options:" become body text, with
        // blank lines as paragraph breaks. Each later line becomes a tagged paragraph. The options
        // flag is reset for every command.
        while (std::getline(lines, line)) {
            if (line.rfind("Usage: ", 0) == 0) {
                out << ".SS \"" << Roff(line.substr(7)) << "\"\n";
            } else if (line == "Options:") {
                options = true;
            } else if (!options) {
                out << (line.empty() ? std::string(".PP") : Roff(line)) << "\n";
            } else if (line.size() > 2) {
                // "  -x, --name VALUE   help": the option, two blanks or more, the help.
                const std::size_t start = line.find_first_not_of(' ');
                // For "  -d, --dict DIR   dictionary directory", start is 2, the tag is "-d,
                // --dict DIR" and the description starts at the next non-blank; a line without
                // such a gap is skipped.
                const std::size_t gap = line.find("  ", start);
                const std::size_t help = line.find_first_not_of(' ', gap);
                if (gap == std::string::npos || help == std::string::npos) continue;
                out << ".TP\n.B " << Roff(line.substr(start, gap - start), true) << "\n"
                    << Roff(line.substr(help)) << "\n";
            }
        }
    }
    out << ".SH FILES\n"
           "The dictionary is looked for with \\fB\\-\\-dict\\fR, then in the current directory, "
           "then in \\fIshare/lexova\\fR beside the program's \\fIbin\\fR directory and in "
           "\\fI" LEXOVA_DATA_DIR "\\fR.\n"
           ".SH SEE ALSO\n\\fBlexova\\-gui\\fR(1), the README and \\fIdocs/\\fR of the sources.\n";
}

// Runs the command named by argv[1].
int Dispatch(int argc, char** argv, Io& io) {
    // With no command, the overview goes to standard error with status 2; an explicit --help or -h
    // prints it to standard output with status 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintOverview(argc < 2 ? io.err : io.out);
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--man") == 0) {
        PrintManPage(io.out);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        io.out << "lexova " << LEXOVA_VERSION << "\n";
        return 0;
    }
    // Global options are matched only in argv[1]; everything after the command name belongs to the
    // command.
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
    // Both the C++ stream and the C stdout buffer are flushed, and errno was cleared just before,
    // so reason reflects only these flushes.
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int reason = errno;
    // ferror also reports an error left by any earlier write to stdout, not just by this flush.
    if (status == 0 && (!std::cout || !flushed || std::ferror(stdout))) {
        std::cerr << "lexova: standard output: write failed"
                  << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string())
                  << "\n";
        status = 1;
    }
    return status;
}

}  // namespace lexova::cli
