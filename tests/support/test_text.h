// Test text: the tests write Russian in UTF-8, the engine works in code page
// 1251. One pair of converters for every test.
#pragma once

#include <string>
#include <string_view>

#include "text/text_codec.h"

namespace lexova {

// UTF-8 test text in code page 1251.
inline std::string Cp(std::string_view utf8) { return Utf8ToCp1251(utf8); }
// Code page 1251 text in UTF-8, for comparisons and failure messages.
inline std::string Utf(std::string_view cp1251) { return Cp1251ToUtf8(cp1251); }

}  // namespace lexova
