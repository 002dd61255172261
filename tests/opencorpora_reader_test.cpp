// The OpenCorpora reader, the splitting of joined lexemes and the lexeme
// printout: on small hand-made sources (always), and on the real source
// when it has been fetched (`cmake --build BUILD --target opencorpora`).

#include "importer/lexeme_show.h"
#include "importer/lexeme_split.h"
#include "importer/opencorpora_reader.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lexova::importer {
namespace {

namespace fs = std::filesystem;

// ---- Text helpers: the tests write Russian in UTF-8; the source is 1251.

// ---- A DAWG image built from keys, in the layout the reader walks: a plain
// trie placed in a double array (the reader cannot tell it from a minimised
// one), with its guide.

std::string BuildDawg(std::vector<std::string> keys) {
    // Sorting and removing duplicates puts each key into the trie once, so a repeated key yields
    // the same image as a single one.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // One trie node: its children keyed by byte label (std::map keeps them in ascending order,
    // which fixes the order of placement and of the guide's sibling chain), and whether a key ends
    // here.
    struct Node {
        std::map<unsigned char, int> children;
        bool terminal = false;
    };
    // Node 0 is the root. Each key walks down from it and adds a node for every byte not yet
    // present, so keys sharing a start share nodes.
    std::vector<Node> nodes(1);
    for (const std::string& key : keys) {
        int n = 0;
        for (char c : key) {
            const auto label = static_cast<unsigned char>(c);
            auto it = nodes[n].children.find(label);
            if (it == nodes[n].children.end()) {
                nodes.push_back({});
                it = nodes[n].children.emplace(label, static_cast<int>(nodes.size() - 1)).first;
            }
            n = it->second;
        }
        nodes[n].terminal = true;
    }
    // Unit layout as built here: bits 0-7 hold the label, bit 8 marks a node with a value unit
    // beneath it, bits 10 and up hold the offset, and bit 31 marks a value unit. The root unit
    // carries bit 8 only when the empty key is among the keys.
    std::vector<std::uint32_t> units(1, nodes[0].terminal ? (1u << 8) : 0u);
    // Slot 0 belongs to the root. The offset search never places a child there, since index 0
    // would alias the root.
    std::vector<bool> used(1, true);
    // One guide entry per unit: the label of its first child and the label of its next sibling.
    // Zero stands for none.
    std::vector<std::pair<unsigned char, unsigned char>> guide(1);
    // The unit index given to each trie node. A child's entry is written when its parent is
    // placed, before the child leaves the queue.
    std::vector<std::uint32_t> at(nodes.size(), 0);
    // Grows the three per-unit arrays together so they always have the same length. New slots
    // start free and zero.
    const auto reserve = [&](std::size_t size) {
        if (units.size() < size) {
            units.resize(size, 0);
            used.resize(size, false);
            guide.resize(size);
        }
    };
    // Breadth-first placement: a node is taken from the queue only after its parent has put it at
    // a unit, so `at[n]` is always set when it is read.
    std::deque<int> queue{0};
    while (!queue.empty()) {
        const int n = queue.front();
        queue.pop_front();
        const std::uint32_t p = at[n];
        std::vector<unsigned> labels;
        // A node where a key ends also needs a free slot for label 0, its value unit, so the
        // offset must fit that label as well as every child label.
        if (nodes[n].terminal) labels.push_back(0);
        for (const auto& [label, child] : nodes[n].children) labels.push_back(label);
        // Only the root of an empty key set reaches here with no labels. Every other node either
        // has children or ends a key, so it gets an offset.
        if (labels.empty()) continue;
        // Takes the smallest offset from 1 up whose slots `p ^ offset ^ label` are all free and
        // not 0. Slots past the arrays' end count as free and are grown later. Example: the root
        // (p = 0) with the single label 'a' (0x61) takes offset 1 at index 0x60.
        std::uint32_t offset = 1;
        for (;; ++offset) {
            bool free = true;
            for (unsigned label : labels) {
                const std::uint32_t index = p ^ offset ^ label;
                if (index == 0 || (index < used.size() && used[index])) free = false;
            }
            if (free) break;
        }
        // The offset is ORed above the label and flag bits already in the parent's unit.
        units[p] |= offset << 10;
        unsigned char previous = 0;
        for (const auto& [label, child] : nodes[n].children) {
            const std::uint32_t index = p ^ offset ^ label;
            reserve(index + 1);
            used[index] = true;
            // The child's unit holds its label, plus bit 8 when a key ends at the child and it
            // will get a value unit.
            units[index] = label | (nodes[child].terminal ? (1u << 8) : 0u);
            at[child] = index;
            // The first child is linked from the parent's guide entry, and each later child from
            // the previous sibling's entry. Because labels ascend, the sibling chain ascends too,
            // which is what the walk relies on. `previous == 0` means no child has been placed
            // yet.
            if (previous == 0) guide[p].first = label;
            else guide[at[nodes[n].children.at(previous)]].second = label;
            previous = label;
            queue.push_back(child);
        }
        // The value unit sits at `p ^ offset`, the slot for label 0, with only bit 31 set, so it
        // carries the value 0.
        if (nodes[n].terminal) {
            const std::uint32_t index = p ^ offset;
            reserve(index + 1);
            used[index] = true;
            units[index] = 1u << 31;  // the value unit
        }
    }
    // Image: a little-endian 32-bit unit count, the units, a 32-bit guide count, then two bytes
    // (child, sibling) per guide entry. The guide therefore starts at byte 4 + 4·units + 4.
    std::string image;
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) image.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put32(static_cast<std::uint32_t>(units.size()));
    for (std::uint32_t u : units) put32(u);
    put32(static_cast<std::uint32_t>(guide.size()));
    for (const auto& [child, sibling] : guide) {
        image.push_back(static_cast<char>(child));
        image.push_back(static_cast<char>(sibling));
    }
    return image;
}

// A key of words.dawg for a word (1251), its paradigm and form.
std::string WordKeyOf(std::string_view word, unsigned paradigm, unsigned form) {
    // Key layout: the word, the separator byte 0x01, then the paradigm and the form as two bytes
    // each. The first byte holds the value's bits 7 and up, the second its low 7 bits, each
    // shifted left with the low bit set, so every such byte is odd and never zero. Example: 128
    // gives 0x03, 0x01. Values above 16383 do not fit the two bytes.
    std::string key(word);
    key.push_back('\x01');
    for (unsigned value : {paradigm, form}) {
        key.push_back(static_cast<char>(((value >> 7) << 1) | 1));
        key.push_back(static_cast<char>(((value & 0x7F) << 1) | 1));
    }
    return key;
}

std::vector<std::string> WalkAll(const std::string& image, bool* ok = nullptr,
                                 std::string* error = nullptr) {
    // Collects the keys in visit order and always continues. `ok` and `error` receive the walk's
    // result and message only when the caller asks for them.
    std::vector<std::string> seen;
    std::string message;
    const bool result = ForEachDawgKey(
        image, "words.dawg",
        [&](std::string_view key) {
            seen.emplace_back(key);
            return true;
        },
        message);
    if (ok) *ok = result;
    if (error) *error = message;
    return seen;
}

// ---- A small hand-made source.
//
// Paradigm 0: masculine noun, two forms ("", "а"); paradigm 1: feminine
// noun ("а", "у"); paradigm 2: an adverb with the prefix "по".

struct SmallSource {
    // Suffix ids 0, 1 and 2 are "", "а" and "у". Ids 0 and 1 are shared by paradigms 0 and 1.
    std::vector<std::string> suffixes{"", Cp("а"), Cp("у")};
    std::vector<std::string> tags{"NOUN,inan,masc sing,nomn", "NOUN,inan,masc sing,gent",
                                  "NOUN,inan,femn sing,nomn", "NOUN,inan,femn sing,accs",
                                  "ADVB"};
    // (suffix ids, tag ids, prefix ids) per paradigm
    std::vector<std::vector<std::uint16_t>> paradigms{{0, 1, 0, 1, 0, 0}, {1, 2, 2, 3, 0, 0},
                                                      {0, 4, 1}};
    // Nine keys: two forms each for стол, дом and ёж in paradigm 0, two for вода in paradigm 1,
    // and one for поровну in paradigm 2. Each key names the form's index within its paradigm.
    std::vector<std::string> keys{
        WordKeyOf(Cp("стол"), 0, 0), WordKeyOf(Cp("стола"), 0, 1),
        WordKeyOf(Cp("дом"), 0, 0),  WordKeyOf(Cp("дома"), 0, 1),
        WordKeyOf(Cp("ёж"), 0, 0),   WordKeyOf(Cp("ёжа"), 0, 1),
        WordKeyOf(Cp("вода"), 1, 0), WordKeyOf(Cp("воду"), 1, 1),
        WordKeyOf(Cp("поровну"), 2, 0)};

    // Writes each item converted to UTF-8 between quotes with no escaping, so items must contain
    // no quote, backslash or control character.
    static std::string JsonArray(const std::vector<std::string>& items) {
        std::string text = "[\n";
        for (std::size_t i = 0; i < items.size(); ++i) {
            text += "  \"" + Utf(items[i]) + "\"";
            text += i + 1 < items.size() ? ",\n" : "\n";
        }
        return text + "]";
    }
    // Layout: a little-endian 16-bit paradigm count, then per paradigm its 16-bit value count
    // (three columns, so 3 × forms) and the values. For this source that is 2 + (2+12) + (2+12) +
    // (2+6) = 38 bytes, with paradigm 0's first suffix id at byte 4 and its first tag id at byte
    // 8.
    std::string ParadigmBytes() const {
        std::string bytes;
        const auto put16 = [&](std::size_t v) {
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
        };
        put16(paradigms.size());
        for (const auto& p : paradigms) {
            put16(p.size());
            for (std::uint16_t v : p) put16(v);
        }
        return bytes;
    }
    // The source's tables, decoded, without lexemes.
    OpenCorporaSource Tables() const {
        // Builds in memory what the reader would decode from the written files, with the lexemes
        // left empty, so tests of later steps can skip the file parsers.
        OpenCorporaSource source;
        source.suffixes = suffixes;
        source.tags = tags;
        source.prefixes = OpenCorporaPrefixes();
        for (const auto& p : paradigms) {
            // Each paradigm's values begin where the previous ones ended, and a closing entry
            // equal to the total size is added after the loop. Paradigm i then spans [start[i],
            // start[i+1]); here that is {0, 6, 12, 15}.
            source.paradigmStart.push_back(static_cast<std::uint32_t>(source.paradigmData.size()));
            source.paradigmData.insert(source.paradigmData.end(), p.begin(), p.end());
        }
        source.paradigmStart.push_back(static_cast<std::uint32_t>(source.paradigmData.size()));
        return source;
    }
    // Writes the four files under the names the reader looks for. Only words.dawg is built from
    // `keys`; the others come from the tables above.
    void Write(const fs::path& dir) const {
        testing::WriteFileBytes(dir / "suffixes.json", JsonArray(suffixes));
        testing::WriteFileBytes(dir / "gramtab-opencorpora-int.json", JsonArray(tags));
        testing::WriteFileBytes(dir / "paradigms.array", ParadigmBytes());
        testing::WriteFileBytes(dir / "words.dawg", BuildDawg(keys));
    }
};

// Lemmas in UTF-8, in the order of `source.lexemes`.
std::vector<std::string> LemmasOf(const OpenCorporaSource& source) {
    std::vector<std::string> lemmas;
    for (const Lexeme& lexeme : source.lexemes) lemmas.push_back(Utf(LemmaOf(source, lexeme)));
    return lemmas;
}

// ---- JSON string arrays

TEST(JsonStringArray, DecodesStringsIntoCodePage1251) {
    const struct {
        std::string text;
        std::vector<std::string> expected;
    } cases[] = {
        {"[]", {}},
        {" \n[ ]\n", {}},
        {"[\"\"]", {""}},
        {"[\n  \"\",\n  \"-в\",\n  \"ёж\"\n]\n", {"", Cp("-в"), Cp("ёж")}},
        {"[\"NOUN,anim,masc sing,nomn\"]", {"NOUN,anim,masc sing,nomn"}},
        {R"(["\"\\\/\n\t"])", {"\"\\/\n\t"}},
        {R"(["\u0430\u0401\u0451A"])", {Cp("аЁёA")}},
        {"\xEF\xBB\xBF[\"a\"]", {"a"}},  // a byte-order mark
    };
    // Each case starts with a stale entry in `out`, so a case passes only if parsing replaces the
    // output rather than appending to it.
    for (const auto& c : cases) {
        std::vector<std::string> out{"left over"};
        std::string error;
        EXPECT_TRUE(ParseJsonStringArray(c.text, "x.json", out, error)) << c.text << ": " << error;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(JsonStringArray, RejectsDamagedTextNamingTheFile) {
    const struct {
        std::string text;
        std::string what;
    } cases[] = {
        {"", "expected \"[\""},
        {"{\"a\": 1}", "expected \"[\""},
        {"[", "expected a string"},
        {"[\"a\"", "expected \",\" or \"]\""},
        {"[\"a\",]", "expected a string"},
        {"[\"a\" \"b\"]", "expected \",\" or \"]\""},
        {"[1]", "expected a string"},
        {"[\"a\"] x", "unexpected text after the array"},
        {"[\"a", "unterminated string"},
        {"[\"a\\", "unterminated string"},
        {R"(["\x"])", "bad escape"},
        {R"(["\u04"])", "bad \\u escape"},
        {R"(["\u2603"])", "U+2603 has no code-page-1251 form"},
        {"[\"\xE2\x82\xAC\"]", "U+20AC has no code-page-1251 form"},  // the euro sign
        {"[\"\xD0\"]", "bad UTF-8"},
        {"[\"\xD0", "bad UTF-8"},
        {"[\"\x80\"]", "bad UTF-8"},
        {"[\"a\nb\"]", "control character"},
    };
    // Every failure must start its message with the file name and a colon, name the fault, and
    // leave the output empty.
    for (const auto& c : cases) {
        std::vector<std::string> out;
        std::string error;
        EXPECT_FALSE(ParseJsonStringArray(c.text, "suffixes.json", out, error)) << c.text;
        EXPECT_EQ(error.rfind("suffixes.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(out.empty());
    }
}

// ---- paradigms.array

TEST(Paradigms, ReadsEachParadigmsThreeColumns) {
    // The counts 3 and 5 passed to the parser are the suffix and tag table sizes the range checks
    // use, as the "(3)" and "(5)" in the errors show.
    const SmallSource small;
    std::vector<std::uint16_t> data;
    std::vector<std::uint32_t> start;
    std::string error;
    ASSERT_TRUE(ParseParadigms(small.ParadigmBytes(), "paradigms.array", 3, 5, 3, data, start,
                               error))
        << error;
    // Three paradigms of 6, 6 and 3 values give starts 0, 6, 12 and the closing 15.
    EXPECT_EQ(start, (std::vector<std::uint32_t>{0, 6, 12, 15}));
    OpenCorporaSource source = small.Tables();
    EXPECT_EQ(source.ParadigmCount(), 3u);
    // Paradigm 1 has 6 values, so 2 forms. Its suffix column is {1, 2} and its tag column {2, 3},
    // so form 1 has suffix 2 and tag 3. Paradigm 2's prefix column starts at value 12 + 2 and
    // holds 1.
    EXPECT_EQ(source.ParadigmSize(1), 2u);
    EXPECT_EQ(source.SuffixId(1, 1), 2);
    EXPECT_EQ(source.TagId(1, 1), 3);
    EXPECT_EQ(source.PrefixId(2, 0), 1);
}

TEST(Paradigms, RejectsDamagedFilesNamingTheFile) {
    // Each variant below damages a copy of the 38-byte file at the offsets its comment names.
    const std::string good = SmallSource().ParadigmBytes();
    std::string outOfRange = good;
    outOfRange[4] = 9;  // the first suffix id of paradigm 0
    std::string badTag = good;
    badTag[8] = 7;  // the first tag id of paradigm 0
    std::string badLength = good;
    badLength[2] = 5;  // paradigm 0 claims 5 values
    const struct {
        std::string bytes;
        std::string what;
    } cases[] = {
        {"", "too short for the paradigm count"},
        {good.substr(0, 1), "too short for the paradigm count"},
        {good.substr(0, 3), "paradigm 0 is cut off"},
        {good.substr(0, 10), "paradigm 0 is cut off"},
        {good.substr(0, good.size() - 1), "paradigm 2 is cut off"},
        {good + "xy", "2 bytes after the last paradigm"},
        {outOfRange, "paradigm 0 has suffix id 9 out of range (3)"},
        {badTag, "paradigm 0 has tag id 7 out of range (5)"},
        {badLength, "paradigm 0 has length 5"},
        {std::string("\x01\x00\x00\x00", 4), "paradigm 0 has length 0"},
    };
    // A failed parse must leave both output vectors empty and name the file before the fault.
    for (const auto& c : cases) {
        std::vector<std::uint16_t> data;
        std::vector<std::uint32_t> start;
        std::string error;
        // Byte 10 falls inside paradigm 0's values, which run to byte 16. Dropping the last byte
        // cuts paradigm 2. The last case declares one paradigm of length 0.
        EXPECT_FALSE(ParseParadigms(c.bytes, "paradigms.array", 3, 5, 3, data, start, error));
        EXPECT_NE(error.find("paradigms.array: " + c.what), std::string::npos) << error;
        EXPECT_TRUE(data.empty() && start.empty());
    }
}

// ---- The DAWG walk

TEST(DawgWalk, VisitsEveryKeyInByteOrder) {
    const std::vector<std::vector<std::string>> cases = {
        {"a"},
        {"a", "b", "c"},
        {"ab", "abc", "abd", "b"},         // a key that is a prefix of others
        {"abcdef", "abcdeg", "abz", "x"},  // backtracking over several levels
        {"", "a"},                         // the empty key
        {"\x01", "\xFF\xFE", std::string("\xE0\x01\x81\x83", 4)},
        {},
    };
    // The expected order is std::string's ordering, which compares bytes as unsigned char, so 0xE0
    // and 0xFF keys come after ASCII ones.
    for (const auto& keys : cases) {
        bool ok = false;
        std::string error;
        const std::vector<std::string> seen = WalkAll(BuildDawg(keys), &ok, &error);
        EXPECT_TRUE(ok) << error;
        std::vector<std::string> expected = keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
    }
}

// The visitor writes the shared error string and returns false on its second call. The walk must
// then stop and return false without overwriting that message.
TEST(DawgWalk, StopsWhenTheVisitorSaysSo) {
    std::string error;
    int visits = 0;
    EXPECT_FALSE(ForEachDawgKey(
        BuildDawg({"a", "b", "c"}), "words.dawg",
        [&](std::string_view) {
            error = "enough";
            return ++visits < 2;
        },
        error));
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(error, "enough");
}

TEST(DawgWalk, RejectsFilesWhoseCountsDoNotFit) {
    // A valid image to cut or extend. Appending a byte or dropping the last one leaves the unit
    // count readable but the guide count no longer matching the size.
    const std::string image = BuildDawg({"ab", "b"});
    const struct {
        std::string bytes;
        std::string what;
    } cases[] = {
        {"", "too short for the unit count"},
        {image.substr(0, 3), "too short for the unit count"},
        {image.substr(0, 4), "the unit count"},
        {std::string(4, '\0') + std::string(4, '\0'), "the unit count 0"},
        {image.substr(0, image.size() - 1), "the guide count"},
        {image + "z", "the guide count"},
        {std::string("\xFF\xFF\xFF\xFF", 4) + image.substr(4),
         "the unit count 4294967295 does not fit the file size"},
    };
    // A rejected image must yield no keys at all, not the keys visited before the fault was found.
    for (const auto& c : cases) {
        bool ok = true;
        std::string error;
        const auto seen = WalkAll(c.bytes, &ok, &error);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(seen.empty());
        EXPECT_NE(error.find("words.dawg: " + c.what), std::string::npos) << error;
    }
}

// Every cut and every damaged byte of a small image either fails with a
// message or yields keys; none reads outside the image (the sanitizer build
// checks) or loops.
TEST(DawgWalk, SurvivesEveryTruncationAndDamagedByte) {
    // Every strict prefix must fail, since the full image is never reached by the cut loop. Each
    // damaged byte may either fail or succeed, but a failure must name the file and no key may
    // grow past 255 bytes.
    const std::string image = BuildDawg({"ab", "abc", "abd", "b", "bca", "\xE0\xE1"});
    for (std::size_t cut = 0; cut < image.size(); ++cut) {
        bool ok = true;
        WalkAll(image.substr(0, cut), &ok);
        EXPECT_FALSE(ok) << "cut at " << cut;
    }
    for (std::size_t pos = 0; pos < image.size(); ++pos) {
        for (unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::string damaged = image;
            damaged[pos] = static_cast<char>(value);
            bool ok = false;
            std::string error;
            const auto seen = WalkAll(damaged, &ok, &error);
            if (!ok) {
                EXPECT_EQ(error.rfind("words.dawg: ", 0), 0u) << error;
            }
            for (const std::string& key : seen) EXPECT_LE(key.size(), 255u);
        }
    }
}

// A guide whose sibling labels go backwards would send a naive walk round in
// circles.
TEST(DawgWalk, RejectsSiblingLabelsOutOfOrder) {
    // For keys "a" and "b" the root takes offset 1, so the children sit at 0x60 and 0x63, their
    // value units at 0x61 and 0x62, and the unit count (100) fits in the first byte read below.
    std::string image = BuildDawg({"a", "b"});
    const auto unitCount = static_cast<unsigned char>(image[0]);
    // The guide follows the 4-byte unit count, the units, and the 4-byte guide count.
    const std::size_t guideStart = 4 + 4 * std::size_t{unitCount} + 4;
    // The node reached by "b" gets the sibling "a", which comes before it.
    bool patched = false;
    for (std::size_t j = 0; j < unitCount; ++j) {
        std::uint32_t unit = 0;
        // Reassembles the little-endian unit. The mask keeps the label and bit 31, so only the
        // child unit with label 'b' matches and the value units (bit 31 set) do not.
        for (int i = 3; i >= 0; --i) unit = (unit << 8) | static_cast<unsigned char>(image[4 + 4 * j + i]);
        if ((unit & 0x800000FFu) == 'b') {
            image[guideStart + 2 * j + 1] = 'a';
            patched = true;
        }
    }
    ASSERT_TRUE(patched);
    bool ok = true;
    std::string error;
    // The walk gives out "a" and "b" before it meets the backward sibling, then fails instead of
    // going round again.
    const auto seen = WalkAll(image, &ok, &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(error.find("sibling labels out of order"), std::string::npos) << error;
}

// ---- Keys of words.dawg

TEST(WordKeys, SplitIntoWordParadigmAndForm) {
    const struct {
        std::string key;
        bool ok;
        std::string word;
        unsigned paradigm, form;
    } cases[] = {
        {WordKeyOf(Cp("стол"), 0, 0), true, Cp("стол"), 0, 0},
        {WordKeyOf(Cp("ёж"), 127, 128), true, Cp("ёж"), 127, 128},
        {WordKeyOf("", 3255, 16383), true, "", 3255, 16383},
        // the bytes as stored: value = ((b0 >> 1) << 7) | (b1 >> 1)
        {std::string("x\x01\x03\x05\x01\x01", 6), true, "x", (1u << 7) | 2u, 0},
        {std::string("x\x01\x02\x05\x01\x01", 6), false, "", 0, 0},  // a low bit of 0
        {std::string("x\x01\x03\x05\x01", 5), false, "", 0, 0},      // too short
        {std::string("x\x02\x03\x05\x01\x01", 6), false, "", 0, 0},  // no separator
        {"", false, "", 0, 0},
    };
    // Fields are checked only for keys that should decode, since a failed decode leaves them
    // unspecified here.
    for (const auto& c : cases) {
        WordKey key;
        EXPECT_EQ(DecodeWordKey(c.key, key), c.ok) << Utf(c.key);
        if (!c.ok) continue;
        EXPECT_EQ(key.word, c.word);
        EXPECT_EQ(key.paradigm, c.paradigm);
        EXPECT_EQ(key.form, c.form);
    }
}

// ---- Lexemes from words

TEST(RebuildLexemes, GroupsFormsByParadigmAndStemInLemmaOrder) {
    // Keys are grouped into lexemes by paradigm and stem. The stem is the form with its paradigm
    // prefix and suffix removed, so поровну (prefix "по", suffix "") has the stem "ровну".
    const SmallSource small;
    OpenCorporaSource source = small.Tables();
    std::string error;
    ASSERT_TRUE(RebuildLexemes(BuildDawg(small.keys), "words.dawg", source, error)) << error;
    // `keyCount` counts the words.dawg keys read, one per form.
    EXPECT_EQ(source.keyCount, 9u);
    // Lexemes come in the byte order of their lemmas in code page 1251,
    // where ё (0xB8) sorts before а..я (0xE0..0xFF).
    EXPECT_EQ(LemmasOf(source),
              (std::vector<std::string>{"ёж", "вода", "дом", "поровну", "стол"}));
    const struct {
        std::size_t index;
        unsigned paradigm;
        std::string stem;
        std::vector<std::string> forms;
    } expected[] = {
        {0, 0, "ёж", {"ёж", "ёжа"}},
        {1, 1, "вод", {"вода", "воду"}},
        {2, 0, "дом", {"дом", "дома"}},
        {3, 2, "ровну", {"поровну"}},
        {4, 0, "стол", {"стол", "стола"}},
    };
    for (const auto& e : expected) {
        const Lexeme& lexeme = source.lexemes[e.index];
        EXPECT_EQ(lexeme.paradigm, e.paradigm);
        EXPECT_EQ(Utf(lexeme.stem), e.stem);
        std::vector<std::string> forms;
        for (const LexemeForm& form : FormsOf(source, lexeme)) forms.push_back(Utf(form.text));
        EXPECT_EQ(forms, e.forms);
    }
    // A tag splits at its blank into the lexeme part and the form part. A tag without a blank,
    // such as "ADVB", has an empty form part.
    const std::vector<LexemeForm> voda = FormsOf(source, source.lexemes[1]);
    EXPECT_EQ(voda[1].lexemeTag, "NOUN,inan,femn");
    EXPECT_EQ(voda[1].formTag, "sing,accs");
    const std::vector<LexemeForm> adverb = FormsOf(source, source.lexemes[3]);
    EXPECT_EQ(adverb[0].lexemeTag, "ADVB");
    EXPECT_EQ(adverb[0].formTag, "");
}

TEST(RebuildLexemes, RejectsWordsThatDoNotFitTheirParadigms) {
    const SmallSource small;
    // Copies the keys without one. The key must be present, since erasing at `end()` is undefined.
    const auto without = [&](const std::string& key) {
        std::vector<std::string> keys = small.keys;
        keys.erase(std::find(keys.begin(), keys.end(), key));
        return keys;
    };
    const auto with = [&](const std::string& key) {
        std::vector<std::string> keys = small.keys;
        keys.push_back(key);
        return keys;
    };
    const struct {
        std::vector<std::string> keys;
        std::string what;
    } cases[] = {
        {without(WordKeyOf(Cp("воду"), 1, 1)),
         "the lexeme of paradigm 1 with stem \"вод\" has 1 of the 2 forms of its paradigm"},
        {without(WordKeyOf(Cp("вода"), 1, 0)),
         "the lexeme of paradigm 1 with stem \"вод\" has no lemma"},
        {with(WordKeyOf(Cp("домы"), 0, 5)), "(paradigm 0, form 5): no such form in the paradigm"},
        {with(WordKeyOf(Cp("дом"), 7, 0)), "(paradigm 7, form 0): no such paradigm"},
        {with(WordKeyOf(Cp("дом"), 1, 1)), "does not have the form's prefix and suffix"},
        {with(WordKeyOf(Cp("ровно"), 2, 0)), "does not have the form's prefix and suffix"},
        {with(WordKeyOf(Cp("п"), 2, 0)), "does not have the form's prefix and suffix"},
        {with(Cp("дом")), "is not a word with its paradigm and form"},
        {{}, "holds no words"},
    };
    // Each case rebuilds from fresh tables. A rejected word file must leave no lexemes behind.
    for (const auto& c : cases) {
        OpenCorporaSource source = small.Tables();
        std::string error;
        EXPECT_FALSE(RebuildLexemes(BuildDawg(c.keys), "words.dawg", source, error));
        EXPECT_EQ(error.rfind("words.dawg: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        EXPECT_TRUE(source.lexemes.empty());
    }
}

// ---- Reading a folder

TEST(ReadOpenCorpora, ReadsAFolderOrItsDictsSubfolder) {
    // The files go into a "dicts" subfolder, and both the folder and the subfolder must read the
    // same way.
    const fs::path dir = testing::ScratchDir("opencorpora-small");
    SmallSource().Write(dir / "dicts");
    for (const fs::path& where : {dir, dir / "dicts"}) {
        OpenCorporaSource source;
        std::string error;
        ASSERT_TRUE(ReadOpenCorpora(where, source, error)) << error;
        EXPECT_EQ(source.lexemes.size(), 5u);
        EXPECT_EQ(source.ParadigmCount(), 3u);
        EXPECT_EQ(source.tags.size(), 5u);
        // Prefix id 1 is the "по" that paradigm 2 uses.
        EXPECT_EQ(Utf(source.prefixes[1]), "по");
    }
}

TEST(ReadOpenCorpora, DamagedOrMissingFilesFailNamingTheFile) {
    const SmallSource small;
    const std::string dawg = BuildDawg(small.keys);
    const std::string paradigms = small.ParadigmBytes();
    const struct {
        std::string file;   // the file to damage
        std::string bytes;  // its new content
        bool remove;        // or: remove it
        std::string what;
    } cases[] = {
        {"suffixes.json", "", true, "suffixes.json: cannot be opened"},
        {"suffixes.json", "[\"a\", ", false, "suffixes.json: expected a string"},
        {"gramtab-opencorpora-int.json", "[\"\xE2\x98\x83\"]", false,
         "gramtab-opencorpora-int.json: character U+2603"},
        {"paradigms.array", "", true, "paradigms.array: cannot be opened"},
        {"paradigms.array", paradigms.substr(0, paradigms.size() / 2), false,
         "paradigms.array: paradigm 1 is cut off"},
        {"words.dawg", "", true, "words.dawg: cannot be opened"},
        {"words.dawg", dawg.substr(0, dawg.size() / 2), false, "words.dawg: the unit count"},
        {"words.dawg", "", false, "words.dawg: too short for the unit count"},
    };
    // Each case writes a full good source, then removes or overwrites one file.
    for (const auto& c : cases) {
        const fs::path dir = testing::ScratchDir("opencorpora-damaged");
        small.Write(dir);
        if (c.remove) fs::remove(dir / c.file);
        else testing::WriteFileBytes(dir / c.file, c.bytes);
        OpenCorporaSource source;
        // Preset so that a failed read is seen to reset `keyCount` as well as leave tables and
        // lexemes empty.
        source.keyCount = 99;
        std::string error;
        EXPECT_FALSE(ReadOpenCorpora(dir, source, error)) << c.file;
        // Half of the 38 paradigm bytes ends inside paradigm 1, which needs bytes 16 to 30.
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        EXPECT_TRUE(source.lexemes.empty() && source.tags.empty() && source.keyCount == 0);
    }
}

// ---- Splitting joined lexemes, on hand-made lexemes

// One lexeme built from its forms (stem "" and the whole form as suffix).
struct FormSpec {
    const char* text;
    const char* tag;
};

OpenCorporaSource SourceOf(const std::vector<std::vector<FormSpec>>& lexemes) {
    // Gives each lexeme a paradigm of its own: the suffix column is the whole form text, then the
    // tag column, then a prefix column of zeros. The lexeme's forms are 0..n-1 with an empty stem,
    // so each form's text is its suffix.
    OpenCorporaSource source;
    source.prefixes = OpenCorporaPrefixes();
    std::map<std::string, std::uint16_t> suffixIds, tagIds;
    // Returns the id of a text, adding it to the table on first sight, so equal texts share one
    // suffix or tag id across all lexemes.
    const auto id = [](std::map<std::string, std::uint16_t>& ids, std::vector<std::string>& table,
                       const std::string& text) {
        auto [it, added] = ids.emplace(text, static_cast<std::uint16_t>(table.size()));
        if (added) table.push_back(text);
        return it->second;
    };
    for (const auto& forms : lexemes) {
        Lexeme lexeme;
        // The paradigm index equals the number of paradigms already started, which matches its
        // position in `paradigmStart`.
        lexeme.paradigm = static_cast<std::uint16_t>(source.paradigmStart.size());
        source.paradigmStart.push_back(static_cast<std::uint32_t>(source.paradigmData.size()));
        for (const FormSpec& f : forms) {
            source.paradigmData.push_back(id(suffixIds, source.suffixes, Cp(f.text)));
        }
        for (const FormSpec& f : forms) {
            source.paradigmData.push_back(id(tagIds, source.tags, f.tag));
        }
        for (std::size_t k = 0; k < forms.size(); ++k) {
            source.paradigmData.push_back(0);
            lexeme.forms.push_back(static_cast<std::uint16_t>(k));
        }
        source.lexemes.push_back(std::move(lexeme));
    }
    // The closing start entry lets the last paradigm's size be computed like the others.
    source.paradigmStart.push_back(static_cast<std::uint32_t>(source.paradigmData.size()));
    return source;
}

// Each lexeme as its forms joined by blanks, lemma first.
std::vector<std::string> Printed(const OpenCorporaSource& source) {
    // One line per lexeme in `source.lexemes` order, with forms in the lexeme's own order, so a
    // split's new lexemes show where the splitter put them.
    std::vector<std::string> out;
    for (const Lexeme& lexeme : source.lexemes) {
        std::string line;
        for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
            if (k) line += ' ';
            line += Utf(FormText(source, lexeme, k));
        }
        out.push_back(line);
    }
    return out;
}

TEST(SplitJoinedLexemes, TakesOutTheFormsEachRuleNames) {
    const struct {
        const char* name;
        std::vector<FormSpec> forms;
        std::vector<std::string> expected;
    } cases[] = {
        {"first name with patronymics of both genders and styles",
         {{"иван", "NOUN,anim,masc,Name sing,nomn"},
          {"ивана", "NOUN,anim,masc,Name sing,gent"},
          {"иванович", "NOUN,anim,masc,Patr sing,nomn"},
          {"ивановича", "NOUN,anim,masc,Patr sing,gent"},
          {"ивановна", "NOUN,anim,femn,Patr sing,nomn"},
          {"иваныч", "NOUN,anim,masc,Patr,Infr sing,nomn"},
          {"ивановны", "NOUN,anim,femn,Patr sing,gent"}},
         {"иван ивана", "иванович ивановича", "ивановна ивановны", "иваныч"}},
        {"a patronymic lemma keeps its own gender",
         {{"рашелевич", "NOUN,anim,masc,Patr sing,nomn"},
          {"рашелевича", "NOUN,anim,masc,Patr sing,gent"},
          {"рашелевна", "NOUN,anim,femn,Patr sing,nomn"}},
         {"рашелевич рашелевича", "рашелевна"}},
        {"a spelling variant or error listed first is not the lemma",
         {{"абелий", "NOUN,anim,masc,Name sing,nomn"},
          {"абелиевич", "NOUN,anim,masc,Patr sing,nomn,V-ie"},
          {"абельевич", "NOUN,anim,masc,Patr sing,nomn"},
          {"абелиевича", "NOUN,anim,masc,Patr sing,gent,V-ie"},
          {"михаиловна", "NOUN,anim,femn,Patr sing,nomn,Erro"},
          {"михайловна", "NOUN,anim,femn,Patr sing,nomn"}},
         {"абелий", "абельевич абелиевич абелиевича", "михайловна михаиловна"}},
        {"an informal form variant is no informal patronymic",
         {{"илья", "NOUN,anim,masc,Name sing,nomn"},
          {"ильич", "NOUN,anim,masc,Patr,Infr sing,nomn"},
          {"ильичом", "NOUN,anim,masc,Patr,Infr sing,ablt"},
          {"ильичем", "NOUN,anim,masc,Patr sing,ablt,Infr"}},
         {"илья", "ильич ильичом", "ильичем"}},
        {"cardinal numeral with its ordinal",
         {{"восемнадцать", "NUMR nomn"},
          {"восемнадцати", "NUMR gent"},
          {"восемнадцатый", "ADJF,Anum masc,sing,nomn"},
          {"восемнадцатого", "ADJF,Anum masc,sing,gent"}},
         {"восемнадцать восемнадцати", "восемнадцатый восемнадцатого"}},
        {"noun with its adjective",
         {{"триллион", "NOUN,inan,masc sing,nomn"},
          {"трлн", "NOUN,inan,masc,Fixd,Abbr sing,nomn"},
          {"триллионный", "ADJF masc,sing,nomn"},
          {"триллионная", "ADJF femn,sing,nomn"}},
         {"триллион", "трлн", "триллионный триллионная"}},
        {"один: ordinal, its abbreviation and superlatives apart",
         {{"один", "ADJF,Apro masc,sing,nomn"},
          {"одна", "ADJF,Apro femn,sing,nomn"},
          {"первый", "ADJF,Anum masc,sing,nomn"},
          {"первая", "ADJF,Anum femn,sing,nomn"},
          {"первейший", "ADJF,Supr,Qual masc,sing,nomn"},
          {"первейшая", "ADJF,Supr,Qual femn,sing,nomn"},
          {"наипервейший", "ADJF,Supr,Qual masc,sing,nomn"},
          {"1-й", "ADJF,Abbr,Anum masc,sing,nomn"}},
         {"один одна", "первый первая", "первейший первейшая", "наипервейший", "1-й"}},
        {"superlatives leave, comparatives stay",
         {{"хороший", "ADJF,Qual masc,sing,nomn"},
          {"хорош", "ADJS,Qual masc,sing"},
          {"лучше", "COMP,Qual"},
          {"получше", "COMP,Qual Cmp2"},
          {"наихороший", "ADJF,Supr,Qual masc,sing,nomn"},
          {"наихорошего", "ADJF,Supr,Qual anim,masc,sing,accs"},
          {"лучший", "ADJF,Supr,Qual masc,sing,nomn"},
          {"лучшею", "ADJF,Supr,Qual femn,sing,ablt,V-ey"},
          {"наилучший", "ADJF,Supr,Qual masc,sing,nomn"}},
         {"хороший хорош лучше получше", "наихороший наихорошего", "лучший лучшею",
          "наилучший"}},
        {"a superlative lemma stays whole",
         {{"лучший", "ADJF,Supr,Qual masc,sing,nomn"},
          {"наилучший", "ADJF,Supr,Qual masc,sing,nomn"}},
         {"лучший наилучший"}},
        {"surname: the feminine leaves, the plural stays",
         {{"иванов", "NOUN,anim,masc,Sgtm,Surn sing,nomn"},
          {"иванова", "NOUN,anim,masc,Sgtm,Surn sing,gent"},
          {"иванова", "NOUN,anim,femn,Sgtm,Surn sing,nomn"},
          {"ивановой", "NOUN,anim,femn,Sgtm,Surn sing,gent"},
          {"ивановы", "NOUN,anim,GNdr,Ms-f,Pltm,Surn plur,nomn"}},
         {"иванов иванова ивановы", "иванова ивановой"}},
        {"substantivised adjective of both genders",
         {{"подсудимый", "NOUN,anim,masc,Sgtm sing,nomn"},
          {"подсудимая", "NOUN,anim,femn,Sgtm sing,nomn"},
          {"подсудимые", "NOUN,anim,GNdr,Ms-f,Pltm plur,nomn"}},
         {"подсудимый подсудимые", "подсудимая"}},
        {"a verb keeps its participles and gerunds",
         {{"идти", "INFN,impf,intr"},
          {"шёл", "VERB,impf,intr masc,sing,past,indc"},
          {"идущий", "PRTF,impf,intr,pres,actv masc,sing,nomn"},
          {"идя", "GRND,impf,intr pres"}},
         {"идти шёл идущий идя"}},
        {"suppletion stays, the abbreviation leaves",
         {{"человек", "NOUN,anim,masc sing,nomn"},
          {"люди", "NOUN,anim,masc plur,nomn"},
          {"чел", "NOUN,anim,masc,Fixd,Abbr sing,nomn"}},
         {"человек люди", "чел"}},
        {"abbreviations: unchanging ones apart by text, inflecting ones by tag",
         {{"год", "NOUN,inan,masc sing,nomn"},
          {"года", "NOUN,inan,masc sing,gent"},
          {"гг", "NOUN,inan,masc plur,nomn,Abbr"},
          {"гг", "NOUN,inan,masc plur,gent,Abbr"},
          {"г", "NOUN,inan,masc,Fixd,Abbr sing,nomn"},
          {"г", "NOUN,inan,masc,Fixd,Abbr sing,gent"},
          {"р", "NOUN,inan,masc,Fixd,Abbr sing,nomn"}},
         {"год года", "гг гг", "г г", "р"}},
        {"an inflecting abbreviation keeps its forms together",
         {{"господин", "NOUN,anim,masc sing,nomn"},
          {"г-н", "NOUN,anim,masc,Sgtm,Abbr sing,nomn"},
          {"господина", "NOUN,anim,masc sing,gent"},
          {"г-на", "NOUN,anim,masc,Sgtm,Abbr sing,gent"}},
         {"господин господина", "г-н г-на"}},
        {"an abbreviated lemma: the full forms leave it together",
         {{"мес", "NOUN,inan,masc,Fixd,Abbr sing,nomn"},
          {"мес", "NOUN,inan,masc,Fixd,Abbr sing,gent"},
          {"месяц", "NOUN,inan,masc sing,nomn"},
          {"месяца", "NOUN,inan,masc sing,gent"}},
         {"мес мес", "месяц месяца"}},
        {"a verb keeps its abbreviated imperative",
         {{"смотреть", "INFN,impf,tran"},
          {"смотрю", "VERB,impf,tran sing,1per,pres,indc"},
          {"см", "VERB,impf,tran sing,impr,excl,Abbr"}},
         {"смотреть смотрю см"}},
        {"preposition variants leave one by one",
         {{"о", "PREP"}, {"об", "PREP Vpre"}, {"обо", "PREP Vpre,Infr"}},
         {"о", "об", "обо"}},
        {"an abbreviated adverb leaves, an informal variant stays",
         {{"так", "ADVB,Dmns"}, {"т", "ADVB,Dmns Abbr"}, {"тако", "ADVB,Dmns Infr"}},
         {"так тако", "т"}},
        {"a feminine noun keeps its forms",
         {{"сирота", "NOUN,anim,femn,Ms-f sing,nomn"},
          {"сироты", "NOUN,anim,femn,Ms-f sing,gent"}},
         {"сирота сироты"}},
    };
    // Each case is a single lexeme. `expected` lists the lexemes after splitting, with the one
    // that keeps the lemma first and the split-off ones after it.
    for (const auto& c : cases) {
        OpenCorporaSource source = SourceOf({c.forms});
        SplitJoinedLexemes(source);
        EXPECT_EQ(Printed(source), c.expected) << c.name;
    }
}

TEST(SplitJoinedLexemes, CountsWhatEachRuleDidAndKeepsTheOrder) {
    OpenCorporaSource source = SourceOf({
        {{"стол", "NOUN,inan,masc sing,nomn"}},
        {{"иван", "NOUN,anim,masc,Name sing,nomn"},
         {"иванович", "NOUN,anim,masc,Patr sing,nomn"},
         {"ивановна", "NOUN,anim,femn,Patr sing,nomn"}},
        {{"один", "ADJF,Apro masc,sing,nomn"},
         {"первый", "ADJF,Anum masc,sing,nomn"},
         {"первейший", "ADJF,Supr,Qual masc,sing,nomn"},
         {"наипервейший", "ADJF,Supr,Qual masc,sing,nomn"}},
        {{"пётр", "NOUN,anim,masc,Name sing,nomn"},
         {"петрович", "NOUN,anim,masc,Patr sing,nomn"}},
    });
    // Lexemes split off are placed right after the lexeme they came from, ahead of the following
    // original lexemes.
    const SplitCounts counts = SplitJoinedLexemes(source);
    EXPECT_EQ(Printed(source),
              (std::vector<std::string>{"стол", "иван", "иванович", "ивановна", "один", "первый",
                                        "первейший", "наипервейший", "пётр", "петрович"}));
    const auto count = [&](SplitRule rule) { return counts[static_cast<int>(rule)]; };
    // Two lexemes (иван and пётр) lose patronymics, making three new lexemes. The numeral rule
    // moves первый out of один, and the superlative rule makes two lexemes from one.
    EXPECT_EQ(count(SplitRule::Patronymic).lexemesSplit, 2u);
    EXPECT_EQ(count(SplitRule::Patronymic).lexemesMade, 3u);
    EXPECT_EQ(count(SplitRule::NumeralAdjective).lexemesSplit, 1u);
    EXPECT_EQ(count(SplitRule::NumeralAdjective).lexemesMade, 1u);
    EXPECT_EQ(count(SplitRule::Superlative).lexemesSplit, 1u);
    EXPECT_EQ(count(SplitRule::Superlative).lexemesMade, 2u);
    EXPECT_EQ(count(SplitRule::Feminine).lexemesSplit, 0u);
    EXPECT_EQ(count(SplitRule::Feminine).lexemesMade, 0u);
}

TEST(SplitJoinedLexemes, LeavesDisabledRulesAlone) {
    const std::vector<std::vector<FormSpec>> lexemes = {
        {{"иван", "NOUN,anim,masc,Name sing,nomn"},
         {"ивановна", "NOUN,anim,femn,Patr sing,nomn"}},
        {{"один", "ADJF,Apro masc,sing,nomn"},
         {"первый", "ADJF,Anum masc,sing,nomn"},
         {"первейший", "ADJF,Supr,Qual masc,sing,nomn"}},
        {{"иванов", "NOUN,anim,masc,Sgtm,Surn sing,nomn"},
         {"иванова", "NOUN,anim,femn,Sgtm,Surn sing,nomn"}},
        {{"километр", "NOUN,inan,masc sing,nomn"},
         {"км", "NOUN,inan,masc,Fixd,Abbr sing,nomn"}},
        {{"с", "PREP"}, {"со", "PREP Vpre"}},
    };
    const struct {
        SplitRule off;
        std::vector<std::string> expected;
    } cases[] = {
        {SplitRule::Patronymic,
         {"иван ивановна", "один", "первый", "первейший", "иванов", "иванова", "километр", "км",
          "с", "со"}},
        {SplitRule::NumeralAdjective,
         {"иван", "ивановна", "один первый", "первейший", "иванов", "иванова", "километр", "км",
          "с", "со"}},
        {SplitRule::Superlative,
         {"иван", "ивановна", "один первейший", "первый", "иванов", "иванова", "километр", "км",
          "с", "со"}},
        {SplitRule::Feminine,
         {"иван", "ивановна", "один", "первый", "первейший", "иванов иванова", "километр", "км",
          "с", "со"}},
        {SplitRule::Abbreviation,
         {"иван", "ивановна", "один", "первый", "первейший", "иванов", "иванова", "километр км",
          "с", "со"}},
        {SplitRule::PrepositionVariant,
         {"иван", "ивановна", "один", "первый", "первейший", "иванов", "иванова", "километр", "км",
          "с со"}},
    };
    // With one rule switched off, its forms stay with their lemma and its count of new lexemes
    // stays 0, while every other rule still runs.
    for (const auto& c : cases) {
        OpenCorporaSource source = SourceOf(lexemes);
        SplitOptions options;
        options.enabled[static_cast<int>(c.off)] = false;
        const SplitCounts counts = SplitJoinedLexemes(source, options);
        EXPECT_EQ(Printed(source), c.expected) << SplitRuleName(c.off);
        EXPECT_EQ(counts[static_cast<int>(c.off)].lexemesMade, 0u);
    }
}

// ---- Printing lexemes

TEST(ShowLexemes, PrintsEveryLexemeOfTheLemmaWithItsFormsAndTags) {
    const SmallSource small;
    OpenCorporaSource source = small.Tables();
    std::string error;
    ASSERT_TRUE(RebuildLexemes(BuildDawg(small.keys), "words.dawg", source, error)) << error;
    // A second lexeme with the lemma "стол", in a paradigm of its own.
    source.paradigmData.insert(source.paradigmData.end(), {0, 4, 0});
    source.paradigmStart.push_back(static_cast<std::uint32_t>(source.paradigmData.size()));
    source.lexemes.push_back(Lexeme{3, Cp("стол"), {0}});

    const struct {
        std::string query;
        std::size_t count;
        std::string printed;
    } cases[] = {
        {"дом", 1,
         "дом (paradigm 0, stem \"дом\", 2 forms)\n"
         "  дом\tNOUN,inan,masc sing,nomn\n"
         "  дома\tNOUN,inan,masc sing,gent\n"},
        {"ДоМ", 1, "дом (paradigm 0, stem \"дом\", 2 forms)\n"},
        {"ЕЖ", 1, "ёж (paradigm 0, stem \"ёж\", 2 forms)\n"},
        {"Ёж", 1, "ёж (paradigm 0, stem \"ёж\", 2 forms)\n"},
        {"поровну", 1,
         "поровну (paradigm 2, stem \"ровну\", 1 form)\n"
         "  поровну\tADVB\n"},
        {"стол", 2,
         "стол (paradigm 0, stem \"стол\", 2 forms)\n"
         "  стол\tNOUN,inan,masc sing,nomn\n"
         "  стола\tNOUN,inan,masc sing,gent\n"
         "\n"
         "стол (paradigm 3, stem \"стол\", 1 form)\n"
         "  стол\tADVB\n"},
        {"стола", 0, ""},
        {"", 0, ""},
    };
    // Only the start of the output is compared, so some cases check just the header line. A query
    // that matches no lemma must print nothing. The cases show the lookup ignoring case and
    // treating е as ё, while a non-lemma form such as "стола" finds nothing.
    for (const auto& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(ShowLexemes(source, Cp(c.query), out), c.count) << c.query;
        EXPECT_EQ(Utf(out.str()).substr(0, c.printed.size()), c.printed) << c.query;
        if (c.count == 0) {
            EXPECT_EQ(out.str(), "");
        }
    }
}

// Whether a tag holds a grammeme (in either part).
bool TagHas(std::string_view tag, std::string_view grammeme) {
    // Splits the tag at commas and blanks and compares whole pieces, so "Patr" does not match
    // inside a longer grammeme. Example: "NOUN,anim,masc sing,nomn" with "sing" matches the fourth
    // piece. The `<=` also tests the empty piece after a trailing separator.
    std::size_t start = 0;
    while (start <= tag.size()) {
        std::size_t end = tag.find_first_of(", ", start);
        if (end == std::string_view::npos) end = tag.size();
        if (tag.substr(start, end - start) == grammeme) return true;
        start = end + 1;
    }
    return false;
}

// ---- The real source

fs::path RealSourceDir() {
    // A non-empty environment variable wins over the folder fixed at build time. Without either
    // the path is empty and the real-source tests skip.
    if (const char* env = std::getenv("LEXOVA_OPENCORPORA_DIR"); env && *env) return env;
#ifdef LEXOVA_OPENCORPORA_DIR
    return LEXOVA_OPENCORPORA_DIR;
#else
    return {};
#endif
}

bool HasRealSource() {
    const fs::path dir = RealSourceDir();
    // The error_code overload keeps an unreadable path from throwing, so it counts as not found.
    std::error_code ec;
    return !dir.empty() && (fs::exists(dir / "dicts" / "words.dawg", ec) ||
                            fs::exists(dir / "words.dawg", ec));
}

// The real source, read once per test program and only when a test needs
// it (ctest runs every test in a process of its own).
class RealSource : public ::testing::Test {
protected:
    // Runs before each real-source test and skips it unless words.dawg is found, so those tests
    // pass without the download.
    void SetUp() override {
        if (!HasRealSource()) {
            GTEST_SKIP() << "the OpenCorpora source is not fetched: run `cmake --build BUILD "
                            "--target opencorpora` or set LEXOVA_OPENCORPORA_DIR (looked in \""
                         << RealSourceDir().string() << "\")";
        }
    }

    // The source as read; null when it cannot be read (see ReadError()).
    static const OpenCorporaSource* Raw() {
        // A function-local static, so the source is read only on the first call. A failed read
        // keeps a null pointer and leaves its message in ReadError() for later callers.
        static const std::unique_ptr<OpenCorporaSource> raw = [] {
            auto source = std::make_unique<OpenCorporaSource>();
            if (!ReadOpenCorpora(RealSourceDir(), *source, ReadError())) source.reset();
            return source;
        }();
        return raw.get();
    }
    // The source with its joined lexemes split, and what each rule did.
    static const OpenCorporaSource* Split() {
        // Splits a copy, so Raw() still returns the source as read. Counts() is filled only as a
        // side effect here, so Split() must be called before Counts() is read.
        static const std::unique_ptr<OpenCorporaSource> split = [] {
            std::unique_ptr<OpenCorporaSource> source;
            if (Raw()) {
                source = std::make_unique<OpenCorporaSource>(*Raw());
                Counts() = SplitJoinedLexemes(*source);
            }
            return source;
        }();
        return split.get();
    }
    static SplitCounts& Counts() {
        static SplitCounts counts{};
        return counts;
    }
    static std::string& ReadError() {
        static std::string error;
        return error;
    }

    // The lexemes whose lemma is `lemma` and whose lemma tag starts with `tag`.
    static std::vector<const Lexeme*> Find(const OpenCorporaSource& source,
                                           std::string_view lemma, std::string_view tag) {
        // The lemma is compared in code page 1251 exactly, and the tag prefix is matched against
        // the first form's full tag, so "NOUN" also matches "NOUN,anim,masc".
        std::vector<const Lexeme*> found;
        const std::string wanted = Cp(lemma);
        for (const Lexeme& lexeme : source.lexemes) {
            if (LemmaOf(source, lexeme) == wanted && FormTag(source, lexeme, 0).starts_with(tag)) {
                found.push_back(&lexeme);
            }
        }
        return found;
    }
};

// "FORM TAG" lines of a lexeme, sorted, in UTF-8.
std::vector<std::string> FormLines(const OpenCorporaSource& source, const Lexeme& lexeme) {
    // Sorting makes the comparison independent of the paradigm's form order.
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
        lines.push_back(Utf(FormText(source, lexeme, k)) + " " +
                        std::string(FormTag(source, lexeme, k)));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The forms of a noun: "FORM TAG" for each (form, "sing,nomn"-like part).
std::vector<std::string> Lines(const std::string& lexemeTag,
                               const std::vector<std::pair<std::string, std::string>>& forms) {
    // Rebuilds the full tag as the source stores it: the lexeme part, then a blank and the form
    // part only when there is one.
    std::vector<std::string> lines;
    for (const auto& [form, formTag] : forms) {
        lines.push_back(form + " " + lexemeTag + (formTag.empty() ? "" : " " + formTag));
    }
    return lines;
}

// The 27 full forms of an adjective or participle, as the source tags them,
// from a stem and the endings of its declension: "ый" hard (красный), "ий"
// after a hissing consonant (хороший, идущий). The feminine instrumental has
// its bookish variant in -ою / -ею.
std::vector<std::string> FullAdjective(const std::string& stem, bool hissing,
                                       const std::string& lexemeTag) {
    // Ending slots: 0 masc nomn, 1 masc/neut gent, 2 dat, 3 masc/neut ablt and plural dat, 4 loct,
    // 5-8 feminine nom, gent/dat/ablt/loct, acc and the -ою/-ею variant, 9 neuter nom/acc, 10-12
    // plural nom, gent/loct and ablt. For example, "хорош" with the soft endings gives хороший,
    // хорошего.
    const char* const hard[] = {"ый", "ого", "ому", "ым", "ом", "ая", "ой", "ую", "ою",
                                "ое", "ые", "ых", "ыми"};
    const char* const soft[] = {"ий", "его", "ему", "им", "ем", "ая", "ей", "ую", "ею",
                                "ее", "ие", "их", "ими"};
    const char* const* e = hissing ? soft : hard;
    const std::string variant = hissing ? "V-ey" : "V-oy";
    return Lines(lexemeTag, {
        {stem + e[0], "masc,sing,nomn"},       {stem + e[1], "masc,sing,gent"},
        {stem + e[2], "masc,sing,datv"},       {stem + e[1], "anim,masc,sing,accs"},
        {stem + e[0], "inan,masc,sing,accs"},  {stem + e[3], "masc,sing,ablt"},
        {stem + e[4], "masc,sing,loct"},       {stem + e[5], "femn,sing,nomn"},
        {stem + e[6], "femn,sing,gent"},       {stem + e[6], "femn,sing,datv"},
        {stem + e[7], "femn,sing,accs"},       {stem + e[6], "femn,sing,ablt"},
        {stem + e[8], "femn,sing,ablt," + variant}, {stem + e[6], "femn,sing,loct"},
        {stem + e[9], "neut,sing,nomn"},       {stem + e[1], "neut,sing,gent"},
        {stem + e[2], "neut,sing,datv"},       {stem + e[9], "neut,sing,accs"},
        {stem + e[3], "neut,sing,ablt"},       {stem + e[4], "neut,sing,loct"},
        {stem + e[10], "plur,nomn"},           {stem + e[11], "plur,gent"},
        {stem + e[3], "plur,datv"},            {stem + e[11], "anim,plur,accs"},
        {stem + e[10], "inan,plur,accs"},      {stem + e[12], "plur,ablt"},
        {stem + e[11], "plur,loct"},
    });
}

// Concatenates the parts in order. Duplicates are kept, so each part's forms count separately.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(RealSource, HasTheMeasuredCounts) {
    const OpenCorporaSource* raw = Raw();
    ASSERT_TRUE(raw) << ReadError();
    // These counts are pinned to the fetched source, so a reader change that drops or merges words
    // shows up here.
    EXPECT_EQ(raw->keyCount, 5'094'147u);
    EXPECT_EQ(raw->lexemes.size(), 174'756u);
    EXPECT_EQ(raw->ParadigmCount(), 3'256u);
    EXPECT_EQ(raw->suffixes.size(), 15'985u);
    EXPECT_EQ(raw->tags.size(), 4'880u);

    // By the part of speech of the lemma.
    std::map<std::string, std::size_t> byPos;
    std::size_t forms = 0, emptyStems = 0;
    for (const Lexeme& lexeme : raw->lexemes) {
        const std::string_view tag = FormTag(*raw, lexeme, 0);
        // The part of speech is the first grammeme of the lemma's tag, up to the first comma or
        // blank.
        ++byPos[std::string(tag.substr(0, tag.find_first_of(", ")))];
        forms += lexeme.forms.size();
        emptyStems += lexeme.stem.empty();
    }
    EXPECT_EQ(byPos["NOUN"], 96'132u);
    EXPECT_EQ(byPos["ADJF"], 42'237u);
    EXPECT_EQ(byPos["INFN"], 31'368u);
    EXPECT_EQ(byPos["ADVB"], 4'049u);
    EXPECT_EQ(emptyStems, 154u);
    // Every key is one form of one lexeme.
    EXPECT_EQ(forms, raw->keyCount);
}

TEST_F(RealSource, RebuildsNounParadigms) {
    const OpenCorporaSource* raw = Raw();
    ASSERT_TRUE(raw) << ReadError();
    const struct {
        std::string lemma;
        std::string stem;
        std::vector<std::string> lines;
    } cases[] = {
        {"стол", "стол",
         Lines("NOUN,inan,masc",
               {{"стол", "sing,nomn"}, {"стола", "sing,gent"}, {"столу", "sing,datv"},
                {"стол", "sing,accs"}, {"столом", "sing,ablt"}, {"столе", "sing,loct"},
                {"столу", "sing,loc2,Infr"},  // на столу, colloquial
                {"столы", "plur,nomn"}, {"столов", "plur,gent"}, {"столам", "plur,datv"},
                {"столы", "plur,accs"}, {"столами", "plur,ablt"}, {"столах", "plur,loct"}})},
        // The stored stem is what the forms have in common, not the
        // grammatical stem (кружок, кружка: the vowel is fleeting).
        {"кружок", "круж",
         Lines("NOUN,inan,masc",
               {{"кружок", "sing,nomn"}, {"кружка", "sing,gent"}, {"кружку", "sing,datv"},
                {"кружок", "sing,accs"}, {"кружком", "sing,ablt"}, {"кружке", "sing,loct"},
                {"кружки", "plur,nomn"}, {"кружков", "plur,gent"}, {"кружкам", "plur,datv"},
                {"кружки", "plur,accs"}, {"кружками", "plur,ablt"},
                {"кружках", "plur,loct"}})},
        // Suppletion: no common stem; the plural after numerals keeps
        // "человек" (пять человек), with its rarer plural forms.
        {"человек", "",
         Joined({Lines("NOUN,anim,masc",
                       {{"человек", "sing,nomn"}, {"человека", "sing,gent"},
                        {"человеку", "sing,datv"}, {"человека", "sing,accs"},
                        {"человеком", "sing,ablt"}, {"человеке", "sing,loct"},
                        {"люди", "plur,nomn"}, {"людей", "plur,gent"},
                        {"человек", "plur,gent"}, {"людям", "plur,datv"},
                        {"человекам", "plur,datv"}, {"людей", "plur,accs"},
                        {"людьми", "plur,ablt"}, {"человеками", "plur,ablt"},
                        {"людях", "plur,loct"}, {"человеках", "plur,loct"}}),
                 Lines("NOUN,anim,masc,Fixd,Abbr",  // чел., unchanging
                       {{"чел", "sing,nomn"}, {"чел", "sing,gent"}, {"чел", "sing,datv"},
                        {"чел", "sing,accs"}, {"чел", "sing,ablt"}, {"чел", "sing,loct"},
                        {"чел", "plur,nomn"}, {"чел", "plur,gent"}, {"чел", "plur,datv"},
                        {"чел", "plur,accs"}, {"чел", "plur,ablt"}, {"чел", "plur,loct"}})})},
    };
    // Checked on the source as read. Before splitting, человек still holds the чел forms, which is
    // why both tag sets are expected in one lexeme.
    for (const auto& c : cases) {
        const auto found = Find(*raw, c.lemma, "NOUN");
        ASSERT_EQ(found.size(), 1u) << c.lemma;
        EXPECT_EQ(Utf(found[0]->stem), c.stem) << c.lemma;
        EXPECT_EQ(FormLines(*raw, *found[0]), Sorted(c.lines)) << c.lemma;
    }
}

TEST_F(RealSource, RebuildsTheVerbIdtiWithItsSuppletivePast) {
    const OpenCorporaSource* raw = Raw();
    ASSERT_TRUE(raw) << ReadError();
    const std::string verb = "VERB,impf,intr";
    const std::vector<std::string> expected = Joined({
        Lines("INFN,impf,intr", {{"идти", ""}}),
        Lines(verb, {{"иду", "sing,1per,pres,indc"}, {"идёшь", "sing,2per,pres,indc"},
                     {"идёт", "sing,3per,pres,indc"}, {"идём", "plur,1per,pres,indc"},
                     {"идёте", "plur,2per,pres,indc"}, {"идут", "plur,3per,pres,indc"},
                     {"шёл", "masc,sing,past,indc"}, {"шла", "femn,sing,past,indc"},
                     {"шло", "neut,sing,past,indc"}, {"шли", "plur,past,indc"},
                     {"иди", "sing,impr,excl"}, {"идите", "plur,impr,excl"},
                     {"идём", "sing,impr,incl"}, {"идёмте", "plur,impr,incl"}}),
        FullAdjective("идущ", true, "PRTF,impf,intr,pres,actv"),
        FullAdjective("шедш", true, "PRTF,impf,intr,past,actv"),
        Lines("GRND,impf,intr", {{"идя", "pres"}, {"шедши", "past,V-sh"}}),
    });
    const auto found = Find(*raw, "идти", "INFN");
    ASSERT_EQ(found.size(), 1u);
    // The infinitive and the шёл forms share no beginning, so the stem is empty and each form's
    // text lies wholly in its prefix and suffix.
    EXPECT_EQ(found[0]->stem, "");
    EXPECT_EQ(FormLines(*raw, *found[0]), Sorted(expected));
}

TEST_F(RealSource, RebuildsKhoroshiyThenSplitsItsSuperlatives) {
    const OpenCorporaSource* raw = Raw();
    ASSERT_TRUE(raw) << ReadError();
    const OpenCorporaSource* split = Split();
    ASSERT_TRUE(split) << ReadError();
    const std::string qual = "ADJF,Qual";
    const std::string supr = "ADJF,Supr,Qual";
    const std::vector<std::string> positive = Joined({
        FullAdjective("хорош", true, qual),
        Lines("ADJS,Qual", {{"хорош", "masc,sing"}, {"хороша", "femn,sing"},
                            {"хорошо", "neut,sing"}, {"хороши", "plur"}}),
        Lines("COMP,Qual", {{"лучше", ""}, {"получше", "Cmp2"}}),
    });
    const std::vector<std::string> best = FullAdjective("лучш", true, supr);
    const std::vector<std::string> bestOfAll = FullAdjective("наилучш", true, supr);
    const std::vector<std::string> naiKhoroshiy = FullAdjective("наихорош", true, supr);

    // As read: one lexeme.
    const auto joined = Find(*raw, "хороший", "ADJF");
    ASSERT_EQ(joined.size(), 1u);
    // Before splitting, the four superlative-and-positive groups form one lexeme holding every
    // form of them all.
    EXPECT_EQ(FormLines(*raw, *joined[0]),
              Sorted(Joined({positive, best, bestOfAll, naiKhoroshiy})));

    // Split: the adjective with its comparatives, and one lexeme per superlative.
    const struct {
        std::string lemma;
        std::vector<std::string> lines;
    } cases[] = {
        {"хороший", positive},
        {"лучший", best},
        {"наилучший", bestOfAll},
        {"наихороший", naiKhoroshiy},
    };
    for (const auto& c : cases) {
        const auto found = Find(*split, c.lemma, "ADJF");
        ASSERT_EQ(found.size(), 1u) << c.lemma;
        EXPECT_EQ(FormLines(*split, *found[0]), Sorted(c.lines)) << c.lemma;
    }
}

TEST_F(RealSource, KeepsYoAsStored) {
    const OpenCorporaSource* raw = Raw();
    ASSERT_TRUE(raw) << ReadError();
    // ёж, ежа: the ё only where it is stressed.
    const auto yozh = Find(*raw, "ёж", "NOUN,anim,masc");
    ASSERT_EQ(yozh.size(), 1u);
    // The lemma is compared as raw bytes rather than through Cp, so the stored letter itself is
    // checked.
    EXPECT_EQ(LemmaOf(*raw, *yozh[0]), "\xB8\xE6");
    const std::vector<LexemeForm> forms = FormsOf(*raw, *yozh[0]);
    ASSERT_GT(forms.size(), 1u);
    EXPECT_EQ(forms[1].text, Cp("ежа"));
    EXPECT_EQ(forms[1].formTag, "sing,gent");
    // Find compares lemmas exactly, so this shows that no noun lemma is stored with е in place of
    // ё.
    EXPECT_TRUE(Find(*raw, "еж", "NOUN").empty());
}

TEST_F(RealSource, SplitsNamesNumeralsAndSurnames) {
    const OpenCorporaSource* split = Split();
    ASSERT_TRUE(split) << ReadError();
    const struct {
        std::string lemma;
        std::string lemmaTag;
        std::vector<std::string> every;  // grammemes every form has
        std::vector<std::string> none;   // grammemes no form has
        std::vector<std::string> someForms;
        std::size_t formCount;  // 0: not checked
    } cases[] = {
        {"иван", "NOUN,anim,masc,Name", {"Name"}, {"Patr"}, {"ивана", "иваны", "иванов"}, 12},
        {"иванович", "NOUN,anim,masc,Patr", {"Patr", "masc"}, {"Infr"},
         {"ивановича", "ивановичами"}, 12},
        {"ивановна", "NOUN,anim,femn,Patr", {"Patr", "femn"}, {"Infr"}, {"ивановны", "ивановен"}, 12},
        {"иваныч", "NOUN,anim,masc,Patr,Infr", {"Patr", "Infr"}, {"femn"}, {"иваныча"}, 12},
        {"один", "ADJF,Apro", {"Apro"}, {"Anum", "Supr"}, {"одного", "одной", "одни"}, 0},
        {"первый", "ADJF,Anum", {"Anum"}, {"Supr", "Abbr"}, {"первого", "первой"}, 0},
        {"1-й", "ADJF,Abbr,Anum", {"Abbr", "Anum"}, {}, {"1-го", "1-ый"}, 0},
        // Abbreviations and full words apart, whichever the source put first.
        {"километр", "NOUN,inan,masc", {}, {"Abbr"}, {"километра"}, 12},
        {"км", "NOUN,inan,masc,Fixd,Abbr", {"Abbr", "Fixd"}, {}, {"км"}, 12},
        {"месяц", "NOUN,inan,masc", {}, {"Abbr"}, {"месяца", "месяцев"}, 12},
        {"мес", "NOUN,inan,masc,Fixd,Abbr", {"Abbr"}, {}, {"мес"}, 12},
        {"к-рый", "ADJF,Abbr", {"Abbr", "Apro"}, {}, {"к-рого"}, 26},
        // Preposition variants: each its own lexeme.
        {"с", "PREP", {}, {"Vpre"}, {"с"}, 1},
        {"со", "PREP", {"Vpre"}, {}, {"со"}, 1},
        {"об", "PREP", {"Vpre"}, {}, {"об"}, 1},
        {"первейший", "ADJF,Supr", {"Supr"}, {"Anum"}, {"первейшего"}, 27},
        {"наипервейший", "ADJF,Supr", {"Supr"}, {}, {"наипервейшего"}, 27},
        {"два", "NUMR", {"NUMR"}, {"ADJF"}, {"двух", "две", "двумя"}, 20},
        {"второй", "ADJF,Anum", {"Anum"}, {"NUMR"}, {"второго", "вторые"}, 0},
        // Surname: masculine singular with the common plural; feminine apart.
        {"иванов", "NOUN,anim,masc,Sgtm,Surn", {"Surn"}, {"femn"},
         {"иванову", "ивановым", "ивановы", "ивановых"}, 12},
        {"иванова", "NOUN,anim,femn,Sgtm,Surn", {"Surn", "femn", "sing"}, {}, {"ивановой", "иванову"}, 6},
    };
    // `every` and `none` are checked against the full tag of each form, and `someForms` against
    // the set of the lexeme's form texts. A `formCount` of 0 skips the size check.
    for (const auto& c : cases) {
        const auto found = Find(*split, c.lemma, c.lemmaTag);
        ASSERT_EQ(found.size(), 1u) << c.lemma;
        const Lexeme& lexeme = *found[0];
        std::set<std::string> forms;
        for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
            const std::string_view tag = FormTag(*split, lexeme, k);
            forms.insert(Utf(FormText(*split, lexeme, k)));
            for (const std::string& g : c.every) EXPECT_TRUE(TagHas(tag, g)) << c.lemma << ": " << tag;
            for (const std::string& g : c.none) EXPECT_FALSE(TagHas(tag, g)) << c.lemma << ": " << tag;
        }
        for (const std::string& form : c.someForms) {
            EXPECT_TRUE(forms.count(form)) << c.lemma << " lacks " << form;
        }
        if (c.formCount) {
            EXPECT_EQ(lexeme.forms.size(), c.formCount) << c.lemma;
        }
    }
}

// Properties of the whole split source: no form is lost or doubled, and
// no lexeme still joins what the rules separate.
TEST_F(RealSource, SplitKeepsEveryFormAndLeavesNoJoinedLexeme) {
    const OpenCorporaSource* raw = Raw();
    ASSERT_TRUE(raw) << ReadError();
    const OpenCorporaSource* split = Split();
    ASSERT_TRUE(split) << ReadError();
    std::size_t forms = 0;
    std::size_t made = 0;
    // Each rule must have made at least one lexeme from the real source, and it splits no more
    // lexemes than it makes. The sum of what the rules made must equal the growth in the lexeme
    // count.
    for (const SplitCount& count : Counts()) {
        made += count.lexemesMade;
        EXPECT_GT(count.lexemesMade, 0u);
        EXPECT_LE(count.lexemesSplit, count.lexemesMade);
    }
    EXPECT_EQ(split->lexemes.size(), raw->lexemes.size() + made);

    // (paradigm, stem) -> the forms of the paradigm given out so far
    std::unordered_map<std::string, std::vector<bool>> seen;
    for (const Lexeme& lexeme : split->lexemes) {
        forms += lexeme.forms.size();
        // Lexemes split from one another keep their paradigm and stem, so they share one entry
        // here. Resizing an existing entry to the same size keeps its marks, so a form handed out
        // twice anywhere is caught.
        std::vector<bool>& used = seen[std::to_string(lexeme.paradigm) + " " + lexeme.stem];
        used.resize(split->ParadigmSize(lexeme.paradigm));
        for (std::uint16_t form : lexeme.forms) {
            EXPECT_FALSE(used[form]) << "form given twice: " << Utf(LemmaOf(*split, lexeme));
            used[form] = true;
        }
        std::string_view lemmaLexemePart, lemmaFormPart;
        SplitTag(FormTag(*split, lexeme, 0), lemmaLexemePart, lemmaFormPart);
        const bool lemmaIsPatronymic = lemmaLexemePart.find("Patr") != std::string_view::npos;
        const bool lemmaIsNoun = lemmaLexemePart.starts_with("NOUN");
        const bool lemmaIsNumeral = lemmaLexemePart.starts_with("NUMR");
        const bool lemmaIsSuperlative = lemmaLexemePart.find("Supr") != std::string_view::npos;
        const bool lemmaIsAbbreviation = TagHas(FormTag(*split, lexeme, 0), "Abbr");
        const bool lemmaIsVariant = TagHas(FormTag(*split, lexeme, 0), "Vpre");
        const auto verbal = [](std::string_view part) {
            for (const char* pos : {"VERB", "INFN", "PRTF", "PRTS", "GRND"}) {
                if (part.starts_with(pos)) return true;
            }
            return false;
        };
        // Each later form is compared with the lemma: patronymics must agree in gender and
        // informality, no adjective may stay with a noun or numeral, no superlative with a
        // non-superlative adjective, no abbreviation with full forms outside verbs, and no
        // masculine noun may keep feminine forms.
        for (std::size_t k = 1; k < lexeme.forms.size(); ++k) {
            std::string_view lexemePart, formPart;
            SplitTag(FormTag(*split, lexeme, k), lexemePart, formPart);
            const bool patronymic = lexemePart.find("Patr") != std::string_view::npos;
            EXPECT_EQ(patronymic, lemmaIsPatronymic) << Utf(LemmaOf(*split, lexeme));
            if (patronymic && lemmaIsPatronymic) {
                EXPECT_EQ(TagHas(lexemePart, "femn"), TagHas(lemmaLexemePart, "femn"))
                    << Utf(LemmaOf(*split, lexeme));
                EXPECT_EQ(TagHas(lexemePart, "Infr"), TagHas(lemmaLexemePart, "Infr"))
                    << Utf(LemmaOf(*split, lexeme));
            }
            if (lemmaIsNoun || lemmaIsNumeral) {
                EXPECT_FALSE(lexemePart.starts_with("ADJF")) << Utf(LemmaOf(*split, lexeme));
            }
            if (lexemePart.starts_with("ADJF") && !lemmaIsSuperlative) {
                EXPECT_EQ(lexemePart.find("Supr"), std::string_view::npos)
                    << Utf(LemmaOf(*split, lexeme));
            }
            if (!verbal(lexemePart) && !verbal(lemmaLexemePart)) {
                EXPECT_EQ(TagHas(FormTag(*split, lexeme, k), "Abbr"), lemmaIsAbbreviation)
                    << Utf(LemmaOf(*split, lexeme));
            }
            EXPECT_FALSE(TagHas(formPart, "Vpre") && !lemmaIsVariant) << Utf(LemmaOf(*split, lexeme));
            if (lemmaIsNoun && lemmaLexemePart.find("masc") != std::string_view::npos) {
                EXPECT_EQ(lexemePart.find("femn"), std::string_view::npos)
                    << Utf(LemmaOf(*split, lexeme));
            }
        }
    }
    // Splitting moves forms without losing any, so the total still equals the key count.
    EXPECT_EQ(forms, raw->keyCount);

    // Every new lexeme has a nominative lemma: the source's few lexemes whose
    // lemma is no nominative (себя) are all there are. Abbreviations the
    // source lists in one oblique case only (им. for "имени", ш. for
    // "широты") are their own lemma in that case.
    const auto notNominative = [](const OpenCorporaSource& source) {
        // Counts lemmas that carry a case grammeme but no nominative and are not abbreviations.
        // Equal counts before and after mean the split made no new such lemma.
        std::size_t count = 0;
        for (const Lexeme& lexeme : source.lexemes) {
            const std::string_view tag = FormTag(source, lexeme, 0);
            bool hasCase = false;
            for (const char* c : {"gent", "datv", "accs", "ablt", "loct", "nomn"}) {
                hasCase = hasCase || TagHas(tag, c);
            }
            count += hasCase && !TagHas(tag, "nomn") && !TagHas(tag, "Abbr");
        }
        return count;
    };
    EXPECT_EQ(notNominative(*split), notNominative(*raw));
}

TEST_F(RealSource, ShowPrintsALexemeByItsLemma) {
    const OpenCorporaSource* split = Split();
    ASSERT_TRUE(split) << ReadError();
    std::ostringstream out;
    EXPECT_EQ(ShowLexemes(*split, Cp("Кружок"), out), 1u);
    const std::string printed = Utf(out.str());
    // One header line plus one line per each of the 12 forms gives 13 newlines.
    EXPECT_EQ(printed.rfind("кружок (paradigm ", 0), 0u) << printed;
    EXPECT_NE(printed.find(", stem \"круж\", 12 forms)\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\n  кружками\tNOUN,inan,masc plur,ablt\n"), std::string::npos);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 13);

    std::ostringstream none;
    // A lookup that matches no lemma returns 0 and writes nothing.
    EXPECT_EQ(ShowLexemes(*split, Cp("кружкок"), none), 0u);
    EXPECT_EQ(none.str(), "");
}

TEST_F(RealSource, ATruncatedWordFileFailsCleanly) {
    // The other three files come from wherever words.dawg was found, so the copy's layout matches
    // what HasRealSource() accepted.
    const fs::path from = fs::exists(RealSourceDir() / "dicts" / "words.dawg")
                              ? RealSourceDir() / "dicts"
                              : RealSourceDir();
    const fs::path dir = testing::ScratchDir("opencorpora-truncated");
    for (const char* name : {"suffixes.json", "gramtab-opencorpora-int.json", "paradigms.array"}) {
        fs::copy_file(from / name, dir / name);
    }
    const std::string words = testing::ReadFileBytes(from / "words.dawg");
    // Half the real word file keeps a unit count too large for what remains, so the read must fail
    // at that check and leave no lexemes.
    testing::WriteFileBytes(dir / "words.dawg", words.substr(0, words.size() / 2));
    OpenCorporaSource source;
    std::string error;
    EXPECT_FALSE(ReadOpenCorpora(dir, source, error));
    EXPECT_NE(error.find("words.dawg: the unit count"), std::string::npos) << error;
    EXPECT_TRUE(source.lexemes.empty());
}

}  // namespace
}  // namespace lexova::importer
