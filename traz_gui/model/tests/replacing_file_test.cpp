// Files the program replaces: each kind of target gets the new content and
// stays what it was, the work file's kind replaces whatever is at its name
// without writing through it, a target that may not be replaced opens
// nothing, and a save that is not committed or fails leaves the old file
// and no temporary file.
#include "replacing_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text without the carriage returns a text stream writes on Windows.
std::string WithoutCr(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

void WriteFile(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class ReplacingFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::absolute(fs::path(TRAZ_TEST_BINARY_DIR) / "replacing_file_test" /
                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "store");
    }

    // Writes text through a ReplacingFile for name and commits it.
    bool Replace(const fs::path &name, Replacement how, const std::string &text)
    {
        ReplacingFile file(name.string(), how);
        if (!file.IsOpen())
            return false;
        std::fputs(text.c_str(), file.get());
        return file.Finish() && file.Commit();
    }

    // No temporary file is left in the test's folders.
    void ExpectNoTemporaryFile() const
    {
        for (const auto &entry : fs::recursive_directory_iterator(dir_))
            EXPECT_EQ(entry.path().filename().string().find(".~sav"), std::string::npos)
                << entry.path() << " left behind";
    }

    // A symbolic link where the system lets the test make one.
    bool Link(const fs::path &to, const fs::path &at) const
    {
        std::error_code ec;
        fs::create_symlink(to, at, ec);
        return !ec;
    }

    fs::path dir_;
};

// Each kind of target of a save, with old content shorter and longer than
// the new: the content reaches every name of the file, and the file stays
// the kind it was.
TEST_F(ReplacingFileTest, EachKindOfTargetGetsTheContentAndStaysWhatItWas)
{
    const std::string text = "new content\nof two lines\n";
    struct Case {
        const char *kind;
        std::string old;
        // Makes the target at dir_/target; false when the system cannot.
        std::function<bool()> make;
        // Checks what else must hold once saved.
        std::function<void()> check;
    };
    const fs::path target = dir_ / "target.inp";
    const fs::path other = dir_ / "store" / "other.inp";
    const std::vector<Case> cases = {
        {"no file yet", "", [] { return true; }, [] {}},
        {"a file", "old\n", [&] { WriteFile(target, "old\n"); return true; }, [] {}},
        {"a file with a second name, growing", "old\n",
         [&] {
             WriteFile(target, "old\n");
             fs::create_hard_link(target, other);
             return true;
         },
         [&] {
             EXPECT_TRUE(fs::equivalent(target, other));
             EXPECT_EQ(ReadFile(other), ReadFile(target));
         }},
        {"a file with a second name, shrinking", std::string(200, 'o'),
         [&] {
             WriteFile(target, std::string(200, 'o'));
             fs::create_hard_link(target, other);
             return true;
         },
         [&] {
             EXPECT_TRUE(fs::equivalent(target, other));
             EXPECT_EQ(ReadFile(other), ReadFile(target));
         }},
        {"a link into another folder", "old\n",
         [&] {
             WriteFile(other, "old\n");
             return Link(fs::path("store") / "other.inp", target);
         },
         [&] {
             EXPECT_TRUE(fs::is_symlink(target));
             EXPECT_EQ(fs::read_symlink(target), fs::path("store") / "other.inp");
             EXPECT_EQ(ReadFile(other), ReadFile(target));
         }},
#ifndef _WIN32
        {"a private file", "old\n",
         [&] {
             WriteFile(target, "old\n");
             fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
             return true;
         },
         [&] { EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write); }},
#endif
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        fs::remove(target);
        fs::remove(other);
        if (!c.make()) {
            std::printf("(no %s here)\n", c.kind);
            continue;
        }
        ASSERT_TRUE(Replace(target, Replacement::kKeepFile, text));
        EXPECT_EQ(WithoutCr(ReadFile(target)), text);
        c.check();
        ExpectNoTemporaryFile();
    }
}

// The work file's kind: whatever the name stands for is replaced by a file
// of the program's own, and the file a link or a second name named keeps
// its content.
TEST_F(ReplacingFileTest, ANewFileWritesThroughNothingAtItsName)
{
    const fs::path work = dir_ / "particle.wrk";
    const fs::path other = dir_ / "store" / "someone_else.txt";
    WriteFile(other, "someone else's\n");
    fs::create_hard_link(other, work);
    ASSERT_TRUE(Replace(work, Replacement::kNewFile, "work\n"));
    EXPECT_FALSE(fs::equivalent(work, other));
    EXPECT_EQ(WithoutCr(ReadFile(work)), "work\n");
    EXPECT_EQ(ReadFile(other), "someone else's\n");
    fs::remove(work);
    if (Link(other, work)) {
        ASSERT_TRUE(Replace(work, Replacement::kNewFile, "work\n"));
        EXPECT_FALSE(fs::is_symlink(work));
        EXPECT_EQ(WithoutCr(ReadFile(work)), "work\n");
        EXPECT_EQ(ReadFile(other), "someone else's\n");
    }
    ExpectNoTemporaryFile();
}

TEST_F(ReplacingFileTest, AFolderIsNotReplaced)
{
    fs::create_directory(dir_ / "target.inp");
    ReplacingFile file((dir_ / "target.inp").string(), Replacement::kKeepFile);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(fs::is_directory(dir_ / "target.inp"));
    ExpectNoTemporaryFile();
}

// Not committed, finished or not, or committed before it was finished: the
// target keeps its content and no temporary file stays.
TEST_F(ReplacingFileTest, WhatIsNotCommittedLeavesTheTarget)
{
    const fs::path target = dir_ / "target.inp";
    WriteFile(target, "old\n");
    for (bool finished : {false, true}) {
        ReplacingFile file(target.string(), Replacement::kKeepFile);
        ASSERT_TRUE(file.IsOpen());
        std::fputs("new\n", file.get());
        if (finished) {
            EXPECT_TRUE(file.Finish());
        }
    }
    EXPECT_EQ(ReadFile(target), "old\n");
    fs::create_hard_link(target, dir_ / "store" / "other.inp");
    {
        ReplacingFile file(target.string(), Replacement::kKeepFile);
        std::fputs("new\n", file.get());
        EXPECT_FALSE(file.Commit()) << "committed before it was finished";
    }
    EXPECT_EQ(ReadFile(target), "old\n");
    ExpectNoTemporaryFile();
}

#ifndef _WIN32
// A disk too full for the content written into a file with a second name
// (here a limit on the size of a file, set once the temporary file is
// complete): the old content stays as it was, at its old length.
TEST_F(ReplacingFileTest, AWriteInPlaceThatRunsOutOfRoomLeavesTheOldContent)
{
    const fs::path target = dir_ / "target.inp";
    const std::string old(1000, 'o');
    WriteFile(target, old);
    fs::create_hard_link(target, dir_ / "store" / "other.inp");
    ReplacingFile file(target.string(), Replacement::kKeepFile);
    ASSERT_TRUE(file.IsOpen());
    std::fputs(std::string(3000, 'n').c_str(), file.get());
    ASSERT_TRUE(file.Finish());

    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    limited.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool committed = file.Commit();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(committed);
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(ReadFile(dir_ / "store" / "other.inp"), old);
}
#endif

}  // namespace
