// A small JSON writer and reader for the JSON Lines format: strings are
// written as valid UTF-8 whatever the bytes given, and the reader takes one
// value (an object per line) with a bound on its nesting.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexova {

// Appends `text` as a JSON string (quotes included). Bytes that are not
// valid UTF-8 are written as U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

struct JsonMember;

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    std::string text;  // a string's value (UTF-8), or a number as written
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // an object's members, in the order written

    // The member named `key` of an object, or null.
    const JsonValue* Find(std::string_view key) const;
};

// One member of an object: its key and value.
struct JsonMember {
    std::string key;
    JsonValue value;
};

// Parses `text` as exactly one JSON value (white space around it allowed).
// On failure returns false with `error` saying what and at which byte.
bool ParseJson(std::string_view text, JsonValue& value, std::string& error);

}  // namespace lexova
