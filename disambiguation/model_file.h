// The disambiguation model's file: a short text header (format, the identity
// of the dictionary it was trained against, what it was trained on, its
// licence, a checksum of all the rest of the file) and the weights in
// binary. Reader and writer twins.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "disambiguation/model.h"

namespace lexova {

// The model's file name in a dictionary directory.
inline constexpr const char* kModelFileName = "disambiguation.model";
// Raised whenever the file's layout or the meaning of its feature keys changes.
inline constexpr int kModelFormatVersion = 3;
// How to build the model anew, as the errors about it say.
inline constexpr const char* kModelHowToBuild =
    "build it with `cmake --build BUILD --target dictionary` (beside the default dictionary) "
    "or `lexova train --dict DIR CORPUS.conllu`";

struct ModelFile {
    std::string dictionaryIdentity;  // the dictionary's (DictionaryIdentity())
    std::string trainedOn;           // one line: what it was trained on
    std::string licence;             // one line: the licence the model carries
    float scale = 1;                 // see DisambiguationModel
    std::vector<FeatureWeight> weights;  // sorted by key, keys unique and not 0
};

// The bytes of a model file. The same model gives the same bytes.
std::string EncodeModelFile(const ModelFile& model);

// Reads the bytes of a model file; false with `problem` set (what is wrong)
// when they are not one, are of another format version, or are damaged.
bool DecodeModelFile(std::string_view bytes, ModelFile& model, std::string& problem);

// Writes `model` to `path` through a temporary file made under a fresh name
// beside it and renamed at the end; false with `error` set (the file and
// what failed).
bool WriteModelFile(const std::string& path, const ModelFile& model, std::string& error);

// What ReadModelFileFor found.
enum class ModelFileStatus {
    Sound,    // the model was read whole and trained against the dictionary
    Missing,  // there is no model file
    Unsound,  // unreadable, damaged, of another format version, or stale
};

// Reads and checks the model file in `directory` (empty: the current
// directory) against the dictionary `identity` ("" checks no identity; the
// caller then compares model.dictionaryIdentity): Sound with `model`
// filled; else `error` names the file, says what is wrong and how to build
// it anew, in the words LoadDisambiguationModel gives.
ModelFileStatus ReadModelFileFor(const std::string& directory, const std::string& identity,
                                 ModelFile& model, std::string& error);

// The model in `directory` (empty: the current directory) for the
// dictionary this thread has loaded (from that directory), checked against
// that dictionary's identity (DictionaryIdentity(), the manifest's). Null
// with `error` set when no dictionary is loaded, or when the model file is
// missing, damaged or was trained against another dictionary: the error
// names the file and says how to build it anew.
std::shared_ptr<const DisambiguationModel> LoadDisambiguationModel(const std::string& directory,
                                                                   std::string& error);

}  // namespace lexova
