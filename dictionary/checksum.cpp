/*
 * Computes CRC-32C over bytes, continuing an earlier result. Crc32c uses the SSE 4.2 crc32
 * instruction when built for x86-64 with GCC or Clang and the processor reports support at run
 * time. Otherwise it uses slice-by-8 tables built at compile time. Both paths work on the inverted
 * register, and the public functions invert it on entry and exit, so a call's result can be passed
 * back in to continue over the following bytes.
 */
#include "dictionary/checksum.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <nmmintrin.h>
#define LEXOVA_CRC32C_SSE42 1
#endif

namespace lexova {

namespace {

// The reflected Castagnoli polynomial.
constexpr std::uint32_t kPolynomial = 0x82F63B78u;

// Tables of slice-by-8: tables[k][b] is the CRC of byte b followed by k zero bytes.
constexpr std::array<std::array<std::uint32_t, 256>, 8> kTables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t crc = b;
        // Shifts one bit at a time, reflected: the low bit decides whether the polynomial is
        // folded in.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1u) ? kPolynomial : 0u);
        t[0][b] = crc;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t b = 0; b < 256; ++b)
            t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFFu];
    return t;
}();

// Little-endian 32-bit word at `p`, whatever the machine's order.
inline std::uint32_t Load32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The inverted running CRC over `size` bytes.
std::uint32_t SliceBy8(const unsigned char* p, std::size_t size, std::uint32_t crc) {
    for (; size >= 8; p += 8, size -= 8) {
        // The register is reflected, so it lines up with the first four bytes in little-endian
        // order.
        const std::uint32_t low = Load32(p) ^ crc;
        const std::uint32_t high = Load32(p + 4);
        crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^
              kTables[5][(low >> 16) & 0xFF] ^ kTables[4][low >> 24] ^ kTables[3][high & 0xFF] ^
              kTables[2][(high >> 8) & 0xFF] ^ kTables[1][(high >> 16) & 0xFF] ^
              kTables[0][high >> 24];
    }
    // Fewer than eight bytes are left here, handled one table look-up each.
    for (; size > 0; ++p, --size) crc = (crc >> 8) ^ kTables[0][(crc ^ *p) & 0xFF];
    return crc;
}

#if defined(LEXOVA_CRC32C_SSE42)
// The same with the SSE 4.2 instruction, eight bytes at a time.
__attribute__((target("sse4.2"))) std::uint32_t Instruction(const unsigned char* p,
                                                            std::size_t size, std::uint32_t crc) {
    std::uint64_t wide = crc;
    for (; size >= 8; p += 8, size -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        wide = _mm_crc32_u64(wide, word);
    }
    // The instruction keeps the result in the low 32 bits, so the narrowing loses nothing.
    auto narrow = static_cast<std::uint32_t>(wide);
    for (; size > 0; ++p, --size) narrow = _mm_crc32_u8(narrow, *p);
    return narrow;
}

bool HasInstruction() {
    // A function-local static, so the processor is queried once and the first use is initialised
    // without a data race.
    static const bool has = __builtin_cpu_supports("sse4.2");
    return has;
}
#endif

}  // namespace

std::uint32_t Crc32cPortable(const void* data, std::size_t size, std::uint32_t crc) {
    // Inverting in and out is what lets a returned CRC be passed back as `crc` to continue.
    return ~SliceBy8(static_cast<const unsigned char*>(data), size, ~crc);
}

std::uint32_t Crc32c(const void* data, std::size_t size, std::uint32_t crc) {
#if defined(LEXOVA_CRC32C_SSE42)
    if (HasInstruction()) return ~Instruction(static_cast<const unsigned char*>(data), size, ~crc);
#endif
    return Crc32cPortable(data, size, crc);
}

}  // namespace lexova
