// Tokens of a line of UTF-8 text cut as the corpus run cuts them (runs of
// Russian letters, digits and hyphens; any other character alone; blanks
// between), with their byte offsets, for tests of what works on tokens.
#pragma once

#include <string_view>
#include <vector>

#include "formats/token.h"

namespace lexova::testing {

// `base` is added to every offset.
std::vector<Token> TokensOf(std::string_view utf8Line, std::uint64_t base = 0);

}  // namespace lexova::testing
