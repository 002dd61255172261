// The Python module's engine (lexova._lexova): one loaded dictionary,
// analysed on whichever thread calls, with the global interpreter lock let
// go while the engine works. The package lexova (lexova/__init__.py) wraps
// its plain tuples in named ones.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/corpus.h"
#include "app/dictionary_location.h"
#include "app/paradigms.h"
#include "dictionary/dictionary.h"
#include "disambiguation/model_file.h"
#include "formats/token_readings.h"
#include "grammar_text/tags.h"
#include "text/text_codec.h"

namespace py = pybind11;

namespace lexova {

namespace {

// An error the module raises as lexova.LexovaError.
struct EngineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Builds a six-item tuple in a fixed order: lemma, upos, feats, wording, source name and score;
// the score is a Python float when the reading has a probability and None otherwise.
py::tuple ReadingTuple(const TokenReading& reading) {
    py::object score = reading.probability ? py::object(py::float_(*reading.probability))
                                           : py::object(py::none());
    return py::make_tuple(reading.lemma, reading.upos, reading.feats, reading.wording,
                          std::string(ReadingSourceName(reading.source)), score);
}

// A noun cell of a paradigm carries case and number only; its gender and
// animacy are the entry's, from its mark (м, мо, ж, жо, с, со, мо-жо).
void NounGenderFromMark(AnalysisRecord& record, std::string_view mark) {
    // Only noun records with a non-empty mark are changed, and the two steps below fill only slots
    // still holding kUnsetFeature, so values the form already carries are kept.
    if (record.wordClass != Noun || mark.empty()) return;
    // The mark arrives in code page 1251; it is converted so its letters can be compared with the
    // UTF-8 literals below.
    const std::string utf8 = Cp1251ToUtf8(mark);
    // Gender comes from the first letter and only when the mark has no hyphen: "мо" gives
    // masculine, while a double mark such as "мо-жо" leaves gender unset.
    if (record.features[2] == kUnsetFeature && utf8.find('-') == std::string::npos) {
        if (utf8.rfind("м", 0) == 0) record.features[2] = features::kMasculine;
        else if (utf8.rfind("ж", 0) == 0) record.features[2] = features::kFeminine;
        else if (utf8.rfind("с", 0) == 0) record.features[2] = features::kNeuter;
    }
    // Animacy depends on whether "о" appears anywhere in the mark: "жо" and "мо-жо" give animate,
    // "ж" gives inanimate.
    if (record.features[3] == kUnsetFeature)
        record.features[3] = utf8.find("о") != std::string::npos ? features::kAnimate
                                                                : features::kInanimate;
}

py::list ReadingList(const std::vector<TokenReading>& readings) {
    py::list list;
    for (const TokenReading& reading : readings) list.append(ReadingTuple(reading));
    return list;
}

// Character offsets of the bytes of a UTF-8 text: the number of characters
// that begin before each byte (and before its end).
std::vector<std::size_t> CharacterOffsets(std::string_view text) {
    // One entry per byte plus one for the end, so an end offset equal to the text length still has
    // an entry.
    std::vector<std::size_t> offsets(text.size() + 1);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        offsets[i] = characters;
        // Continuation bytes (10xxxxxx) do not start a character. For "aб" (bytes 61 D0 B1) the
        // offsets are 0, 1, 2 and 2 at the end, so byte range 0..3 becomes characters 0..2.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
    }
    offsets[text.size()] = characters;
    return offsets;
}

// Each public method releases the interpreter lock, attaches this engine's dictionary to the
// calling thread and runs the analysis. Python objects are built only after the release block
// ends, because building them needs the lock.
class Engine {
public:
    // Guessing turns on both the guess and the analogy settings. The dictionary is looked up from
    // dictDir relative to the current directory, with the caller's data directories tried before
    // the installed ones. Every failure throws EngineError.
    Engine(const std::string& dictDir, const std::vector<std::string>& dataDirs, int style,
           bool participleLemma, bool guess) {
        settings_.style = style;
        settings_.lemmaIsParticiple = participleLemma;
        settings_.guess = guess;
        settings_.analogy = guess;
        std::vector<std::filesystem::path> fallbacks(dataDirs.begin(), dataDirs.end());
        for (const auto& place : InstalledDictionaryDirectories()) fallbacks.push_back(place);
        std::error_code error;
        // If the current directory cannot be read, "." is used as the base instead.
        std::filesystem::path current = std::filesystem::current_path(error);
        std::string problem;
        const auto found = FindDictionaryDirectory(dictDir, error ? "." : current, fallbacks,
                                                   problem);
        // FindDictionaryDirectory fills problem with the text that becomes the Python error
        // message.
        if (!found) throw EngineError(problem);
        directory_ = std::filesystem::absolute(*found, error).string();
        // A nonzero result means the dictionary failed to load.
        if (LoadDictionary(found->string(), true) != 0)
            throw EngineError("Error in dictionary: " + DictionaryError());
        // An engine that guesses reads the ending table now, not at some later word.
        if (guess && PrepareAnalogyTable() != 0) {
            // The error text is read before FreeDictionary releases the dictionary loaded above;
            // then the exception is thrown.
            const std::string problem = DictionaryError();
            FreeDictionary();
            throw EngineError("Error in dictionary: " + problem);
        }
        // Keeps shared ownership of the loaded images so that Attach can bind them on any thread
        // that calls later.
        images_ = CurrentDictionary();
        // The disambiguation model beside the dictionary, when there is one:
        // annotate then gives every reading its probability and each word
        // the reading chosen in its sentence.
        if (std::filesystem::exists(std::filesystem::path(*found) / kModelFileName, error)) {
            settings_.model = LoadDisambiguationModel(found->string(), problem);
            if (!settings_.model) throw EngineError("Error in disambiguation model: " + problem);
            // Scores are requested only when a model is loaded, so hasModel and scoring always
            // agree.
            settings_.rank.scores = true;
        }
    }

    const std::string& dictionary() const { return directory_; }
    bool hasModel() const { return settings_.model != nullptr; }

    // The UTF-8 word is converted to code page 1251 before lookup; readings come back in the order
    // TokenReadingsOf produced them.
    py::list parse(const std::string& word) {
        std::vector<TokenReading> readings;
        {
            // Nothing inside this block may touch Python objects, since the lock is released for
            // its whole extent.
            py::gil_scoped_release release;
            Attach();
            TokenReadingsOf(Utf8ToCp1251(word), Options(), readings);
        }
        return ReadingList(readings);
    }

    py::list annotate(const std::string& text) {
        std::vector<Token> tokens;
        {
            py::gil_scoped_release release;
            Attach();
            tokens = AnnotateText(text, settings_);
        }
        // Token positions are byte offsets into the UTF-8 text; Python wants character offsets, so
        // each one is mapped through this table.
        const std::vector<std::size_t> characters = CharacterOffsets(text);
        // Clamps offsets past the end: byte 10 in a 4-byte text maps to characters[4], the
        // character count of the whole text.
        auto at = [&](std::uint64_t byte) {
            return characters[std::min<std::size_t>(byte, text.size())];
        };
        py::list list;
        for (const Token& token : tokens) {
            // best is the index of the chosen reading, or None when the token has none.
            py::object best = token.best ? py::object(py::int_(*token.best)) : py::object(py::none());
            // The token text is built from its pointer and length, so it need not be
            // zero-terminated.
            list.append(py::make_tuple(py::str(token.text.data(), token.text.size()),
                                       std::string(TokenKindName(token.kind)), at(token.begin),
                                       at(token.end), ReadingList(token.Readings()), best));
        }
        return list;
    }

    // Uses the same annotation as annotate but returns one lemma per token, skipping paragraph and
    // blank tokens; a token with no shown reading falls back to BareLemma.
    py::list lemmas(const std::string& text) {
        std::vector<Token> tokens;
        {
            py::gil_scoped_release release;
            Attach();
            tokens = AnnotateText(text, settings_);
        }
        py::list list;
        for (const Token& token : tokens) {
            if (token.kind == TokenKind::Paragraph || IsBlankToken(token)) continue;
            const TokenReading* shown = ShownReading(token);
            list.append(shown ? shown->lemma : BareLemma(token));
        }
        return list;
    }

    // Returns one (lemma, mark, index, forms) tuple per paradigm, where each form is (written
    // form, label, upos, feats).
    py::list paradigm(const std::string& word) {
        std::vector<Paradigm> paradigms;
        {
            py::gil_scoped_release release;
            Attach();
            paradigms = ParadigmsOfWord(Utf8ToCp1251(word));
        }
        py::list list;
        for (const Paradigm& paradigm : paradigms) {
            // The snapshot lives for one paradigm, and each form's record points at it only while
            // its tags are computed.
            EntrySnapshot entry;
            entry.mark = paradigm.mark;
            entry.typeNumber = paradigm.typeNumber;
            entry.nameKind = paradigm.nameKind;
            // A name's forms and lemma are written as a name, as the
            // readings of a text give them (ООН in capitals).
            const bool name = paradigm.nameKind != NameKind::None;
            auto written = [name, inCapitals = paradigm.nameInCapitals](const std::string& form) {
                return Cp1251ToUtf8(name ? NameLemma(form, inCapitals) : form);
            };
            py::list forms;
            for (const ParadigmForm& form : paradigm.forms) {
                // Forms carrying a nonzero error are left out of the result entirely.
                if (form.error != 0) continue;
                AnalysisRecord record;
                record.wordClass = form.wordClass;
                record.features = form.features;
                record.entry = &entry;
                // Gender and animacy must be filled in before ReadingTags runs, so the tag
                // conversion sees them.
                NounGenderFromMark(record, paradigm.mark);
                const UdTag ud = UdTagOf(ReadingTags(record));
                record.entry = nullptr;
                forms.append(py::make_tuple(written(form.form), form.label,
                                            std::string(ud.upos), ud.feats));
            }
            list.append(py::make_tuple(written(paradigm.lemma), Cp1251ToUtf8(paradigm.mark),
                                       Cp1251ToUtf8(paradigm.index), forms));
        }
        return list;
    }

private:
    // The analogy flag was set equal to guess in the constructor, so both follow the same
    // argument.
    WordOptions Options() const {
        return {settings_.lemmaIsParticiple, settings_.style, settings_.guess, settings_.analogy};
    }

    // This thread's engine works with this engine's dictionary.
    void Attach() const {
        // Re-attaches only when the thread's current dictionary differs, so repeated calls on one
        // thread skip the attach.
        if (CurrentDictionary() != images_) AttachDictionary(images_);
    }

    CorpusSettings settings_;
    std::string directory_;
    // Shared with whatever the thread-level attach holds, so the images stay alive as long as this
    // engine does.
    std::shared_ptr<const DictionaryImages> images_;
};

}  // namespace

}  // namespace lexova

// Registers EngineError under the name LexovaError, so an exception thrown in the constructor
// reaches Python under that name. The constructor takes its five arguments by position: dictDir,
// dataDirs, style, participleLemma, guess.
PYBIND11_MODULE(_lexova, module) {
    using lexova::Engine;
    module.doc() = "The engine of the lexova package (use the package, not this module).";
    // LEXOVA_VERSION must be defined at build time; the module does not define it itself.
    module.attr("version") = LEXOVA_VERSION;
    py::register_exception<lexova::EngineError>(module, "LexovaError");
    py::class_<Engine>(module, "Engine")
        .def(py::init<const std::string&, const std::vector<std::string>&, int, bool, bool>())
        .def_property_readonly("dictionary", &Engine::dictionary)
        .def_property_readonly("has_model", &Engine::hasModel)
        .def("parse", &Engine::parse)
        .def("annotate", &Engine::annotate)
        .def("lemmas", &Engine::lemmas)
        .def("paradigm", &Engine::paradigm);
}
