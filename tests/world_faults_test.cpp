// The `lexova` program against faults of the world around it: full disks,
// places that cannot be written, inputs that are gone or unreadable, damaged
// dictionary files and Ctrl-C. The program runs as a child process, so a
// crash shows as a signal. Every fault must give a clear message and a
// non-zero exit status, and never leave an output that looks complete when
// it is not.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/dictionary.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"

extern char** environ;

namespace lexova {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// A started `lexova` child; its standard output and error go to files.
struct Child {
    pid_t pid = -1;
    fs::path errPath;
};

Child StartLexova(const std::vector<std::string>& args, const fs::path& outPath,
                  const fs::path& errPath, const fs::path& inPath = "/dev/null") {
    std::vector<std::string> all{LEXOVA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Child child;
    child.errPath = errPath;
    if (posix_spawn(&child.pid, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

struct Finished {
    bool started = false;
    int exitStatus = -1;  // -1 when killed by a signal
    int signal = 0;       // the signal that ended it, or 0
    std::string err;      // what it wrote on standard error
};

Finished Wait(const Child& child) {
    Finished done;
    if (child.pid < 0) return done;
    done.started = true;
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) done.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) done.signal = WTERMSIG(status);
    done.err = ReadFileBytes(child.errPath);
    return done;
}

// Runs `lexova` to its end; standard output goes to `outPath`.
Finished RunLexova(const std::vector<std::string>& args, const fs::path& scratch,
                   const fs::path& outPath) {
    return Wait(StartLexova(args, outPath, scratch / "stderr.txt"));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The faults below that need these places skip without them.
bool CanUse(const fs::path& place) {
    std::error_code error;
    return fs::exists(place, error);
}

const char* const kText = "Он увидел стол и красивые окна.\nВторая строка, 12 слов.\n";

// ---------------------------------------------------------------------------
// Outputs that cannot be written.

struct OutputCase {
    const char* what;
    std::vector<std::string> options;  // besides --dict and the input
    fs::path standardOutput;           // empty: a file in the scratch folder
    bool fullIndividualOutput;         // c_input.txt.partial is a link to /dev/full
    fs::path needs;                    // a place the case cannot run without
    const char* mentions;              // the output the message names
};

TEST(WorldFaults, OutputsThatCannotBeWrittenAreReportedAndNotLeftLookingComplete) {
    const OutputCase cases[] = {
        {"append to a full disk", {"--append", "/dev/full"}, {}, false, "/dev/full", "/dev/full"},
        {"standard output on a full disk", {"--stdout"}, "/dev/full", false, "/dev/full",
         "standard output"},
        {"individual output on a full disk", {}, {}, true, "/dev/full", "c_input.txt"},
        {"individual output where nobody may write", {"--output-dir", "/proc"}, {}, false,
         "/proc/self", "/proc"},
        {"append file where nobody may write", {"--append", "/proc/lexova-corpus.txt"}, {},
         false, "/proc/self", "/proc/lexova-corpus.txt"},
    };
    const fs::path dictionary = testing::CoreDictionary();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!CanUse(c.needs)) {
            std::cout << "skipped '" << c.what << "': " << c.needs << " is missing\n";
            continue;
        }
        const fs::path scratch = ScratchDir("world-output");
        const fs::path outDir = scratch / "out";
        fs::create_directories(outDir);
        WriteFileBytes(scratch / "input.txt", kText);
        if (c.fullIndividualOutput) fs::create_symlink("/dev/full", outDir / "c_input.txt.partial");

        std::vector<std::string> args{"annotate", "--quiet", "--dict", dictionary.string()};
        if (c.options.empty() || c.options[0] != "--output-dir")
            args.insert(args.end(), {"--output-dir", outDir.string()});
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back((scratch / "input.txt").string());

        const Finished run = RunLexova(
            args, scratch, c.standardOutput.empty() ? scratch / "stdout.txt" : c.standardOutput);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_NE(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.exitStatus, -1) << run.err;
        EXPECT_TRUE(Contains(run.err, "Error in output file")) << run.err;
        EXPECT_TRUE(Contains(run.err, c.mentions)) << run.err;
        EXPECT_FALSE(fs::exists(outDir / "c_input.txt")) << "a failed output looks complete";
    }
}

// ---------------------------------------------------------------------------
// Inputs that are gone, are directories, or cannot be read to their end.
// The other inputs of the run are still annotated.

enum class InputKind { Missing, Directory, DanglingLink, ReadError };

struct InputCase {
    const char* what;
    InputKind kind;
    const char* mentions;  // in the message, besides the input's name
};

TEST(WorldFaults, UnreadableInputsAreReportedAndTheOthersStillAnnotated) {
    const InputCase cases[] = {
        {"an input that is not there", InputKind::Missing, "cannot be read"},
        {"an input that is a directory", InputKind::Directory, "is a directory"},
        {"an input whose file disappeared behind its link", InputKind::DanglingLink,
         "cannot be read"},
        {"an input that fails while it is read", InputKind::ReadError, "read error"},
    };
    const fs::path dictionary = testing::CoreDictionary();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path scratch = ScratchDir("world-input");
        const fs::path outDir = scratch / "out";
        fs::create_directories(outDir);
        fs::path bad = scratch / "bad.txt";
        switch (c.kind) {
            case InputKind::Missing:
                break;
            case InputKind::Directory:
                fs::create_directories(bad);
                break;
            case InputKind::DanglingLink:
                WriteFileBytes(scratch / "gone.txt", kText);
                fs::create_symlink(scratch / "gone.txt", bad);
                fs::remove(scratch / "gone.txt");
                break;
            case InputKind::ReadError:
                // Reading the child's own memory from offset 0 fails with EIO.
                bad = "/proc/self/mem";
                if (!CanUse(bad)) {
                    std::cout << "skipped '" << c.what << "': no /proc\n";
                    continue;
                }
                break;
        }
        WriteFileBytes(scratch / "good.txt", kText);

        const Finished run = RunLexova({"annotate", "--quiet", "--dict", dictionary.string(),
                                        "--output-dir", outDir.string(), bad.string(),
                                        (scratch / "good.txt").string()},
                                       scratch, scratch / "stdout.txt");
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_TRUE(Contains(run.err, bad.string())) << run.err;
        EXPECT_TRUE(Contains(run.err, c.mentions)) << run.err;
        EXPECT_FALSE(fs::exists(outDir / ("c_" + bad.filename().string())))
            << "an unreadable input has an output that looks complete";
        const std::string good = ReadFileBytes(outDir / "c_good.txt");
        EXPECT_TRUE(Contains(good, "слов")) << "the readable input was not annotated:\n" << good;
        EXPECT_FALSE(fs::exists(outDir / "c_good.txt.partial"));
    }
}

// ---------------------------------------------------------------------------
// A dictionary file replaced by garbage, each of the six in turn: the run
// does not start, and the message names the file.

TEST(WorldFaults, DictionaryFileReplacedByGarbageStopsTheRunWithItsName) {
    const fs::path core = testing::CoreDictionary();
    const char* const files[] = {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile,
                                 kDeltaDataFile,    kStemIndexFile,    kStemDataFile};
    // What a failed download or a bad copy leaves: an error page, or nothing.
    // (An emptied index beside a data file that holds records is damage too:
    // the dictionary of a lexicon without records has a data file of one byte.)
    const std::pair<const char*, std::string> garbages[] = {
        {"an error page", "<html><body>404 Not Found</body></html>\n"},
        {"an empty file", ""},
    };
    for (const char* file : files) {
        for (const auto& [garbageName, garbage] : garbages) {
            SCOPED_TRACE(std::string(file) + " replaced by " + garbageName);
            const fs::path scratch = ScratchDir("world-dictionary");
            const fs::path dict = scratch / "dict";
            fs::create_directories(dict);
            for (const auto& item : fs::directory_iterator(core))
                fs::copy_file(item.path(), dict / item.path().filename());
            WriteFileBytes(dict / file, garbage);
            WriteFileBytes(scratch / "input.txt", kText);

            for (const char* command : {"annotate", "analyse"}) {
                SCOPED_TRACE(command);
                std::vector<std::string> args{command, "--dict", dict.string()};
                if (std::string(command) == "annotate")
                    args.insert(args.end(), {"--quiet", "--output-dir", scratch.string(),
                                             (scratch / "input.txt").string()});
                else
                    args.push_back("стол");
                const Finished run = RunLexova(args, scratch, scratch / "stdout.txt");
                ASSERT_TRUE(run.started);
                EXPECT_EQ(run.signal, 0) << run.err;
                EXPECT_EQ(run.exitStatus, 1) << run.err;
                EXPECT_TRUE(Contains(run.err, "Error in dictionary")) << run.err;
                EXPECT_TRUE(Contains(run.err, file)) << run.err;
                EXPECT_EQ(ReadFileBytes(scratch / "stdout.txt"), "");
                EXPECT_FALSE(fs::exists(scratch / "c_input.txt"));
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Ctrl-C in the middle of a long file.

// Lines of an annotated corpus each end with the "]" of their features, a
// word line with a blank after it.
bool EveryLineComplete(const std::string& output) {
    if (output.empty() || output.back() != '\n') return false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) return false;
        if (line.back() == ' ') line.pop_back();
        if (line.empty() || line.back() != ']') return false;
    }
    return true;
}

struct InterruptCase {
    const char* what;
    const char* jobs;
    bool append;  // all output into one file instead of c_novel.txt
};

TEST(WorldFaults, CtrlCLeavesAPartialOutputOfWholeLinesAndSaysWhereItIs) {
    const fs::path text = testing::SharedDir() / "corpus" / "anna_karenina.txt";
    if (!CanUse(text)) GTEST_SKIP() << text << " is missing";
    const InterruptCase cases[] = {
        {"one thread", "1", false},
        {"two threads", "2", false},
        {"one thread, appending to one file", "1", true},
    };
    const fs::path dictionary = testing::CoreDictionary();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path scratch = ScratchDir("world-interrupt");
        const fs::path input = scratch / "novel.txt";
        fs::copy_file(text, input);
        // Where the output goes as it is written, and where a finished one would be.
        const fs::path partial = c.append ? scratch / "corpus.txt" : scratch / "c_novel.txt.partial";
        const fs::path final = scratch / "c_novel.txt";

        std::vector<std::string> args{"annotate", "--quiet",      "--dict",
                                      dictionary.string(), "--jobs", c.jobs,
                                      "--chunk-size", "16384", "--output-dir",
                                      scratch.string()};
        if (c.append) args.insert(args.end(), {"--append", partial.string()});
        args.push_back(input.string());
        const Child child = StartLexova(args, scratch / "stdout.txt", scratch / "stderr.txt");
        ASSERT_GT(child.pid, 0);

        // Interrupt once the first output has reached the disk (or the child ended).
        bool ended = false;
        for (int polls = 0; polls < 6000; ++polls) {
            std::error_code error;
            if (fs::exists(partial, error) && fs::file_size(partial, error) > 0 && !error) break;
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(child.pid), &info,
                         WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == child.pid) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!ended) ::kill(child.pid, SIGINT);
        const Finished run = Wait(child);
        ASSERT_FALSE(ended) << "the run ended before it could be interrupted: " << run.err;

        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitStatus, 130) << run.err;
        EXPECT_TRUE(Contains(run.err, "interrupted")) << run.err;
        EXPECT_TRUE(Contains(run.err, partial.string()))
            << "the message does not say which file holds the partial output:\n" << run.err;
        EXPECT_FALSE(fs::exists(final)) << "an interrupted output looks complete";
        const std::string output = ReadFileBytes(partial);
        EXPECT_GT(output.size(), 0u);
        EXPECT_TRUE(EveryLineComplete(output))
            << "the partial output does not end with a complete line";
    }
}

}  // namespace
}  // namespace lexova
