// Files the program replaces: each kind of target gets the new content and
// stays what it was, the work file's kind replaces whatever is at its name
// without writing through it, a target that may not be replaced opens
// nothing, and a save that is not committed or fails leaves the old file
// and no temporary file.
#include "replacing_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

// The file's own names: the area's test files compile together.
namespace replacing_file_test {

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
        // Makes the target at dir_/target.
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
        ASSERT_TRUE(c.make());
        ASSERT_TRUE(Replace(target, Replacement::kKeepFile, text));
        EXPECT_EQ(WithoutCr(ReadFile(target)), text);
        c.check();
        ExpectNoTemporaryFile();
    }
}

#ifndef _WIN32
// A target that is a symbolic link into another folder: the content
// reaches the file it names, and the link stays a link.  (A program under
// Wine makes no Linux link; the GUI test editor_file_identity plants one.)
TEST_F(ReplacingFileTest, ALinkIntoAnotherFolderGetsTheContentAndStaysALink)
{
    const fs::path target = dir_ / "target.inp";
    const fs::path other = dir_ / "store" / "other.inp";
    WriteFile(other, "old\n");
    if (!Link(fs::path("store") / "other.inp", target))
        GTEST_SKIP() << "this system lets the test make no symbolic link";
    ASSERT_TRUE(Replace(target, Replacement::kKeepFile, "new content\n"));
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(fs::read_symlink(target), fs::path("store") / "other.inp");
    EXPECT_EQ(WithoutCr(ReadFile(other)), "new content\n");
    ExpectNoTemporaryFile();
}
#endif

#ifndef _WIN32
// The whole mode of a file is kept, the bits for its group and the set-id
// and sticky bits too.
TEST_F(ReplacingFileTest, AFileKeepsItsWholeMode)
{
    const fs::path target = dir_ / "target.inp";
    for (mode_t mode : {0600, 0640, 0660, 0664, 0666, 0775, 02664, 01644, 04644}) {
        SCOPED_TRACE(mode);
        fs::remove(target);
        WriteFile(target, "old\n");
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        struct stat before;
        ASSERT_EQ(stat(target.c_str(), &before), 0);
        ASSERT_TRUE(Replace(target, Replacement::kKeepFile, "new\n"));
        struct stat after;
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(ReadFile(target), "new\n");
    }
}

// A file with an extended attribute keeps it, being written in place.
TEST_F(ReplacingFileTest, AFileKeepsItsExtendedAttributes)
{
    const fs::path target = dir_ / "target.inp";
    WriteFile(target, "old\n");
    if (setxattr(target.c_str(), "user.origin", "survey", 6, 0) != 0)
        GTEST_SKIP() << "the file system of the build tree takes no user extended attributes: "
                     << std::strerror(errno);
    struct stat before;
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    ASSERT_TRUE(Replace(target, Replacement::kKeepFile, "new content\n"));
    char value[16] = "";
    EXPECT_EQ(getxattr(target.c_str(), "user.origin", value, sizeof value), 6);
    EXPECT_STREQ(value, "survey");
    struct stat after;
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadFile(target), "new content\n");
    ExpectNoTemporaryFile();
}

// A folder in which no file can be made (immutable here, where the test may
// make it so): its file is written in place, and a new file is refused.
TEST_F(ReplacingFileTest, AFolderThatTakesNoNewFileHasItsFileWrittenInPlace)
{
    const fs::path folder = dir_ / "locked";
    fs::create_directory(folder);
    const fs::path target = folder / "target.inp";
    WriteFile(target, std::string(100, 'o'));
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const bool locked = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                        (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    struct Unlock {
        int fd;
        bool locked;
        ~Unlock()
        {
            int flags = 0;
            if (locked && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            close(fd);
        }
    } unlock{fd, locked};
    if (!locked)
        GTEST_SKIP() << "this user cannot make a folder immutable here (it takes CAP_LINUX_IMMUTABLE and a "
                        "file system with the flag)";
    EXPECT_TRUE(Replace(target, Replacement::kKeepFile, "new\n"));
    EXPECT_EQ(ReadFile(target), "new\n");
    EXPECT_FALSE(Replace(folder / "new.inp", Replacement::kKeepFile, "new\n"));
    EXPECT_FALSE(Replace(folder / "particle.wrk", Replacement::kNewFile, "work\n"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}
#else
// Under Wine a file's mode and attributes are not shown to the program in
// full: a file that is there is written in place, and stays the same file.
TEST_F(ReplacingFileTest, UnderWineAFileThatIsThereStaysTheSameFile)
{
    if (!GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"))
        GTEST_SKIP() << "not under Wine";
    const fs::path target = dir_ / "target.inp";
    auto index = [&target] {
        HANDLE h = CreateFileW(target.wstring().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION info{};
        const bool got = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        return got ? (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow : 0;
    };
    WriteFile(target, "old\n");
    const uint64_t before = index();
    ASSERT_NE(before, 0u);
    ASSERT_TRUE(Replace(target, Replacement::kKeepFile, "new content\n"));
    EXPECT_EQ(index(), before);
    EXPECT_EQ(WithoutCr(ReadFile(target)), "new content\n");
    ExpectNoTemporaryFile();
}
#endif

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

// Save writes into the file its name led to when the scenario was read or
// last saved: a name that now leads to another file (another file or a
// link put in its place) opens nothing and leaves that file as it is; a
// link the user opened is still written through.
TEST_F(ReplacingFileTest, ANameLeadingToAnotherFileThanTheOneNotedIsNotWritten)
{
    ForgetFileIdentities();
    const fs::path input = dir_ / "a0s.inp";
    const auto noteRead = [](const fs::path &name) {
        FILE *read = std::fopen(name.string().c_str(), "rb");
        ASSERT_NE(read, nullptr);
        RememberFileIdentity(name.string(), read);
        std::fclose(read);
    };
    WriteFile(input, "read\n");
    noteRead(input);
    ASSERT_TRUE(Replace(input, Replacement::kKeepFile, "saved\n"));
    // What a save put at the name (a new file here) is noted by the save.
    RememberFileIdentity(input.string(), nullptr);
    ASSERT_TRUE(Replace(input, Replacement::kKeepFile, "saved again\n"));
    RememberFileIdentity(input.string(), nullptr);

    const auto expectRefused = [this](const fs::path &name) {
        ReplacingFile file(name.string(), Replacement::kKeepFile);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(file.LeadsElsewhere());
        ExpectNoTemporaryFile();
    };
    WriteFile(dir_ / "store" / "other.inp", "another file\n");
    fs::rename(dir_ / "store" / "other.inp", input);
    expectRefused(input);
    EXPECT_EQ(ReadFile(input), "another file\n");
    // Opened by a relative name in its folder, it is the same name.
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    expectRefused("a0s.inp");
    fs::current_path(before);

    // A name forgotten (a new name the user chose) or a file gone is
    // written as any other.
    ForgetFileIdentity(input.string());
    EXPECT_TRUE(Replace(input, Replacement::kKeepFile, "chosen\n"));
    EXPECT_EQ(WithoutCr(ReadFile(input)), "chosen\n");
    RememberFileIdentity(input.string(), nullptr);
    fs::remove(input);
    EXPECT_TRUE(Replace(input, Replacement::kKeepFile, "anew\n"));
    // The work file's kind replaces whatever is at its name.
    WriteFile(dir_ / "store" / "work", "another work file\n");
    fs::rename(dir_ / "store" / "work", input);
    EXPECT_TRUE(Replace(input, Replacement::kNewFile, "work\n"));

#ifndef _WIN32
    // A link planted at the name after the read: the file it names stays.
    const fs::path list = dir_ / "a0s.mdp", victim = dir_ / "store" / "victim.txt";
    WriteFile(list, "list\n");
    WriteFile(victim, "victim\n");
    noteRead(list);
    fs::remove(list);
    fs::create_symlink(fs::path("store") / "victim.txt", list);
    expectRefused(list);
    EXPECT_EQ(ReadFile(victim), "victim\n");
    EXPECT_TRUE(fs::is_symlink(list));

    // A link the user opened: the file read is the link's target.
    const fs::path linked = dir_ / "linked.inp", target = dir_ / "store" / "linked.inp";
    WriteFile(target, "old\n");
    fs::create_symlink(fs::path("store") / "linked.inp", linked);
    noteRead(linked);
    EXPECT_TRUE(Replace(linked, Replacement::kKeepFile, "through\n"));
    EXPECT_TRUE(fs::is_symlink(linked));
    EXPECT_EQ(ReadFile(target), "through\n");
#endif
    ForgetFileIdentities();
}

// A file of the temporary files' names that another program holds, as a
// program in the middle of a save holds its own: open to no one else on
// Windows, locked elsewhere.  It is let go when the object goes.
class HeldFile {
public:
    explicit HeldFile(const fs::path &path)
    {
#ifdef _WIN32
        handle_ = CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        held_ = handle_ != INVALID_HANDLE_VALUE;
#else
        fd_ = open(path.c_str(), O_RDWR | O_CLOEXEC);
        held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
#endif
    }
    ~HeldFile()
    {
#ifdef _WIN32
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
#else
        if (fd_ >= 0)
            close(fd_);
#endif
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;
    bool Held() const { return held_; }

private:
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
    bool held_ = false;
};

// Sets a file's time of last writing an hour back.
void WrittenAnHourAgo(const fs::path &path)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// What a program ended in the middle of a save or a read left beside a
// target (a temporary file of its name that no program holds and that was
// not written for a while) goes at the next save of that target, of either
// kind; a file that only looks like one, one that is not a plain file of
// one name, one that another program holds and one written a moment ago
// (another computer's program may be at work on it) stay as they are.
TEST_F(ReplacingFileTest, WhatAnEndedProgramLeftGoesAtTheNextSave)
{
    for (const char *leaf : {"a0s.inp", "particle.wrk"}) {
        SCOPED_TRACE(leaf);
        const fs::path target = dir_ / leaf;
        const std::string name = target.string();
        WriteFile(target, "old\n");
        const std::vector<std::string> left = {name + ".~sav0badcafe", name + ".~sav00000000"};
        std::vector<std::string> kept = {
            name + ".~savings",      name + ".~sav0badcaf",  name + ".~sav0badcafe0", name + ".~sav0badcafe.txt",
            name + "x.~sav0badcafe", name + ".~sav0badcafg", (dir_ / "b0s.inp.~sav0badcafe").string(),
        };
#ifndef _WIN32
        // (Windows takes this for the same name as the first left.)
        kept.push_back(name + ".~sav0BADCAFE");
#endif
        for (const std::string &file : left) {
            WriteFile(file, "half written\n");
            WrittenAnHourAgo(file);
        }
        for (const std::string &file : kept) {
            WriteFile(file, "the user's\n");
            WrittenAnHourAgo(file);
        }
        const std::string fresh = name + ".~sav55555555";
        WriteFile(fresh, "being written\n");
        fs::create_directory(name + ".~sav11111111");
        WriteFile(dir_ / "store" / "second.txt", "a second name\n");
        WrittenAnHourAgo(dir_ / "store" / "second.txt");
        fs::create_hard_link(dir_ / "store" / "second.txt", name + ".~sav22222222");
        WriteFile(dir_ / "store" / "linked.txt", "linked\n");
        const bool linked = Link(dir_ / "store" / "linked.txt", name + ".~sav33333333");
        const std::string held = name + ".~sav44444444";
        WriteFile(held, "another program's\n");
        WrittenAnHourAgo(held);
        {
            HeldFile other(held);
            ASSERT_TRUE(other.Held());
            ASSERT_TRUE(Replace(target, leaf[0] == 'a' ? Replacement::kKeepFile : Replacement::kNewFile, "new\n"));
        }
        EXPECT_EQ(ReadFile(held), "another program's\n");
        EXPECT_EQ(WithoutCr(ReadFile(target)), "new\n");
        for (const std::string &file : left)
            EXPECT_FALSE(fs::exists(file)) << file;
        for (const std::string &file : kept)
            EXPECT_EQ(ReadFile(file), "the user's\n") << file;
        EXPECT_EQ(ReadFile(fresh), "being written\n");
        EXPECT_TRUE(fs::is_directory(name + ".~sav11111111"));
        EXPECT_EQ(ReadFile(name + ".~sav22222222"), "a second name\n");
        if (linked) {
            EXPECT_TRUE(fs::is_symlink(name + ".~sav33333333"));
            EXPECT_EQ(ReadFile(dir_ / "store" / "linked.txt"), "linked\n");
        }
        // Let go, it goes at the next look, by a relative name too.
        const fs::path before = fs::current_path();
        fs::current_path(dir_);
        RemoveLeftoverTemporaries(leaf);
        fs::current_path(before);
        EXPECT_FALSE(fs::exists(held));
    }
}

// Two programs saving the same file at once: the one that began first
// keeps its temporary file and commits it whole.
TEST_F(ReplacingFileTest, ASaveUnderWayInAnotherProgramIsLeftToIt)
{
    const fs::path target = dir_ / "a0s.inp";
    WriteFile(target, "old\n");
    fs::create_hard_link(target, dir_ / "store" / "second.inp");
    for (bool secondName : {true, false}) {
        SCOPED_TRACE(secondName ? "written in place" : "moved onto the name");
        if (!secondName)
            fs::remove(dir_ / "store" / "second.inp");
        ReplacingFile first(target.string(), Replacement::kKeepFile);
        ASSERT_TRUE(first.IsOpen());
        std::fputs("first\n", first.get());
        RemoveLeftoverTemporaries(target.string());
        {
            // (On Windows the file the first has open for writing is
            // refused to the second.)
            ReplacingFile second(target.string(), Replacement::kKeepFile);
        }
        ASSERT_TRUE(first.Finish());
        EXPECT_TRUE(first.Commit());
        EXPECT_EQ(WithoutCr(ReadFile(target)), "first\n");
        ExpectNoTemporaryFile();
        WriteFile(target, "old\n");
    }
}

}  // namespace

} // namespace replacing_file_test
