#include "platform/AtomicFile.h"

#include "TempFolder.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvm {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    static std::string Slurp(const fs::path& p) { return test::TTempFolder::Slurp(p); }
    std::size_t EntriesInDir() const { return Folder.EntryCount(); }
    test::TTempFolder Folder;
    const fs::path& Dir = Folder.Path;
};

TEST_F(AtomicFileTest, CreatesAndReplacesWithoutLeavingTemporaryFiles) {
    // Flushed to disk or not, the file is created and replaced whole.
    for (const TWriteFlush flush : {TWriteFlush::ToDisk, TWriteFlush::None}) {
        const fs::path target = Dir / (flush == TWriteFlush::None ? "copy.tvmx" : "project.tvmx");
        AtomicWriteFile(target, std::string("first\0x", 7), flush);
        EXPECT_EQ(Slurp(target), std::string("first\0x", 7));
        ::chmod(target.c_str(), 0640);
        AtomicWriteFile(target, "second", flush);
        EXPECT_EQ(Slurp(target), "second");
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << "an existing file keeps its permissions";
    }
    EXPECT_EQ(EntriesInDir(), 2u);
}

TEST_F(AtomicFileTest, LinksArePassedThroughAndPipesWrittenToNotReplaced) {
    // A link stays a link; the file it names gets the data.
    fs::create_directories(Dir / "shared");
    const fs::path real = Dir / "shared" / "parts.csv";
    AtomicWriteFile(real, "old");
    const fs::path link = Dir / "latest.csv";
    fs::create_symlink(fs::path("shared") / "parts.csv", link);
    AtomicWriteFile(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Slurp(real), "new");
    EXPECT_EQ(fs::directory_iterator(Dir / "shared")->path(), real) << "no temporary file left beside it";

    // A named pipe (as a device such as /dev/stdout) cannot be replaced: the data goes into it.
    const fs::path pipe = Dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    AtomicWriteFile(pipe, "through");
    char buf[32] = {};
    const ssize_t n = ::read(reader, buf, sizeof buf);
    ::close(reader);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "through");
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
    // With nobody reading it the write fails at once and the pipe stays.
    EXPECT_THROW(AtomicWriteFile(pipe, "lost"), EFileWriteError);
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

TEST_F(AtomicFileTest, FailureKeepsTheEarlierFileAndRemovesTheTemporaryOne) {
    // The rename fails when the target is a non-empty folder.
    const fs::path folderTarget = Dir / "taken";
    fs::create_directories(folderTarget / "inner");
    EXPECT_THROW(AtomicWriteFile(folderTarget, "data"), EFileWriteError);
    EXPECT_TRUE(fs::is_directory(folderTarget / "inner"));
    EXPECT_EQ(EntriesInDir(), 1u) << "no temporary file left behind";

    // A write that fails part-way (the file size limit is hit): the earlier file stays as it was.
    const fs::path target = Dir / "old.tvmx";
    AtomicWriteFile(target, "old contents");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(AtomicWriteFile(target, std::string(100000, 'n')), EFileWriteError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(Slurp(target), "old contents");
    EXPECT_EQ(EntriesInDir(), 2u);
}

TEST_F(AtomicFileTest, NamesOfTheLongestLengthAreWritten) {
    // The temporary file's name adds to the target's; the target may still use the whole name length.
    const fs::path target = Dir / (std::string(250, 'n') + ".tvmx");
    AtomicWriteFile(target, "data");
    EXPECT_EQ(Slurp(target), "data");
    EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(AtomicFileTest, ReadWholeFileIsBounded) {
    const fs::path target = Dir / "f.bin";
    AtomicWriteFile(target, std::string(1000, 'a'));
    EXPECT_EQ(ReadWholeFile(target, 1000).size(), 1000u);
    EXPECT_THROW(ReadWholeFile(target, 999), std::runtime_error);
    EXPECT_THROW(ReadWholeFile(Dir / "missing", 10), std::runtime_error);
}

} // namespace
} // namespace tvm
