// The `lexova` program's commands. Each takes its arguments (without the
// program and command names) and the three standard streams, and returns the
// exit status, so tests can run them in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lexova::cli {

struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

using Args = std::vector<std::string>;

int RunAnalyse(const Args& args, Io& io);   // look words up
int RunAnnotate(const Args& args, Io& io);  // annotate text files
int RunParadigm(const Args& args, Io& io);  // print an entry's paradigm
int RunCompile(const Args& args, Io& io);   // lexicon -> dictionary files
int RunDump(const Args& args, Io& io);      // dictionary files -> lexicon
int RunCheck(const Args& args, Io& io);     // round-trip check of a dictionary
int RunImport(const Args& args, Io& io);    // build a lexicon from the OpenCorpora source
int RunTags(const Args& args, Io& io);      // the tag set
int RunInfo(const Args& args, Io& io);      // the version and the dictionary in use
int RunTrain(const Args& args, Io& io);     // train the disambiguation model

// Dispatches `argv[1]` to its command; prints the overview for --help or no command.
int Main(int argc, char** argv);

}  // namespace lexova::cli
