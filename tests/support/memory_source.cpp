/*
 * Builds an OpenCorpora source in memory with one paradigm per lexeme. Each form appends a new
 * suffix (converted to code page 1251) and a new tag to the shared tables, so an id is just a
 * table position. paradigmStart brackets each lexeme's block in paradigmData.
 */
#include "tests/support/memory_source.h"

#include <cstdint>

#include "text/text_codec.h"

namespace lexova::testing {

importer::OpenCorporaSource MakeMemorySource(const std::vector<MemorySourceLexeme>& lexemes) {
    importer::OpenCorporaSource source;
    source.prefixes = importer::OpenCorporaPrefixes();
    source.paradigmStart.push_back(0);
    for (const MemorySourceLexeme& forms : lexemes) {
        importer::Lexeme lexeme;
        // paradigmStart always has one more entry than there are finished paradigms, so lexeme k
        // gets paradigm k.
        lexeme.paradigm = static_cast<std::uint16_t>(source.paradigmStart.size() - 1);
        std::vector<std::uint16_t> suffixIds, tagIds;
        for (const MemorySourceForm& form : forms) {
            suffixIds.push_back(static_cast<std::uint16_t>(source.suffixes.size()));
            source.suffixes.push_back(Utf8ToCp1251(form.text));
            tagIds.push_back(static_cast<std::uint16_t>(source.tags.size()));
            source.tags.push_back(form.tag);
            lexeme.forms.push_back(static_cast<std::uint16_t>(lexeme.forms.size()));
        }
        // A block is the suffix ids, then the tag ids, then one zero per form: three equal runs.
        source.paradigmData.insert(source.paradigmData.end(), suffixIds.begin(), suffixIds.end());
        source.paradigmData.insert(source.paradigmData.end(), tagIds.begin(), tagIds.end());
        source.paradigmData.insert(source.paradigmData.end(), forms.size(), 0);
        source.paradigmStart.push_back(static_cast<std::uint32_t>(source.paradigmData.size()));
        source.lexemes.push_back(std::move(lexeme));
    }
    return source;
}

}  // namespace lexova::testing
