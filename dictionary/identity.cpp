/*
 * Computes a dictionary's identity from the contents of its six files. Each file is read whole
 * with ReadAll and hashed by Digest, eight bytes at a time. The result is chained into a running
 * value through Mix, in a fixed file order. DigestOf applies the same Digest to any bytes, and Hex
 * prints a 64-bit value as sixteen lowercase digits.
 */
#include "dictionary/identity.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "dictionary/dictionary.h"

namespace lexova {

namespace {

// Two rounds of xor-shift and multiply spread every input bit over all 64 output bits, so nearby
// inputs give unrelated results.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

// Eight bytes at a time, little-endian, then the rest and the length.
std::uint64_t Digest(std::string_view bytes, std::uint64_t h) {
    const std::size_t words = bytes.size() / 8;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word = 0;
        for (std::size_t b = 0; b < 8; ++b)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i * 8 + b])) << (8 * b);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    // The last bytes that do not fill a whole word (0 to 7 of them) are folded in one at a time
    // with a different multiplier.
    for (std::size_t i = words * 8; i < bytes.size(); ++i)
        h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001B3ull;
    // The length goes in last, so inputs of different lengths differ even when their last word and
    // tail happen to hash alike.
    return Mix(h ^ bytes.size());
}

std::string Hex(std::uint64_t value) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 15];
        value >>= 4;
    }
    return text;
}

}  // namespace

std::string ReadAll(std::istream& file) {
    std::string bytes;
    // Room for the whole rest at once when the stream knows its size.
    const std::istream::pos_type start = file.tellg();
    // tellg gives -1 when the stream has no position, and then no room is reserved. The seek back
    // to `start` restores the read point after measuring.
    if (start != std::istream::pos_type(-1) && file.seekg(0, std::ios::end)) {
        const std::istream::pos_type end = file.tellg();
        if (end > start) bytes.reserve(static_cast<std::size_t>(end - start));
        file.seekg(start);
    }
    // A failed seek sets failbit, which would stop the read loop at once. Only failbit is cleared,
    // so badbit still reaches the caller.
    file.clear(file.rdstate() & ~std::ios::failbit);
    char block[1 << 16];
    // The last, short read sets failbit but still has gcount() > 0, so its bytes are kept. The
    // loop ends when a read returns nothing.
    while (file.read(block, sizeof block) || file.gcount() > 0)
        bytes.append(block, static_cast<std::size_t>(file.gcount()));
    return bytes;
}

std::string DigestOf(std::string_view bytes, std::uint64_t seed) {
    return Hex(Digest(bytes, 0xCBF29CE484222325ull ^ seed));
}

bool DictionaryIdentity(const std::string& directory, std::string& identity, std::string& error) {
    const std::filesystem::path base = directory.empty() ? std::filesystem::path(".") : std::filesystem::path(directory);
    // This fixed starting value and the order of the six names below are part of the identity.
    // Changing either gives every dictionary a different identity.
    std::uint64_t h = 0x4C65786F76614469ull;
    for (const char* name : {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile, kDeltaDataFile,
                             kStemIndexFile, kStemDataFile}) {
        const std::filesystem::path path = base / name;
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            error = path.string() + ": cannot be read";
            return false;
        }
        std::string bytes = ReadAll(file);
        if (file.bad()) {
            error = path.string() + ": read error";
            return false;
        }
        // Each file's digest is seeded with the running value, so the same bytes contribute
        // differently in a different position.
        h = Mix(h ^ Digest(bytes, h));
    }
    identity = "lexova-hash64:" + Hex(h);
    return true;
}

}  // namespace lexova
