/*
 * Implements the table-driven parser. ParseOptions walks the arguments once and finds each option
 * by long or short name in the OptionSpec table. It takes the value from the same argument, from
 * the next argument or from the spec's implicitValue, then hands it to Accept. Accept checks
 * numbers and choices before storing the text in ParsedOptions::values. Values stay strings, and
 * GetInteger parses them again on request. PrintHelp builds the help from the same table, with
 * ValuePart supplying each option's value hint.
 */
#include "app/cli/options.h"

#include <charconv>
#include <ostream>

namespace lexova::cli {

namespace {

// The whole text must be a number. from_chars stops at the first non-digit, so "12x" fails. An
// empty string, a leading '+' or blank, or a value outside the int64 range also fail.
bool ParseInteger(std::string_view text, std::int64_t& value) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

const OptionSpec* FindLong(std::span<const OptionSpec> options, std::string_view name) {
    for (const auto& option : options)
        if (option.name == name) return &option;
    return nullptr;
}

const OptionSpec* FindShort(std::span<const OptionSpec> options, char name) {
    // The zero test keeps options without a short name from ever matching.
    for (const auto& option : options)
        if (option.shortName != 0 && option.shortName == name) return &option;
    return nullptr;
}

// Example: an Integer with valueName "N" gives " N", an OptionalInteger gives "[=N]", a Choice of
// "a" and "b" gives " a|b", and a Text option without valueName shows " VALUE".
std::string ValuePart(const OptionSpec& option) {
    switch (option.kind) {
        case OptionKind::Flag:
            return "";
        case OptionKind::OptionalInteger:
            return "[=" + std::string(option.valueName.empty() ? "N" : option.valueName) + "]";
        case OptionKind::OptionalChoice: {
            std::string all;
            for (auto choice : option.choices) {
                if (!all.empty()) all += "|";
                all += choice;
            }
            return "[=" + all + "]";
        }
        case OptionKind::Choice: {
            std::string all;
            for (auto choice : option.choices) {
                if (!all.empty()) all += "|";
                all += choice;
            }
            return " " + all;
        }
        default:
            return " " + std::string(option.valueName.empty() ? "VALUE" : option.valueName);
    }
}

// Checks and stores one value; false (with a message) when it is not acceptable.
bool Accept(const CommandInfo& command, const OptionSpec& option, std::string_view value,
            ParsedOptions& parsed, std::ostream& err) {
    auto fail = [&](const std::string& message) {
        err << "lexova " << command.name << ": " << message << "\nTry 'lexova " << command.name
            << " --help'.\n";
        return false;
    };
    // Text values are stored unchecked. Integers must lie in [minimum, maximum] inclusive, e.g.
    // "--epochs 0" fails against a range of 1 to 100. Choices must match exactly.
    switch (option.kind) {
        case OptionKind::Integer:
        case OptionKind::OptionalInteger: {
            std::int64_t number = 0;
            if (!ParseInteger(value, number) || number < option.minimum || number > option.maximum)
                return fail("--" + std::string(option.name) + " takes a whole number from " +
                            std::to_string(option.minimum) + " to " +
                            std::to_string(option.maximum) + ", not '" + std::string(value) +
                            "'");
            break;
        }
        case OptionKind::Choice:
        case OptionKind::OptionalChoice: {
            bool known = false;
            std::string all;
            for (auto choice : option.choices) {
                known = known || choice == value;
                if (!all.empty()) all += ", ";
                all += choice;
            }
            if (!known)
                return fail("--" + std::string(option.name) + " takes one of " + all + ", not '" +
                            std::string(value) + "'");
            break;
        }
        default:
            break;
    }
    // A repeated option overwrites the earlier value, so the last one given wins.
    parsed.values[std::string(option.name)] = std::string(value);
    return true;
}

}  // namespace

std::string ParsedOptions::Get(std::string_view name, std::string_view fallback) const {
    auto found = values.find(name);
    return found == values.end() ? std::string(fallback) : found->second;
}

// Falls back both when the option is absent and when its stored text is not a whole number.
std::int64_t ParsedOptions::GetInteger(std::string_view name, std::int64_t fallback) const {
    std::int64_t value = 0;
    auto found = values.find(name);
    if (found == values.end() || !ParseInteger(found->second, value)) return fallback;
    return value;
}

void PrintHelp(const CommandInfo& command, std::span<const OptionSpec> options,
               std::ostream& out) {
    out << "Usage: lexova " << command.name << " " << command.synopsis << "\n\n"
        << command.summary << "\n\nOptions:\n";
    std::vector<std::string> left;
    std::size_t width = 0;
    for (const auto& option : options) {
        std::string text = "  ";
        // Options without a short name get four blanks in its place, so long names line up. Each
        // help text starts two blanks after the widest left column.
        text += option.shortName ? std::string("-") + option.shortName + ", " : "    ";
        text += "--" + std::string(option.name) + ValuePart(option);
        width = std::max(width, text.size());
        left.push_back(text);
    }
    // The --help line is always appended last, so the one index past options.size() gets its fixed
    // help text.
    left.push_back("      --help");
    width = std::max(width, left.back().size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        out << left[i] << std::string(width + 2 - left[i].size(), ' ');
        out << (i < options.size() ? options[i].help : std::string_view("show this help and exit"))
            << "\n";
    }
}

bool ParseOptions(const CommandInfo& command, std::span<const OptionSpec> options,
                  const std::vector<std::string>& args, ParsedOptions& parsed, std::ostream& out,
                  std::ostream& err) {
    auto fail = [&](const std::string& message) {
        err << "lexova " << command.name << ": " << message << "\nTry 'lexova " << command.name
            << " --help'.\n";
        return false;
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-", a one-character argument, anything not starting with '-' and everything
        // after "--" are positional.
        if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Parsing stops here and returns true, so later arguments, even bad ones, are not checked;
        // callers must test helpRequested.
        if (arg == "--help" || arg == "-h") {
            parsed.helpRequested = true;
            PrintHelp(command, options, out);
            return true;
        }
        const OptionSpec* option = nullptr;
        std::string_view attached;
        bool hasAttached = false;
        // Split at the first '=', so "--report=a=b" gives the name "report" and the value "a=b".
        if (arg[1] == '-') {
            std::string_view body = std::string_view(arg).substr(2);
            auto equals = body.find('=');
            std::string_view name = body.substr(0, equals);
            if (equals != std::string_view::npos) {
                attached = body.substr(equals + 1);
                hasAttached = true;
            }
            option = FindLong(options, name);
            if (!option) return fail("unknown option '--" + std::string(name) + "'");
        } else {
            option = FindShort(options, arg[1]);
            if (!option) return fail("unknown option '" + arg.substr(0, 2) + "'");
            // A short option's value may be attached, as in "-dDIR". Short flags cannot be
            // combined: "-qr" makes "r" the value of -q, which is refused.
            if (arg.size() > 2) {
                attached = std::string_view(arg).substr(2);
                hasAttached = true;
            }
        }
        switch (option->kind) {
            case OptionKind::Flag:
                if (hasAttached)
                    return fail("--" + std::string(option->name) + " takes no value");
                // Flags store an empty value, so Has reports them while Get returns an empty
                // string.
                parsed.values[std::string(option->name)] = "";
                break;
            case OptionKind::OptionalInteger:
            case OptionKind::OptionalChoice:
                // Optional kinds never take the next argument. Without an attached value,
                // implicitValue goes through the same check, so it must itself lie in the range or
                // among the choices.
                if (!Accept(command, *option, hasAttached ? attached : option->implicitValue,
                            parsed, err))
                    return false;
                break;
            default:
                // The next argument is taken even when it starts with '-', so "--dict --quiet"
                // sets dict to "--quiet".
                if (!hasAttached) {
                    if (i + 1 >= args.size())
                        return fail("--" + std::string(option->name) + " needs a value");
                    attached = args[++i];
                }
                if (!Accept(command, *option, attached, parsed, err)) return false;
        }
    }
    return true;
}

}  // namespace lexova::cli
