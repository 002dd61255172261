// The `lexova` program against faults of the world around it: full disks,
// places that cannot be written, inputs that are gone or unreadable, damaged
// dictionary files and Ctrl-C. The program runs as a child process, so a
// crash shows as a signal. Every fault must give a clear message and a
// non-zero exit status, and never leave an output that looks complete when
// it is not.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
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

// `fileSizeLimit` (bytes; 0 for none) makes every write past that size of a
// file fail, as a full disk would, without the signal that would end the child.
// `appendOutput` opens standard output for appending, as `>>` does.
Child StartLexova(const std::vector<std::string>& args, const fs::path& outPath,
                  const fs::path& errPath, const fs::path& inPath = "/dev/null",
                  rlim_t fileSizeLimit = 0, bool appendOutput = false) {
    std::vector<std::string> all{LEXOVA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);

    Child child;
    child.errPath = errPath;
    child.pid = ::fork();
    if (child.pid == 0) {
        const auto redirect = [](int target, const fs::path& path, int flags) {
            const int fd = ::open(path.c_str(), flags, 0644);
            if (fd < 0 || ::dup2(fd, target) < 0) ::_exit(127);
            ::close(fd);
        };
        redirect(0, inPath, O_RDONLY);
        redirect(1, outPath, O_WRONLY | O_CREAT | (appendOutput ? O_APPEND : O_TRUNC));
        redirect(2, errPath, O_WRONLY | O_CREAT | O_TRUNC);
        if (fileSizeLimit != 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(all[0].c_str(), argv.data(), environ);
        ::_exit(127);
    }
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
    rlim_t fileSizeLimit;              // bytes a file may grow to (0: no limit)
    fs::path needs;                    // a place the case cannot run without
    const char* mentions;              // the output the message names
};

TEST(WorldFaults, OutputsThatCannotBeWrittenAreReportedAndNotLeftLookingComplete) {
    const OutputCase cases[] = {
        {"append to a full disk", {"--append", "/dev/full"}, {}, 0, "/dev/full", "/dev/full"},
        {"standard output on a full disk",
         {"--stdout"},
         "/dev/full",
         0,
         "/dev/full",
         "standard output"},
        {"individual output that cannot grow", {}, {}, 4096, "/", "c_input.txt"},
        {"individual output where nobody may write",
         {"--output-dir", "/proc"},
         {},
         0,
         "/proc/self",
         "/proc"},
        {"append file where nobody may write",
         {"--append", "/proc/lexova-corpus.txt"},
         {},
         0,
         "/proc/self",
         "/proc/lexova-corpus.txt"},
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
        // More than the limit of a file's size takes.
        std::string text;
        for (int i = 0; i < 50; ++i) text += kText;
        WriteFileBytes(scratch / "input.txt", text);

        std::vector<std::string> args{"annotate", "--quiet", "--dict", dictionary.string()};
        if (c.options.empty() || c.options[0] != "--output-dir")
            args.insert(args.end(), {"--output-dir", outDir.string()});
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back((scratch / "input.txt").string());

        const Finished run = Wait(
            StartLexova(args, c.standardOutput.empty() ? scratch / "stdout.txt" : c.standardOutput,
                        scratch / "stderr.txt", "/dev/null", c.fileSizeLimit));
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_NE(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.exitStatus, -1) << run.err;
        EXPECT_TRUE(Contains(run.err, "Error in output file")) << run.err;
        EXPECT_TRUE(Contains(run.err, c.mentions)) << run.err;
        EXPECT_FALSE(fs::exists(outDir / "c_input.txt")) << "a failed output looks complete";
        // Nothing of the failed output is left behind.
        if (fs::exists(outDir)) {
            EXPECT_TRUE(fs::is_empty(outDir));
        }
    }
}

// `--stdout F >> F` reads back what it writes: it is refused, as cat refuses
// it, and F stays as it was. (A file size limit stops the run that is not.)
TEST(WorldFaults, AnInputThatIsStandardOutputIsRefused) {
    const fs::path dictionary = testing::CoreDictionary();
    const fs::path scratch = ScratchDir("world-input-is-output");
    for (const bool asStandardInput : {false, true}) {
        SCOPED_TRACE(asStandardInput ? "- < F >> F" : "F >> F");
        WriteFileBytes(scratch / "input.txt", kText);
        std::vector<std::string> args{
            "annotate", "--quiet",
            "--dict",   dictionary.string(),
            "--stdout", asStandardInput ? "-" : (scratch / "input.txt").string()};
        const Finished run =
            Wait(StartLexova(args, scratch / "input.txt", scratch / "stderr.txt",
                             asStandardInput ? scratch / "input.txt" : "/dev/null", 1 << 20, true));
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_TRUE(Contains(run.err, "input file is output file")) << run.err;
        EXPECT_EQ(ReadFileBytes(scratch / "input.txt"), kText);
    }
}

// An append whose writing fails leaves the file as it was, without a torn
// line for the next run to glue onto.
TEST(WorldFaults, AFailedAppendLeavesTheFileAsItWas) {
    const fs::path dictionary = testing::CoreDictionary();
    const fs::path scratch = ScratchDir("world-append-torn");
    std::string text;
    for (int i = 0; i < 100; ++i) text += kText;
    WriteFileBytes(scratch / "input.txt", text);
    WriteFileBytes(scratch / "corpus.txt", "earlier\n");
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const Finished run = Wait(StartLexova(
            {"annotate", "--quiet", "--dict", dictionary.string(), "--jobs", jobs, "--append",
             (scratch / "corpus.txt").string(), (scratch / "input.txt").string()},
            scratch / "stdout.txt", scratch / "stderr.txt", "/dev/null", 8192));
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_TRUE(Contains(run.err, "Error in output file")) << run.err;
        EXPECT_TRUE(Contains(run.err, "File too large")) << run.err;
        EXPECT_EQ(ReadFileBytes(scratch / "corpus.txt"), "earlier\n");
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
        // Where the output goes as it is written (a fresh temporary file for
        // an output of its own), where it is left when interrupted, and where
        // a finished one would be.
        const fs::path partial = c.append ? scratch / "corpus.txt" : scratch / "c_novel.txt.partial";
        const fs::path final = scratch / "c_novel.txt";
        const auto growing = [&] {
            if (c.append) return partial;
            for (const auto& item : fs::directory_iterator(scratch)) {
                const std::string name = item.path().filename().string();
                if (name.starts_with("c_novel.txt.") && name.ends_with(".tmp")) return item.path();
            }
            return fs::path();
        };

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
            const fs::path written = growing();
            if (!written.empty() && fs::file_size(written, error) > 0 && !error) break;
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
        EXPECT_EQ(growing(), c.append ? partial : fs::path()) << "a temporary file is left behind";
        const std::string output = ReadFileBytes(partial);
        EXPECT_GT(output.size(), 0u);
        EXPECT_TRUE(EveryLineComplete(output))
            << "the partial output does not end with a complete line";
    }
}

// A command whose standard output cannot be written fails and says why,
// whatever it prints; a lexicon that is a directory is an error, not a crash.
TEST(WorldFaults, OutputThatCannotBeWrittenFailsEveryCommand) {
    if (!CanUse("/dev/full")) GTEST_SKIP() << "/dev/full is missing";
    const fs::path dictionary = testing::CoreDictionary();
    const std::vector<std::vector<std::string>> commands = {
        {"paradigm", "стол м 1b"},
        {"--help"},
        {"--version"},
        {"compile", "--help"},
        {"analyse", "--dict", dictionary.string(), "стол"},
        {"dump", "--dict", dictionary.string()},
    };
    const fs::path scratch = ScratchDir("world-full-output");
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : std::string()));
        const Finished run = RunLexova(args, scratch, "/dev/full");
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_TRUE(Contains(run.err, "write failed")) << run.err;
    }
    const Finished run = RunLexova({"paradigm", "стол м 1b"}, scratch, "/dev/full");
    EXPECT_TRUE(Contains(run.err, "No space left on device")) << run.err;
}

TEST(WorldFaults, ALexiconThatIsADirectoryIsReportedNotACrash) {
    const fs::path scratch = ScratchDir("world-lexicon-directory");
    fs::create_directories(scratch / "lexicons");
    const Finished run =
        RunLexova({"compile", "-o", (scratch / "out").string(), (scratch / "lexicons").string()},
                  scratch, scratch / "stdout.txt");
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "lexicons: cannot read the lexicon file: Is a directory"))
        << run.err;
    EXPECT_FALSE(fs::exists(scratch / "out"));
}

// Ctrl-C while the run waits for standard input stops it at once, and the
// stop is not taken for the end of the input.
TEST(WorldFaults, CtrlCWhileWaitingOnStandardInputStopsTheRun) {
    const fs::path dictionary = testing::CoreDictionary();
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const fs::path scratch = ScratchDir("world-stdin-interrupt");
        const fs::path fifo = scratch / "input";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const Child child = StartLexova(
            {"annotate", "--quiet", "--dict", dictionary.string(), "--jobs", jobs, "--stdout", "-"},
            scratch / "stdout.txt", scratch / "stderr.txt", fifo);
        ASSERT_GT(child.pid, 0);
        // The writing end stays open and silent: the child waits on its read.
        const int writer = ::open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
        const std::string line = "стол\n";
        ASSERT_EQ(::write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ::kill(child.pid, SIGINT);
        bool ended = false;
        for (int polls = 0; polls < 500 && !ended; ++polls) {
            siginfo_t info{};
            ended = ::waitid(P_PID, static_cast<id_t>(child.pid), &info,
                             WEXITED | WNOHANG | WNOWAIT) == 0 &&
                    info.si_pid == child.pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!ended) ::kill(child.pid, SIGKILL);
        ::close(writer);
        const Finished run = Wait(child);
        EXPECT_TRUE(ended) << "Ctrl-C did not stop a run waiting on standard input";
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitStatus, 130) << run.err;
        EXPECT_TRUE(Contains(run.err, "interrupted")) << run.err;
    }
}

// ---------------------------------------------------------------------------
// Compiling over a dictionary leaves it either old and whole or new and
// whole, and writes nothing through a link.

// The files of a directory by name, with their bytes.
std::map<std::string, std::string> FilesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::directory_iterator(dir))
        files[item.path().filename().string()] =
            item.is_regular_file() ? ReadFileBytes(item.path()) : std::string("(not a file)");
    return files;
}

TEST(WorldFaults, ACompileThatFailsMidwayLeavesTheOldDictionaryWhole) {
    const fs::path scratch = ScratchDir("world-compile-midway");
    const std::string core = ReadFileBytes(testing::CoreLexiconPath());
    // One entry and one prefix row changed: every file keeps its size, so
    // the new prefix table and the old stem data would fit together into a
    // set that loads.
    std::string changed = core;
    const std::string from = "стол        м      1b", to = "стол        м      1c";
    ASSERT_NE(changed.find(from), std::string::npos);
    changed.replace(changed.find(from), from.size(), to);
    changed += "@prefixes1 1000 5\n";
    WriteFileBytes(scratch / "old.lex", core);
    WriteFileBytes(scratch / "new.lex", changed);
    // Every file of the set but check_z.cen stays under the limit.
    constexpr rlim_t kLimit = 16384;

    for (const bool ofItsOwn : {true, false}) {
        SCOPED_TRACE(ofItsOwn ? "a directory of its own" : "a directory with other files");
        const fs::path dict = scratch / (ofItsOwn ? "own" : "shared");
        if (!ofItsOwn) {
            fs::create_directories(dict);
            WriteFileBytes(dict / "notes.txt", "mine");
        }
        Finished run = RunLexova({"compile", "-o", dict.string(), (scratch / "old.lex").string()},
                                 scratch, scratch / "stdout.txt");
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const auto before = FilesIn(dict);
        ASSERT_GT(before.at(kStemDataFile).size(), kLimit);
        ASSERT_LT(before.at(kStemIndexFile).size(), kLimit);

        run =
            Wait(StartLexova({"compile", "-o", dict.string(), (scratch / "new.lex").string()},
                             scratch / "stdout.txt", scratch / "stderr.txt", "/dev/null", kLimit));
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_TRUE(Contains(run.err, kStemDataFile)) << run.err;
        EXPECT_TRUE(Contains(run.err, "File too large")) << run.err;
        // The old set, whole, and nothing of the new one anywhere.
        EXPECT_EQ(FilesIn(dict), before);
        for (const auto& [name, bytes] : FilesIn(scratch))
            EXPECT_FALSE(name.starts_with(".")) << name << " is left behind";
        // Without the limit the new set replaces the old one.
        run = RunLexova({"compile", "-o", dict.string(), (scratch / "new.lex").string()}, scratch,
                        scratch / "stdout.txt");
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        const auto after = FilesIn(dict);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_NE(after.at(kStemDataFile), before.at(kStemDataFile));
        if (!ofItsOwn) {
            EXPECT_EQ(after.at("notes.txt"), "mine");
        }
        run = RunLexova({"analyse", "--dict", dict.string(), "стол"}, scratch,
                        scratch / "stdout.txt");
        EXPECT_EQ(run.exitStatus, 0) << run.err;
    }
}

TEST(WorldFaults, CompilingWritesNothingThroughALinkAndKeepsTheDirectorysPermissions) {
    const fs::path scratch = ScratchDir("world-compile-links");
    WriteFileBytes(scratch / "a.lex", "стол м 1b\n");
    WriteFileBytes(scratch / "victim.txt", "precious");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const bool ofItsOwn : {true, false}) {
        SCOPED_TRACE(ofItsOwn ? "a directory of its own" : "a directory with other files");
        const fs::path dict = scratch / (ofItsOwn ? "own" : "shared");
        Finished run = RunLexova({"compile", "-o", dict.string(), (scratch / "a.lex").string()},
                                 scratch, scratch / "stdout.txt");
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        // A new directory has the permissions any new directory gets.
        if (ofItsOwn) {
            EXPECT_EQ(static_cast<mode_t>(fs::status(dict).permissions()), 0777 & ~mask);
        } else {
            WriteFileBytes(dict / "notes.txt", "mine");
        }
        // Links where an older compiler put its temporaries.
        for (const char* name : {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile,
                                 kDeltaDataFile, kStemIndexFile, kStemDataFile, "manifest.txt"})
            fs::create_symlink(scratch / "victim.txt", dict / (std::string(name) + ".tmp"));
        fs::permissions(dict, fs::perms(0750));

        run = RunLexova({"compile", "-o", dict.string(), (scratch / "a.lex").string()}, scratch,
                        scratch / "stdout.txt");
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(ReadFileBytes(scratch / "victim.txt"), "precious");
        EXPECT_EQ(fs::status(dict).permissions(), fs::perms(0750));
        run = RunLexova({"analyse", "--dict", dict.string(), "стол"}, scratch,
                        scratch / "stdout.txt");
        EXPECT_EQ(run.exitStatus, 0) << run.err;
    }
}

}  // namespace
}  // namespace lexova
