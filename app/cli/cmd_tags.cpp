// `lexova tags`: the tag set, one feature value per line or as the Markdown
// table of docs/tags.md.
#include <ostream>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "grammar_text/tags.h"
#include "text/text_codec.h"

namespace lexova::cli {

namespace {

// Prints the tag table, either as ready Markdown or as tab-separated text with a header row and
// one TagRow per line. Names are converted to UTF-8 as they are written. The output is flushed and
// checked here, so a failed write gives status 1.
const CommandInfo kTagsCommand = {
    "tags",
    "[options]",
    "Prints every feature value a reading can carry: the feature, the value's code,\n"
    "its name in the English, short Russian and long Russian wordings, its Universal\n"
    "Dependencies part of speech or feature, and its OpenCorpora grammeme, one value\n"
    "per line separated by tabs (an empty field where there is none).",
};

const OptionSpec kTagsOptions[] = {
    {"markdown", 0, OptionKind::Flag, "", "print the table of docs/tags.md instead"},
};

}  // namespace

int RunTags(const Args& args, Io& io) {
    ParsedOptions options;
    if (!ParseOptions(kTagsCommand, kTagsOptions, args, options, io.out, io.err)) return 2;
    if (options.helpRequested) return 0;
    if (!options.positional.empty()) {
        io.err << "lexova tags: takes no arguments\nTry 'lexova tags --help'.\n";
        return 2;
    }
    if (options.Has("markdown")) {
        io.out << TagTableMarkdown();
    } else {
        io.out << "feature\tcode\tenglish\tshort\tlong\tud\topencorpora\n";
        for (const TagRow& row : TagTable()) {
            io.out << TagFeatureName(row.feature) << '\t' << int(row.code);
            // Styles 0 to 2 must stay in the order of the header's english, short and long
            // columns.
            for (int style = 0; style < 3; ++style)
                io.out << '\t' << Cp1251ToUtf8(TagName(row, style));
            std::string ud(row.upos);
            // The ud column joins the part of speech and the feature with one blank. If either is
            // empty, no blank is added.
            if (!row.ud.empty()) ud += (ud.empty() ? "" : " ") + std::string(row.ud);
            io.out << '\t' << ud << '\t' << row.openCorpora << '\n';
        }
    }
    io.out.flush();
    if (!io.out) {
        io.err << "lexova tags: standard output: write failed\n";
        return 1;
    }
    return 0;
}

}  // namespace lexova::cli
