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

// A command line of the host's shell, run in the folder: natively by the
// shell, under Wine by starting the host's shell (Wine gives no handle to
// wait for such a program, so the line leaves its status in a file when it
// ends).  True when it ended with 0 within a minute.  The tests plant with
// it what a Windows program cannot make under Wine: Linux links, pipes.
bool OnTheHost(const fs::path &folder, const std::string &line)
{
#ifdef _WIN32
    // The build tree's Windows names are its Linux names behind "Z:".
    std::string unix = folder.generic_string();
    if (unix.size() < 2 || unix[1] != ':')
        return false;
    unix = unix.substr(2);
    const fs::path status = folder / ("host_status_" + std::to_string(GetCurrentProcessId()));
    fs::remove(status);
    std::string command = "/bin/sh -c \"cd '" + unix + "' && (" + line + "); echo $? > " +
                          status.filename().string() + ".part && mv " + status.filename().string() + ".part " +
                          status.filename().string() + "\"";
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int wait = 0; wait < 1200; ++wait, Sleep(50)) {
        std::ifstream in(status);
        int code = -1;
        if (in >> code) {
            in.close();
            fs::remove(status);
            return code == 0;
        }
    }
    return false;
#else
    return std::system(("cd '" + folder.string() + "' && (" + line + ")").c_str()) == 0;
#endif
}

// What the host sees in the folder, every name below it with its kind and
// the place a link leads to, and the sum of a file's bytes: one line each,
// sorted, but for the names given.
std::string HostListing(const fs::path &folder, const std::vector<std::string> &but = {})
{
    std::string skip;
    for (const std::string &name : but)
        skip += " ! -path './" + name + "'";
    const fs::path listing = folder.parent_path() / (folder.filename().string() + ".listing");
    if (!OnTheHost(folder, "{ find . -mindepth 1" + skip + " -printf '%p %y %l\\n'; find . -mindepth 1 -type f" +
                               skip + " -exec md5sum {} +; } | sort > '../" + listing.filename().string() + "'"))
        return "no listing";
    return ReadFile(listing);
}

// The lines of one listing that the other lacks, "-" for the first's and
// "+" for the second's: what a failure shows, rather than the listings.
std::string ListingChanges(const std::string &before, const std::string &after)
{
    const auto lines = [](const std::string &text) {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    };
    const std::vector<std::string> old = lines(before), now = lines(after);
    std::string changes;
    for (const std::string &line : old)
        if (std::find(now.begin(), now.end(), line) == now.end())
            changes += "- " + line + "\n";
    for (const std::string &line : now)
        if (std::find(old.begin(), old.end(), line) == old.end())
            changes += "+ " + line + "\n";
    return changes;
}

class ReplacingFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::absolute(fs::path(TRAZ_TEST_BINARY_DIR) / "replacing_file_test" /
                            testing::UnitTest::GetInstance()->current_test_info()->name());
#ifdef _WIN32
        // What an earlier run planted goes by the host's hand: Wine shows
        // a link to a folder as that folder, and a removal under Wine goes
        // into it.
        if (fs::exists(dir_.parent_path()))
            OnTheHost(dir_.parent_path(), "rm -rf '" + dir_.filename().string() + "'");
#endif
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

    // The same for a name the user opened: what it leads to is noted
    // first, as an Open notes it.
    bool ReplaceOpened(const fs::path &name, const std::string &text)
    {
        RememberFileIdentity(name.string(), nullptr);
        const bool replaced = Replace(name, Replacement::kKeepFile, text);
        ForgetFileIdentities();
        return replaced;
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

// Each kind of target of a save of what the user opened, with old content
// shorter and longer than the new: the content reaches every name of the
// file, and the file stays the kind it was.  (A second name of a file the
// user did not open is replaced: NothingPlantedIsWrittenThroughOrRemoved.)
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
        ASSERT_TRUE(ReplaceOpened(target, text));
        EXPECT_EQ(WithoutCr(ReadFile(target)), text);
        c.check();
        ExpectNoTemporaryFile();
    }
}

#ifndef _WIN32
// A target that is a symbolic link into another folder, which the user
// opened: the content reaches the file it names, and the link stays a link.
// (A program under Wine makes no Linux link; the GUI test
// editor_file_identity plants one.)
TEST_F(ReplacingFileTest, ALinkIntoAnotherFolderGetsTheContentAndStaysALink)
{
    const fs::path target = dir_ / "target.inp";
    const fs::path other = dir_ / "store" / "other.inp";
    WriteFile(other, "old\n");
    if (!Link(fs::path("store") / "other.inp", target))
        GTEST_SKIP() << "this system lets the test make no symbolic link";
    ASSERT_TRUE(ReplaceOpened(target, "new content\n"));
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
    RememberFileIdentity(target.string(), nullptr);
    ReplacingFile file(target.string(), Replacement::kKeepFile);
    ForgetFileIdentities();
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

// What a scratch file of the program holds before its content: the mark
// by which one that a stopped machine left is known, with its own name.
std::string ScratchMark(const std::string &leaf) { return "\x01TRAZ-GUI scratch file " + leaf + "\x01"; }

// What a machine stopped in the middle of a save left beside a target (a
// scratch file of its name, with the program's mark for that name, that
// no program holds and that was not written for a while) goes at the next
// save of that target, of either kind; a file that only looks like one
// (named so, but without the mark, or with another name's), one that is
// not a plain file of one name, one that another program holds and one
// written a moment ago (another computer's program may be at work on it)
// stay as they are.
TEST_F(ReplacingFileTest, WhatAStoppedMachineLeftGoesAtTheNextSave)
{
    for (const char *leaf : {"a0s.inp", "particle.wrk"}) {
        SCOPED_TRACE(leaf);
        const fs::path target = dir_ / leaf;
        const std::string name = target.string();
        WriteFile(target, "old\n");
        const auto leftover = [](const fs::path &path, const std::string &mark) {
            WriteFile(path, ScratchMark(mark) + "half written\n");
            WrittenAnHourAgo(path);
        };
        const std::vector<std::string> left = {name + ".~sav0badcafe", name + ".~sav00000000"};
        for (const std::string &file : left)
            leftover(file, fs::path(file).filename().string());
        std::vector<std::string> kept = {
            name + ".~savings",      name + ".~sav0badcaf",  name + ".~sav0badcafe0", name + ".~sav0badcafe.txt",
            name + "x.~sav0badcafe", name + ".~sav0badcafg", (dir_ / "b0s.inp.~sav0badcafe").string(),
            name + ".~sav12121212",  name + ".~sav34343434"};
        for (const std::string &file : kept) {
            WriteFile(file, "the user's\n");
            WrittenAnHourAgo(file);
        }
        // Marked, but for another name, or with no mark but the name.
        leftover(kept[kept.size() - 2], fs::path(name + ".~sav0badcafe").filename().string());
        WriteFile(kept.back(), ScratchMark(fs::path(kept.back()).filename().string()).substr(1));
        WrittenAnHourAgo(kept.back());
        const std::vector<std::string> markedKept = {kept[kept.size() - 2], kept.back()};
        kept.resize(kept.size() - 2);
#ifndef _WIN32
        // (Windows takes this for the same name as the first left.)
        kept.push_back(name + ".~sav0BADCAFE");
        WriteFile(kept.back(), "the user's\n");
        WrittenAnHourAgo(kept.back());
#endif
        const std::string fresh = name + ".~sav55555555";
        WriteFile(fresh, ScratchMark(fs::path(fresh).filename().string()) + "being written\n");
        fs::create_directory(name + ".~sav11111111");
        leftover(dir_ / "store" / "second.txt", fs::path(name + ".~sav22222222").filename().string());
        fs::create_hard_link(dir_ / "store" / "second.txt", name + ".~sav22222222");
        const std::string held = name + ".~sav44444444";
        leftover(held, fs::path(held).filename().string());
        {
            HeldFile other(held);
            ASSERT_TRUE(other.Held());
            ASSERT_TRUE(Replace(target, leaf[0] == 'a' ? Replacement::kKeepFile : Replacement::kNewFile, "new\n"));
        }
        EXPECT_EQ(WithoutCr(ReadFile(target)), "new\n");
        for (const std::string &file : left)
            EXPECT_FALSE(fs::exists(file)) << file;
        for (const std::string &file : kept)
            EXPECT_EQ(ReadFile(file), "the user's\n") << file;
        for (const std::string &file : markedKept)
            EXPECT_TRUE(fs::exists(file)) << file;
        EXPECT_TRUE(fs::exists(fresh));
        EXPECT_TRUE(fs::is_directory(name + ".~sav11111111"));
        EXPECT_TRUE(fs::exists(name + ".~sav22222222"));
        EXPECT_TRUE(fs::exists(held));
        // Let go, it goes at the next look, by a relative name too.
        const fs::path before = fs::current_path();
        fs::current_path(dir_);
        RemoveLeftoverTemporaries(leaf);
        fs::current_path(before);
        EXPECT_FALSE(fs::exists(held));
    }
}

// What the host plants at a name, as a shell line in the test's folder
// ("NAME" stands for the name; store/victim.txt is a file of someone
// else), and whether the name is then a link.
struct Planted {
    const char *kind;
    const char *line;
    bool link;
};

// A link that leads nowhere is one where the system shows it: Wine shows
// no such link (it leads to nothing a save could write or remove).
#ifdef _WIN32
const bool kLinkToNothingShown = false;
#else
const bool kLinkToNothingShown = true;
#endif
const Planted kPlanted[] = {
    {"a link to a file beside it", "ln -s victim.txt NAME", true},
    {"a link to a file in another folder", "ln -s store/victim.txt NAME", true},
    {"a link to a file of the same name in another folder", "cp store/victim.txt store/NAME && ln -s store/NAME NAME",
     true},
    {"a link to a link", "ln -s store/victim.txt NAME.via && ln -s NAME.via NAME", true},
    {"a link to a folder", "ln -s store NAME", true},
    {"a link leading nowhere", "ln -s nowhere NAME", kLinkToNothingShown},
    {"a second name of a file", "ln store/victim.txt NAME", false},
    {"a folder", "mkdir NAME", false},
    {"a pipe", "mkfifo NAME", false},
    {"a file", "cp store/victim.txt NAME", false},
};

std::string Planting(const std::string &line, const std::string &name)
{
    std::string text = line;
    for (size_t at; (at = text.find("NAME")) != std::string::npos;)
        text.replace(at, 4, name);
    return text;
}

// The files of someone else that planted things lead to, and one beside
// them, all written an hour ago.
const char kVictims[] = "mkdir -p store && echo victim > store/victim.txt && echo beside > victim.txt && "
                        "touch -d '-1 hour' store/victim.txt victim.txt";

// The one decision of whether a name is a link, over the things the host
// plants (under Wine, real Linux links, which Wine shows as the files they
// lead to): a name in a folder reached through a link is no link itself.
TEST_F(ReplacingFileTest, ALinkIsToldFromAFileOfItsOwn)
{
    std::string line = kVictims;
    for (size_t i = 0; i < std::size(kPlanted); ++i)
        line += " && " + Planting(kPlanted[i].line, "planted" + std::to_string(i));
    line += " && ln -s store via";
    if (!OnTheHost(dir_, line))
        GTEST_SKIP() << "the host's shell cannot plant links and pipes here";
    for (size_t i = 0; i < std::size(kPlanted); ++i)
        EXPECT_EQ(NameIsLink((dir_ / ("planted" + std::to_string(i))).string()), kPlanted[i].link)
            << kPlanted[i].kind;
    EXPECT_FALSE(NameIsLink((dir_ / "via" / "victim.txt").string()));
    EXPECT_TRUE(NameIsLink((dir_ / "via").string()));
    EXPECT_FALSE(NameIsLink((dir_ / "absent").string()));
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    EXPECT_TRUE(NameIsLink("planted0"));
    EXPECT_FALSE(NameIsLink("victim.txt"));
    fs::current_path(before);
}

// Where a name leads that a save would replace rather than write into, as
// the question of Save as tells it, over the things the host plants: a
// link and where it leads, a second name and how many names its file has,
// another file than the one noted, a file where a new scenario's name led
// to none; nothing for a file of its own, the file
// noted (a link the user opened too), nothing there, a folder or a pipe.
TEST_F(ReplacingFileTest, WhereANameLeadsIsToldAsTheSaveDecides)
{
    const std::string line = std::string(kVictims) +
                             " && ln -s store/victim.txt link && ln store/victim.txt second && echo own > own && "
                             "mkdir folder && mkfifo pipe && ln -s store/victim.txt opened && echo read > noted && "
                             "ln -s store nested && echo one > nested/one.txt && ln -s nowhere dangling";
    if (!OnTheHost(dir_, line))
        GTEST_SKIP() << "the host's shell cannot plant links and pipes here";
    ForgetFileIdentities();
    RememberFileIdentity((dir_ / "opened").string(), nullptr);
    RememberFileIdentity((dir_ / "noted").string(), nullptr);
    RememberFileIdentity((dir_ / "fresh").string(), nullptr);
    ASSERT_TRUE(OnTheHost(dir_, "echo other > noted.new && mv noted.new noted && echo put > fresh"));
    struct Case {
        const char *name;
        NameLead::Kind kind;
        unsigned names;
    };
    const Case cases[] = {
        {"link", NameLead::kLink, 0},           {"second", NameLead::kSecondName, 2},
        {"noted", NameLead::kAnotherFile, 0},   {"fresh", NameLead::kFileWhereNone, 0},
        {"own", NameLead::kNone, 0},            {"opened", NameLead::kNone, 0},
        {"folder", NameLead::kNone, 0},         {"pipe", NameLead::kNone, 0},
        {"absent", NameLead::kNone, 0},         {"dangling", NameLead::kNone, 0},
        {"nested/one.txt", NameLead::kNone, 0}, {"nested", NameLead::kNone, 0},
    };
    for (const Case &c : cases) {
        const NameLead lead = WhereNameLeads((dir_ / c.name).string());
        EXPECT_EQ(lead.kind, c.kind) << c.name;
        EXPECT_EQ(lead.names, c.names) << c.name;
        // The file a link leads to is named with its folder.
        const std::string to = (fs::path("store") / "victim.txt").make_preferred().string();
        if (c.kind == NameLead::kLink) {
            EXPECT_EQ(lead.to.substr(lead.to.size() - std::min(lead.to.size(), to.size())), to) << lead.to;
            EXPECT_EQ(lead.to.find("\\\\?\\"), std::string::npos) << lead.to;
        } else {
            EXPECT_EQ(lead.to, "") << c.name;
        }
    }
    ForgetFileIdentities();
}

// The suffixes the tests give temporary files: ".~sav" and the attempt's
// number, so that things can be planted at the names a save tries first.
std::string CountedSuffix(int attempt)
{
    char text[16];
    std::snprintf(text, sizeof text, ".~sav%08x", static_cast<unsigned>(attempt));
    return text;
}

// Every thing the host plants, at every name a save makes or removes
// there but its target (the first names its temporary and scratch files
// try, a leftover's name) and at the target itself, before the save or
// once it has begun, for a save of each kind: the save writes its target,
// and nothing else under the folder is changed or removed, nothing planted
// is written through.  A name nothing is noted under (one the user did not
// open) gets a file of the program's own in place of a link or a second
// name; a new scenario's name, noted as leading to no file, refuses any
// file put there.  A target that is a folder or a pipe is refused, with the
// reason.
TEST_F(ReplacingFileTest, NothingPlantedIsWrittenThroughOrRemoved)
{
    enum class Noted { kNothing, kNoFile };
    struct Role {
        const char *what;
        const char *target;
        Replacement how;
        bool exists;                     // the target is a file before the save
        std::vector<std::string> names;  // where things are planted (after the target's name)
        Noted noted = Noted::kNothing;
        bool during = false;             // planted once the save has begun
    };
    const Role roles[] = {
        {"the first names of a save's files, the file there", "a0s.inp", Replacement::kKeepFile, true,
         {".~sav00000000", ".~sav00000001"}},
        {"the first names of a save's files, a new file", "a0s.inp", Replacement::kKeepFile, false,
         {".~sav00000000", ".~sav00000001"}},
        {"the first names of the work file's files", "particle.wrk", Replacement::kNewFile, true,
         {".~sav00000000", ".~sav00000001"}},
        {"a leftover's name", "a0s.inp", Replacement::kKeepFile, true, {".~sav0badcafe"}},
        {"the work file's name", "particle.wrk", Replacement::kNewFile, false, {""}},
        {"the input file's name", "a0s.inp", Replacement::kKeepFile, false, {""}},
        {"a new scenario's name", "a0s.inp", Replacement::kKeepFile, false, {""}, Noted::kNoFile},
        {"a new scenario's name, once the save began", "a0s.inp", Replacement::kKeepFile, false, {""},
         Noted::kNoFile, true},
    };
    struct Case {
        const Planted *planted;
        const Role *role;
        fs::path folder;
    };
    std::vector<Case> cases;
    std::string line;
    std::vector<std::string> targets;
    // A new scenario's name is noted as leading to no file before anything
    // is planted.
    ForgetFileIdentities();
    for (const Role &role : roles)
        for (const Planted &planted : kPlanted) {
            const std::string folder = "case" + std::to_string(cases.size());
            cases.push_back({&planted, &role, dir_ / folder});
            if (role.noted == Noted::kNoFile)
                RememberFileIdentity((dir_ / folder / role.target).string(), nullptr);
            line += std::string(line.empty() ? "" : " && ") + "mkdir " + folder + " && cd " + folder + " && " +
                    kVictims;
            if (role.exists)
                line += std::string(" && echo old > ") + role.target;
            // What is planted once the save began waits beside, and is
            // moved to its name then.
            for (const std::string &after : role.names)
                line += " && " + Planting(planted.line, role.target + after + (role.during ? ".ready" : ""));
            line += " && cd ..";
            targets.push_back(folder + "/" + role.target);
            if (role.during)
                targets.push_back(folder + "/" + role.target + ".ready");
        }
    if (!OnTheHost(dir_, line))
        GTEST_SKIP() << "the host's shell cannot plant links and pipes here";
    const std::string before = HostListing(dir_, targets);
    SetTemporarySuffixForTests(&CountedSuffix);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.planted->kind) + " at " + c.role->what);
        const fs::path target = c.folder / c.role->target;
        // A folder at the target's name is never replaced, nor is a pipe
        // at a file's that is kept; a pipe or a link to a folder at the
        // work file's name is where the system lets a file take its name
        // (not under Wine, which takes that for the folder).  A file put
        // at a new scenario's name before the save is refused; one put
        // there once it began is replaced as anything else is.
        const std::string kind = c.planted->kind;
        const bool atTarget = c.role->names == std::vector<std::string>{""};
        const bool mustRefuse =
            atTarget && !c.role->during &&
            (kind == "a folder" || (kind == "a pipe" && c.role->how == Replacement::kKeepFile));
        const bool mayRefuse = atTarget && (kind == "a folder" || kind == "a pipe" || kind == "a link to a folder");
        const bool leadsElsewhere = atTarget && !c.role->during && c.role->noted == Noted::kNoFile &&
                                    !mayRefuse && kind != "a link leading nowhere";
        ReplacingFile file(target.string(), c.role->how);
        if (c.role->during && file.IsOpen()) {
            ASSERT_TRUE(OnTheHost(c.folder, "mv " + std::string(c.role->target) + ".ready " + c.role->target));
        }
        const bool done = file.IsOpen() && std::fputs("new\n", file.get()) >= 0 && file.Finish() && file.Commit();
        EXPECT_EQ(file.LeadsElsewhere(), leadsElsewhere);
        EXPECT_EQ(file.NoFileWasThere(), leadsElsewhere);
        if (!done) {
            EXPECT_TRUE(mayRefuse || leadsElsewhere) << file.Reason();
            if (mayRefuse) {
                EXPECT_EQ(file.Reason(),
                          kind == "a pipe" ? "It is a device or a pipe, not a file." : "It is a folder, not a file.");
            }
            continue;
        }
        EXPECT_FALSE(mustRefuse || leadsElsewhere);
        EXPECT_EQ(WithoutCr(ReadFile(target)), "new\n");
        RemoveLeftoverTemporaries(target.string());
    }
    ForgetFileIdentities();
    SetTemporarySuffixForTests(nullptr);
    EXPECT_EQ(ListingChanges(before, HostListing(dir_, targets)), "");
}

// A link planted at a leftover's name that leads to a scratch file a
// stopped machine left elsewhere, of the same name and with the mark for
// it, is not followed: the file it leads to stays, as does the link.  (Wine
// shows such a link as the file it leads to, and a removal through what it
// opened would remove that file.)
TEST_F(ReplacingFileTest, ALeftoverIsNeverRemovedThroughALink)
{
    const std::string mark = ScratchMark("a0s.inp.~sav0badcafe");
    WriteFile(dir_ / "a0s.inp", "old\n");
    WriteFile(dir_ / "store" / "a0s.inp.~sav0badcafe", mark + "half written\n");
    WrittenAnHourAgo(dir_ / "store" / "a0s.inp.~sav0badcafe");
    if (!OnTheHost(dir_, "ln -s store/a0s.inp.~sav0badcafe a0s.inp.~sav0badcafe"))
        GTEST_SKIP() << "the host's shell cannot plant links here";
    const std::string before = HostListing(dir_, {"a0s.inp"});
    RemoveLeftoverTemporaries((dir_ / "a0s.inp").string());
    EXPECT_TRUE(Replace(dir_ / "a0s.inp", Replacement::kKeepFile, "new\n"));
    EXPECT_EQ(ListingChanges(before, HostListing(dir_, {"a0s.inp"})), "");
    EXPECT_EQ(ReadFile(dir_ / "store" / "a0s.inp.~sav0badcafe"), mark + "half written\n");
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
        RememberFileIdentity(target.string(), nullptr);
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
    ForgetFileIdentities();
}

}  // namespace

} // namespace replacing_file_test
