/*
 * Prints the lexemes of a read source whose lemma matches a requested one, comparing both through
 * a key that lowers the case and folds "ё" to "е" in code page 1251. Each match gets a head line
 * and one line per form, and the caller gets the count printed.
 */
#include "importer/lexeme_show.h"

#include "text/cp1251_literal.h"

#include <ostream>

namespace lexova::importer {

std::string LemmaMatchKey(std::string_view text) {
    std::string key(text);
    for (char& c : key) {
        const auto b = static_cast<unsigned char>(c);
        // Each byte is changed in place, so the key is always exactly as long as the text. Ё and ё
        // (0xA8 and 0xB8, as CodePointTo1251 maps them) lie outside this range and need their own
        // branch.
        if (b >= 0xC0 && b <= 0xDF) {
            c = static_cast<char>(b + 0x20);  // А..Я -> а..я
        } else if (c == Ch("Ё") || c == Ch("ё")) {
            c = Ch("е");
        } else if (b >= 'A' && b <= 'Z') {
            c = static_cast<char>(b + ('a' - 'A'));
        }
    }
    return key;
}

std::size_t ShowLexemes(const OpenCorporaSource& source, std::string_view lemma,
                        std::ostream& out) {
    const std::string wanted = LemmaMatchKey(lemma);
    std::size_t shown = 0;
    for (const Lexeme& lexeme : source.lexemes) {
        // Step 1: only lexemes whose lemma matches.
        if (lexeme.forms.empty()) continue;
        const std::string text = LemmaOf(source, lexeme);
        // The length test is exact because LemmaMatchKey never changes a length, so only lemmas of
        // equal length pay for building a key.
        if (text.size() != wanted.size() || LemmaMatchKey(text) != wanted) continue;

        // Step 2: the head line and one line per form.
        if (shown > 0) out << '\n';
        out << text << " (paradigm " << lexeme.paradigm << ", stem \"" << lexeme.stem << "\", "
            << lexeme.forms.size() << (lexeme.forms.size() == 1 ? " form)\n" : " forms)\n");
        for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
            out << "  " << FormText(source, lexeme, k) << '\t' << FormTag(source, lexeme, k)
                << '\n';
        }
        ++shown;
    }
    return shown;
}

}  // namespace lexova::importer
