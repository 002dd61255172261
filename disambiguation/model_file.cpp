/*
 * Turns a ModelFile into bytes and back, and reads or writes it on disk. The file starts with a
 * text header of "name: value" lines ended by a blank line. The body follows: the scale as 4
 * bytes, then 12 bytes per weight (an 8-byte key and a 4-byte float), all little-endian. A CRC32C
 * covers every byte except the checksum line. Decoding checks, in order, the first line, the
 * header fields, the format version, the body length, the checksum, the scale, and finally key
 * order and finiteness. Reading maps each failure to a ModelFileStatus and an error message, and
 * loading turns a sound file into a DisambiguationModel.
 */
#include "disambiguation/model_file.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "dictionary/checksum.h"
#include "dictionary/dictionary.h"
#include "text/safe_file.h"
#include "text/whole_file.h"

namespace lexova {

namespace {

constexpr std::string_view kFirstLine = "Lexova disambiguation model";
constexpr std::size_t kWeightBytes = 12;

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    // Lowest byte first: 0x0102 with 2 bytes gives 0x02, 0x01.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t GetLittleEndian(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

// Line breaks would end a header field.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

bool ParseCount(std::string_view text, std::uint64_t& value) {
    // At most 12 digits keeps `value` and the later `weights * kWeightBytes` well inside 64 bits.
    if (text.empty() || text.size() > 12) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

// The checksum as the header gives it, eight hexadecimal digits: of the
// whole file but its checksum line (`before` it and `after` it), so that a
// changed header field shows as well as a changed weight.
std::string ChecksumText(std::string_view before, std::string_view after) {
    static const char kDigits[] = "0123456789abcdef";
    // The sum of `before` is handed into the sum of `after`, so the two parts are checked as one
    // run.
    std::uint32_t crc = Crc32c(after.data(), after.size(), Crc32c(before.data(), before.size()));
    std::string text(8, '0');
    // Digits are filled from the right, lowest nibble last: crc 0x1a2b gives "00001a2b".
    for (int i = 7; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[crc & 15];
        crc >>= 4;
    }
    return text;
}

// The model file's path in `directory` (empty: the current directory).
std::string ModelPath(const std::string& directory) {
    const std::filesystem::path base =
        directory.empty() ? std::filesystem::path(".") : std::filesystem::path(directory);
    return (base / kModelFileName).string();
}

}  // namespace

std::string EncodeModelFile(const ModelFile& model) {
    std::string body;
    // The float's bits are stored unchanged, so decoding gives back the same value.
    PutLittleEndian(body, std::bit_cast<std::uint32_t>(model.scale), 4);
    for (const FeatureWeight& w : model.weights) {
        PutLittleEndian(body, w.key, 8);
        PutLittleEndian(body, std::bit_cast<std::uint32_t>(w.weight), 4);
    }
    std::string out(kFirstLine);
    out += "\nformat-version: " + std::to_string(kModelFormatVersion);
    out += "\ndictionary: " + OneLine(model.dictionaryIdentity);
    out += "\ntrained-on: " + OneLine(model.trainedOn);
    out += "\nlicence: " + OneLine(model.licence);
    out += "\nweights: " + std::to_string(model.weights.size());
    out += "\n";
    // `after` starts with the newline that makes the blank line ending the header. The checksum is
    // computed over the header so far plus `after`, which are exactly the bytes the decoder keeps
    // around the checksum line.
    const std::string after = "\n" + body;
    out += "checksum: " + ChecksumText(out, after) + "\n";
    out += after;
    return out;
}

bool DecodeModelFile(std::string_view bytes, ModelFile& model, std::string& problem) {
    model = ModelFile{};
    std::size_t at = 0;
    auto nextLine = [&](std::string_view& line) {
        const std::size_t end = bytes.find('\n', at);
        // A line with no newline after it counts as unterminated.
        if (end == std::string_view::npos) return false;
        line = bytes.substr(at, end - at);
        at = end + 1;
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || line != kFirstLine) {
        problem = "not a disambiguation model";
        return false;
    }
    std::string version, count, checksum;
    bool hasDictionary = false;
    std::size_t checksumStart = 0, checksumEnd = 0;  // the checksum line's bytes
    while (true) {
        const std::size_t lineStart = at;
        if (!nextLine(line)) {
            problem = "the header does not end";
            return false;
        }
        if (line.empty()) break;
        // Unknown field names are ignored, and a repeated field keeps its last value.
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos) {
            problem = "a header line without a field name";
            return false;
        }
        const std::string_view name = line.substr(0, colon);
        const std::string value(line.substr(colon + 2));
        if (name == "format-version") version = value;
        else if (name == "dictionary") {
            model.dictionaryIdentity = value;
            hasDictionary = true;
        } else if (name == "trained-on") model.trainedOn = value;
        else if (name == "licence") model.licence = value;
        else if (name == "weights") count = value;
        else if (name == "checksum") {
            checksum = value;
            checksumStart = lineStart;
            // `at` is already past the newline, so the checksum line's own newline is excluded
            // from the sum.
            checksumEnd = at;
        }
    }
    if (version != std::to_string(kModelFormatVersion)) {
        problem = "format version " + (version.empty() ? std::string("missing") : version) +
                  ", this program reads version " + std::to_string(kModelFormatVersion);
        return false;
    }
    std::uint64_t weights = 0;
    if (!hasDictionary || !ParseCount(count, weights) || checksum.empty()) {
        problem = "the header lacks the dictionary, the weight count or the checksum";
        return false;
    }
    const std::string_view body = bytes.substr(at);
    // 1000 weights need 4 + 12000 = 12004 bytes.
    if (body.size() != 4 + weights * kWeightBytes) {
        problem = "the file holds " + std::to_string(body.size()) + " bytes of weights where " +
                  std::to_string(4 + weights * kWeightBytes) + " are due (cut short?)";
        return false;
    }
    // The checksum is checked before any number in the body is read.
    if (ChecksumText(bytes.substr(0, checksumStart), bytes.substr(checksumEnd)) != checksum) {
        problem = "the checksum does not match the file";
        return false;
    }
    model.scale = std::bit_cast<float>(static_cast<std::uint32_t>(GetLittleEndian(body, 0, 4)));
    if (!std::isfinite(model.scale) || model.scale <= 0) {
        problem = "the probability scale is not a positive number";
        return false;
    }
    model.weights.resize(weights);
    for (std::size_t i = 0; i < weights; ++i) {
        const std::size_t offset = 4 + i * kWeightBytes;
        FeatureWeight& w = model.weights[i];
        w.key = GetLittleEndian(body, offset, 8);
        w.weight = std::bit_cast<float>(static_cast<std::uint32_t>(GetLittleEndian(body, offset + 8, 4)));
        // Strictly increasing keys also make them unique, and the first key must be nonzero.
        if (w.key == 0 || (i > 0 && w.key <= model.weights[i - 1].key) || !std::isfinite(w.weight)) {
            problem = "weight " + std::to_string(i + 1) + " is out of order or not a number";
            model.weights.clear();
            return false;
        }
    }
    return true;
}

bool WriteModelFile(const std::string& path, const ModelFile& model, std::string& error) {
    const std::filesystem::path target(path);
    const std::filesystem::path directory =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    TemporaryFile temporary;
    // The steps short-circuit, each setting `error`; the target is touched only by the final
    // rename.
    return temporary.Create(directory, target.filename().string(), ".tmp", error) &&
           temporary.Write(EncodeModelFile(model), error) && temporary.SyncAndClose(error) &&
           temporary.RenameTo(target, error);
}

ModelFileStatus ReadModelFileFor(const std::string& directory, const std::string& identity,
                                 ModelFile& model, std::string& error) {
    model = ModelFile{};
    error.clear();
    const std::string path = ModelPath(directory);
    std::string bytes;
    int systemError = 0;
    const WholeFileRead read = ReadWholeFile(path, bytes, systemError);
    // A file that exists but cannot be opened is Unsound rather than Missing; if `exists` fails,
    // `ec` absorbs the error and the file counts as missing.
    if (read == WholeFileRead::CannotOpen) {
        std::error_code ec;
        const bool exists = std::filesystem::exists(path, ec);
        error = path + (exists ? ": cannot be read; " : ": the disambiguation model is missing; ") +
                kModelHowToBuild;
        return exists ? ModelFileStatus::Unsound : ModelFileStatus::Missing;
    }
    if (read == WholeFileRead::ReadError) {
        error = path + ": read error: " + SystemMessage(systemError);
        return ModelFileStatus::Unsound;
    }
    std::string problem;
    if (!DecodeModelFile(bytes, model, problem)) {
        error = path + ": damaged or not a model (" + problem + "); " + kModelHowToBuild;
        return ModelFileStatus::Unsound;
    }
    // An empty identity skips this check.
    if (!identity.empty() && identity != model.dictionaryIdentity) {
        error = path + ": trained against another dictionary (" + model.dictionaryIdentity +
                ", the dictionary beside it is " + identity + "); " + kModelHowToBuild;
        return ModelFileStatus::Unsound;
    }
    return ModelFileStatus::Sound;
}

std::shared_ptr<const DisambiguationModel> LoadDisambiguationModel(const std::string& directory,
                                                                   std::string& error) {
    const std::string& identity = DictionaryIdentity();
    ModelFile model;
    if (ReadModelFileFor(directory, identity, model, error) != ModelFileStatus::Sound) return nullptr;
    // With no dictionary loaded, ReadModelFileFor accepted any identity, so the model is refused
    // here; a missing or damaged file has already reported its own error.
    if (identity.empty()) {
        error = ModelPath(directory) + ": no dictionary is loaded to check the model against";
        return nullptr;
    }
    return std::make_shared<const DisambiguationModel>(model.weights, model.scale);
}

}  // namespace lexova
