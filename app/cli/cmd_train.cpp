// `lexova train`: trains the disambiguation model of a dictionary on a
// disambiguated corpus.

#include <fstream>
#include <ostream>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "app/dictionary_location.h"
#include "dictionary/dictionary.h"
#include "disambiguation/model_file.h"
#include "training/tagged_corpus.h"
#include "training/trainer.h"

namespace lexova::cli {

namespace {

// Trains in a fixed order. It finds and loads the dictionary, records its identity in the model,
// reads the CoNLL-U corpus and trains. It then frees the dictionary and writes the model file and
// then the report. The dictionary stays loaded from the load to the end of training, and every
// exit in between frees it first.
constexpr CommandInfo kCommand = {
    "train",
    "[options] CORPUS.conllu",
    "Trains the model that chooses the reading of each word in context (annotate\n"
    "--best, --ranked, --scores) on a disambiguated corpus in CoNLL-U, such as the\n"
    "OpenCorpora sentences in data/opencorpora, with the readings of the dictionary.\n"
    "Every tenth sentence is kept out of training and scored; the report gives the\n"
    "figures and the annotations that no reading stands for. The model is written\n"
    "beside the dictionary unless --output is given.",
};

// Designated initializers must follow OptionSpec's member order; fields left out keep their
// defaults, so the Text options carry no range.
const OptionSpec kOptions[] = {
    {.name = "dict",
     .shortName = 'd',
     .kind = OptionKind::Text,
     .valueName = "DIR",
     .help = "the dictionary directory (default: the one the programs find)"},
    {.name = "output",
     .shortName = 'o',
     .kind = OptionKind::Text,
     .valueName = "FILE",
     .help = "where the model goes (default: disambiguation.model in the dictionary directory)"},
    {.name = "report",
     .kind = OptionKind::Text,
     .valueName = "FILE",
     .help = "write the training report to FILE instead of standard output"},
    {.name = "epochs",
     .kind = OptionKind::Integer,
     .valueName = "N",
     .help = "passes over the training sentences in each run (default 8)",
     .minimum = 1,
     .maximum = 100},
    {.name = "runs",
     .kind = OptionKind::Integer,
     .valueName = "N",
     .help = "runs in different orders, whose mean is the model (default 3)",
     .minimum = 1,
     .maximum = 20},
    {.name = "trained-on",
     .kind = OptionKind::Text,
     .valueName = "TEXT",
     .help = "what the corpus is, for the model's header (default: the corpus file name)"},
    {.name = "licence",
     .kind = OptionKind::Text,
     .valueName = "TEXT",
     .help = "the licence the model carries, for its header (default: that of the "
             "OpenCorpora corpus, CC BY-SA 3.0)"},
    {.name = "quiet", .shortName = 'q', .kind = OptionKind::Flag, .valueName = "", .help = "no progress lines"},
};

}  // namespace

int RunTrain(const Args& args, Io& io) {
    ParsedOptions options;
    if (!ParseOptions(kCommand, kOptions, args, options, io.out, io.err)) return 2;
    if (options.helpRequested) return 0;
    if (options.positional.size() != 1) {
        io.err << "lexova train: give one corpus file\nTry 'lexova train --help'.\n";
        return 2;
    }
    const std::string corpus = options.positional[0];

    std::string problem;
    // Without --dict, Get passes an empty string; when no directory results, problem holds the
    // reason.
    auto directory = FindDictionaryDirectory(options.Get("dict"), problem);
    if (!directory) {
        io.err << "Error in dictionary\nlexova train: " << problem << "\n";
        return 1;
    }
    if (LoadDictionary(directory->string(), true) != 0) {
        io.err << "Error in dictionary\nlexova train: " << DictionaryError() << "\n";
        return 1;
    }
    ModelFile model;
    // Taken while the dictionary is loaded, so the model records the dictionary it was trained
    // with.
    model.dictionaryIdentity = DictionaryIdentity();

    std::vector<training::CorpusSentence> sentences;
    if (!training::ReadTaggedCorpus(corpus, sentences, problem)) {
        FreeDictionary();
        io.err << "lexova train: " << problem << "\n";
        return 1;
    }
    if (sentences.empty()) {
        FreeDictionary();
        io.err << "lexova train: " << corpus << ": no sentences\n";
        return 1;
    }

    training::TrainingOptions trainingOptions;
    // The fallbacks 8 and 3 match the defaults stated in the option help; the parser's minimum of
    // 1 keeps both positive before the casts to unsigned.
    trainingOptions.epochs = static_cast<unsigned>(options.GetInteger("epochs", 8));
    trainingOptions.runs = static_cast<unsigned>(options.GetInteger("runs", 3));
    training::TrainingReport report;
    training::TrainDisambiguator(sentences, trainingOptions, model.weights, report,
                                 options.Has("quiet") ? nullptr : &io.err);
    // Everything after this point runs with the dictionary freed.
    FreeDictionary();

    model.scale = report.scale;
    // Defaults to the corpus file name without its directories, e.g.
    // "data/opencorpora/train.conllu" gives "train.conllu".
    model.trainedOn = options.Get("trained-on", std::filesystem::path(corpus).filename().string());
    model.licence = options.Get(
        "licence",
        "CC BY-SA 3.0: derived from the OpenCorpora annotated corpus (opencorpora.org)");
    // Default is kModelFileName inside the dictionary directory that was found.
    const std::string output =
        options.Get("output", (*directory / kModelFileName).string());
    // The model is written before the report. A failed model write leaves no report, and a failed
    // report write returns 1 with the model already on disk.
    if (!WriteModelFile(output, model, problem)) {
        io.err << "lexova train: " << problem << "\n";
        return 1;
    }

    if (options.Has("report")) {
        // Truncated, and binary so no newline translation happens. A file that cannot be opened
        // leaves the stream failed, which the check below catches.
        std::ofstream file(options.Get("report"), std::ios::binary | std::ios::trunc);
        training::PrintTrainingReport(report, 40, file);
        if (!file) {
            io.err << "lexova train: " << options.Get("report") << ": cannot be written\n";
            return 1;
        }
    } else {
        training::PrintTrainingReport(report, 40, io.out);
    }
    io.out.flush();
    return 0;
}

}  // namespace lexova::cli
