// CRC-32C (Castagnoli polynomial), the checksum that proves each dictionary
// file against its manifest. Fast: the processor's CRC instruction where it
// has one, eight table look-ups per eight bytes elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lexova {

// The CRC-32C of `size` bytes at `data`, continuing `crc` (the result of an
// earlier call over the bytes before them; 0 to start). Crc32c(b, Crc32c(a))
// is the checksum of a followed by b. Crc32c("123456789") is 0xE3069283.
std::uint32_t Crc32c(const void* data, std::size_t size, std::uint32_t crc = 0);

// The same without the processor's instruction (what Crc32c uses where the
// processor has none); the two always agree.
std::uint32_t Crc32cPortable(const void* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace lexova
