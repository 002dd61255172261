// Whole-file reads: what each reader of a small file relies on.
#include "text/whole_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/test_paths.h"

namespace lexova {
namespace {

using testing::ScratchDir;
using testing::WriteFileBytes;

// Each case starts from leftover bytes and an error of -1, so ReadWholeFile must replace the bytes
// (clearing them on failure) and set the error to 0 on success and to the errno on failure. A
// missing file fails at open, with ENOENT; a directory opens but fails at the read, with EISDIR.
TEST(WholeFile, ReadsFilesWholeOrUpToALimitAndTellsFailuresApart) {
    const auto dir = ScratchDir("whole_file");
    WriteFileBytes(dir / "text", "first line\nsecond\n");
    WriteFileBytes(dir / "empty", "");
    const std::string big(100000, 'x');
    WriteFileBytes(dir / "big", big);
    struct Case {
        const char* what;
        std::filesystem::path path;
        std::size_t limit;
        WholeFileRead end;
        std::string bytes;
        int systemError;
    };
    // The largest size_t serves as "no limit". The 18-byte text file read with limit 19 comes back
    // whole, while limit 5 cuts it to "first".
    const std::size_t all = std::numeric_limits<std::size_t>::max();
    const Case cases[] = {
        {"a file", dir / "text", all, WholeFileRead::Done, "first line\nsecond\n", 0},
        {"an empty file", dir / "empty", all, WholeFileRead::Done, "", 0},
        {"a large file", dir / "big", all, WholeFileRead::Done, big, 0},
        {"a limit shorter than the file", dir / "text", 5, WholeFileRead::Done, "first", 0},
        {"a limit of one byte more than the file", dir / "text", 19, WholeFileRead::Done,
         "first line\nsecond\n", 0},
        {"a file that is not there", dir / "absent", all, WholeFileRead::CannotOpen, "", ENOENT},
        {"a directory", dir, all, WholeFileRead::ReadError, "", EISDIR},
    };
    for (const Case& c : cases) {
        // These are deliberately not the expected values, so a reader that leaves its outputs
        // untouched fails every case.
        std::string bytes = "left from before";
        int systemError = -1;
        EXPECT_EQ(ReadWholeFile(c.path, bytes, systemError, c.limit), c.end) << c.what;
        EXPECT_EQ(bytes, c.bytes) << c.what;
        EXPECT_EQ(systemError, c.systemError) << c.what;
    }
}

#ifdef __linux__
TEST(WholeFile, ReadsAFileWhoseSizeIsNotKnownInAdvance) {
    // The system's files report no size; they are read to their end.
    std::string bytes;
    int systemError = 0;
    // No limit is passed, so the reader's default applies. The file is read until the read ends
    // rather than up to a size known in advance.
    ASSERT_EQ(ReadWholeFile("/proc/self/status", bytes, systemError), WholeFileRead::Done);
    EXPECT_EQ(bytes.rfind("Name:", 0), 0u);
    EXPECT_NE(bytes.find("\nPid:"), std::string::npos);
}
#endif

}  // namespace
}  // namespace lexova
