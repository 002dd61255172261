// Reading the OpenCorpora dictionary of Russian as compiled into the files of
// the npm package `az` (directory `dicts/`):
//
//   words.dawg                    every word form as a key: the form in code
//                                 page 1251, the byte 0x01, then the paradigm
//                                 id and the form's index in the paradigm
//   paradigms.array               per paradigm, for each form: suffix id, tag
//                                 id and prefix id
//   suffixes.json                 the suffix texts (a JSON array of strings)
//   gramtab-opencorpora-int.json  the tag texts (a JSON array of strings)
//
// A lexeme is a paradigm id with a stem; its forms are prefix + stem + suffix
// for the forms of the paradigm, the first of them being the lemma. The
// reader rebuilds every lexeme from the word list. Nothing of the files is
// trusted: every read is bounded, and a damaged file gives an error that
// names the file and says what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lexova::importer {

// The paradigm prefixes of the source, by prefix id: "", "по", "наи" (1251).
std::vector<std::string> OpenCorporaPrefixes();

// One lexeme. `forms` lists the form indices of the paradigm that belong to
// the lexeme: first the form that gives the lemma, then the others in
// paradigm order. A lexeme as read holds every form of its paradigm, in
// order; splitting (lexeme_split.h) gives lexemes that hold a part of them.
struct Lexeme {
    std::uint16_t paradigm = 0;         // paradigm id
    std::string stem;                   // code page 1251; may be empty
    std::vector<std::uint16_t> forms;   // form indices into the paradigm, lemma first
};

// The whole source, decoded.
struct OpenCorporaSource {
    std::vector<std::string> suffixes;  // by suffix id, code page 1251
    std::vector<std::string> tags;      // by tag id, e.g. "NOUN,inan,masc sing,nomn"
    std::vector<std::string> prefixes;  // by prefix id, code page 1251
    // Paradigm p holds n = paradigmSize(p) forms; its data starts at
    // paradigmData[paradigmStart[p]]: n suffix ids, n tag ids, n prefix ids.
    std::vector<std::uint16_t> paradigmData;
    std::vector<std::uint32_t> paradigmStart;  // one element per paradigm, plus the end
    std::vector<Lexeme> lexemes;        // in the order of their lemma keys
    std::size_t keyCount = 0;           // keys of words.dawg

    std::size_t ParadigmCount() const {
        return paradigmStart.empty() ? 0 : paradigmStart.size() - 1;
    }
    // Number of forms of paradigm `p` (p < ParadigmCount()).
    std::size_t ParadigmSize(std::size_t p) const {
        return (paradigmStart[p + 1] - paradigmStart[p]) / 3;
    }
    std::uint16_t SuffixId(std::size_t p, std::size_t form) const {
        return paradigmData[paradigmStart[p] + form];
    }
    std::uint16_t TagId(std::size_t p, std::size_t form) const {
        return paradigmData[paradigmStart[p] + ParadigmSize(p) + form];
    }
    std::uint16_t PrefixId(std::size_t p, std::size_t form) const {
        return paradigmData[paradigmStart[p] + 2 * ParadigmSize(p) + form];
    }
};

// One form of a lexeme, as printed and imported.
struct LexemeForm {
    std::string text;           // code page 1251, "ё" kept
    std::string_view lexemeTag; // tag part before the blank, e.g. "NOUN,inan,masc"
    std::string_view formTag;   // tag part after the blank, e.g. "sing,nomn"; may be empty
};

// Splits a tag at its first blank into the lexeme part and the form part.
void SplitTag(std::string_view tag, std::string_view& lexemePart, std::string_view& formPart);

// Text of form `k` of the lexeme (k < lexeme.forms.size()).
std::string FormText(const OpenCorporaSource& source, const Lexeme& lexeme, std::size_t k);
// Full tag of form `k` of the lexeme.
std::string_view FormTag(const OpenCorporaSource& source, const Lexeme& lexeme, std::size_t k);
// The lemma: the lexeme's first form (empty for a lexeme without forms).
std::string LemmaOf(const OpenCorporaSource& source, const Lexeme& lexeme);
// All forms of the lexeme with their tags, in order. The tag views point into
// `source`.
std::vector<LexemeForm> FormsOf(const OpenCorporaSource& source, const Lexeme& lexeme);

// ---- The file readers. Each takes the file's bytes and its name (for the
// messages); on failure it returns false and sets `error` to
// "NAME: what is wrong".

// A JSON array of strings, e.g. `["", "-в"]`. Strings are decoded (escapes,
// UTF-8) and converted to code page 1251; a character that code page 1251
// cannot hold is an error.
bool ParseJsonStringArray(std::string_view text, std::string_view fileName,
                          std::vector<std::string>& out, std::string& error);

// paradigms.array: little-endian uint16 count, then per paradigm a length
// 3n and 3n values. Ids are checked against the given table sizes.
bool ParseParadigms(std::string_view bytes, std::string_view fileName, std::size_t suffixCount,
                    std::size_t tagCount, std::size_t prefixCount,
                    std::vector<std::uint16_t>& data, std::vector<std::uint32_t>& start,
                    std::string& error);

// Calls `visit` with every key of a double-array DAWG with guide, in byte
// order. File: uint32 LE unit count N, N uint32 LE units, uint32 LE guide
// count G, G pairs of bytes (child label, sibling label). `visit` returns
// false to stop with the error it has set.
bool ForEachDawgKey(std::string_view bytes, std::string_view fileName,
                    const std::function<bool(std::string_view key)>& visit, std::string& error);

// A key of words.dawg: the word, 0x01, and two 14-bit numbers of two bytes
// each (7 bits per byte, in the upper bits; the low bit is always 1).
struct WordKey {
    std::string_view word;
    std::uint16_t paradigm = 0;
    std::uint16_t form = 0;
};
// Splits a key; false when it does not have that shape.
bool DecodeWordKey(std::string_view key, WordKey& out);

// Rebuilds the lexemes from the words of `dawgBytes`, given the tables of
// `source` (suffixes, tags, prefixes, paradigms), into source.lexemes and
// source.keyCount. Every key must be a form of its paradigm; every lexeme
// must have its lemma and every form of its paradigm.
bool RebuildLexemes(std::string_view dawgBytes, std::string_view fileName,
                    OpenCorporaSource& source, std::string& error);

// Reads the whole source from `dir` (the folder holding the four files, or a
// folder whose `dicts/` holds them). On failure returns false, sets `error`,
// and leaves `source` empty.
bool ReadOpenCorpora(const std::filesystem::path& dir, OpenCorporaSource& source,
                     std::string& error);

}  // namespace lexova::importer
