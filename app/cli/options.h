// Command-line options declared once in a table: the table produces --help,
// parses the arguments and rejects unknown options and bad values.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexova::cli {

enum class OptionKind {
    Flag,           // --name
    Text,           // --name VALUE or --name=VALUE
    Integer,        // like Text, checked against [minimum, maximum]
    Choice,         // like Text, one of `choices`
    OptionalInteger, // --name or --name=N (the value must be attached with "=")
    OptionalChoice   // --name or --name=CHOICE (attached with "="), one of `choices`
};

struct OptionSpec {
    std::string_view name;           // long name without "--"
    char shortName = 0;              // 0: none
    OptionKind kind = OptionKind::Flag;
    std::string_view valueName;      // shown in --help, e.g. "DIR"
    std::string_view help;           // one line
    std::vector<std::string_view> choices = {};  // for Choice
    std::int64_t minimum = 0;        // for Integer, OptionalInteger
    std::int64_t maximum = 0;
    std::string_view implicitValue = {};  // OptionalInteger, OptionalChoice given without "="
};

struct ParsedOptions {
    std::map<std::string, std::string, std::less<>> values;  // option name -> value ("" for flags)
    std::vector<std::string> positional;
    bool helpRequested = false;

    bool Has(std::string_view name) const { return values.find(name) != values.end(); }
    std::string Get(std::string_view name, std::string_view fallback = {}) const;
    std::int64_t GetInteger(std::string_view name, std::int64_t fallback) const;
};

struct CommandInfo {
    std::string_view name;      // e.g. "annotate"
    std::string_view synopsis;  // e.g. "[options] FILE..."
    std::string_view summary;   // one paragraph
};

// Writes the help text of a command.
void PrintHelp(const CommandInfo& command, std::span<const OptionSpec> options, std::ostream& out);

// Parses `args` (without the program and command names). "--help"/"-h" sets
// helpRequested (and prints the help to `out`). "--" ends the options; a lone
// "-" is positional. On a bad option or value prints
// "lexova CMD: MESSAGE" and a hint to `err` and returns false.
bool ParseOptions(const CommandInfo& command, std::span<const OptionSpec> options,
                  const std::vector<std::string>& args, ParsedOptions& parsed, std::ostream& out,
                  std::ostream& err);

}  // namespace lexova::cli
