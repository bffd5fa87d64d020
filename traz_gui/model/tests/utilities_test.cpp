// Common utilities: trimming, comparisons and rounding, plain arrays, paths,
// checked file opening and file helpers, and the window helpers against the
// toolkit fake.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fakes.h"
#include "ge_list.h"
#include "ruv.h"
#include "utilities.h"

namespace fs = std::filesystem;

namespace {

// Fixture for the tests that touch disk, the current directory or the fake's record. Each test
// gets a fresh scratch folder under the test binary directory and a reset fake, and both are
// cleaned up again after it. Tests declared with TEST do not get this fixture.
class Utilities : public ::testing::Test {
protected:
    // The fake is reset first, so recorded error boxes start empty. The folder is removed before
    // it is created, so files left by an earlier, aborted run cannot change results such as
    // "present.txt" already existing.
    void SetUp() override
    {
        fakes::Reset();
        dir_ = fs::path(TRAZ_TEST_BINARY_DIR) / "model_utilities_files";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
        fakes::Reset();
    }
    // Writes in binary, so bytes such as "\r\n", NUL and 0x1a reach the disk unchanged. Returns
    // the full path for the functions under test.
    std::string File(const std::string &name, const std::string &content)
    {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    fs::path dir_;
};

// TrimBlanks copies into one static buffer. These cases pin its limit: a trimmed length of 255
// comes back whole, while 256 gives "" because the length must be below the buffer size. Only the
// trimmed length counts, so 300 blanks on each side of "x" still fit.
TEST(Trim, Blanks)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"  abc  ", "abc"},
        {"     ", ""},
        {"\t a b \r\n", "a b"},
        {"", ""},
        {std::string(255, 'x'), std::string(255, 'x')},
        {std::string(300, ' ') + "x" + std::string(300, ' '), "x"},
        {std::string(256, 'x'), ""},  // does not fit: refused, never cut
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::string(TrimBlanks(c.in.c_str())), c.out) << "'" << c.in << "'";
    EXPECT_STREQ(TrimBlanks(nullptr), "");
    // The shared buffer may be handed back in, as the parsers do.
    EXPECT_STREQ(TrimBlanks(TrimBlanks("   inner  ")), "inner");

    // TrimLine works in place on the caller's buffer with no size limit, so 400 characters survive
    // where TrimBlanks would refuse them.
    char line[512];
    std::snprintf(line, sizeof line, "  %s \n", std::string(400, 'y').c_str());
    TrimLine(line);
    EXPECT_EQ(std::string(line), std::string(400, 'y'));
    char empty[] = " \n";
    TrimLine(empty);
    EXPECT_STREQ(empty, "");
}

// StringToUpper returns the number of characters it walked, here 7. CompareNoCase is
// CompareNoCaseN with the largest size_t and stops at the first NUL. So for "abc" against "abcd"
// it compares '\0' with 'd' and gives a negative result.
TEST(Trim, CaseAndBlankTests)
{
    char text[] = "MixEd 1";
    EXPECT_EQ(StringToUpper(text), 7);
    EXPECT_STREQ(text, "MIXED 1");
    EXPECT_EQ(IsBlankString(nullptr), 1);
    EXPECT_EQ(IsBlankString(" \t\n"), 1);
    EXPECT_EQ(IsBlankString(" x "), 0);
    EXPECT_EQ(CompareNoCase("abc", "ABC"), 0);
    EXPECT_LT(CompareNoCase("abc", "abcd"), 0);
    EXPECT_GT(CompareNoCase("b", "A"), 0);
    EXPECT_EQ(CompareNoCaseN("abcX", "ABCy", 3), 0);

    char *copy = CopyString("text");
    EXPECT_STREQ(copy, "text");
    GE_Free(copy);
    // The head is (9 - 3) / 2 = 3 characters and the tail is 9 - 3 - 3 = 3, which gives
    // "abc...rst". A text not longer than the limit is copied whole. Results come from the GE
    // allocator and are released with GE_Free.
    char *abbreviated = AbbreviateMiddle("abcdefghijklmnopqrst", 9);
    EXPECT_STREQ(abbreviated, "abc...rst");
    GE_Free(abbreviated);
    abbreviated = AbbreviateMiddle("short", 9);
    EXPECT_STREQ(abbreviated, "short");
    GE_Free(abbreviated);

    // "%#15.7e" right-aligns in 15 columns, so 1.0 ("1.0000000e+00", 13 characters) gets two
    // leading spaces and -2.5 gets one. Each function returns its own static buffer, which its
    // next call overwrites.
    EXPECT_STREQ(FormatExponential(1.0), "  1.0000000e+00");
    EXPECT_STREQ(FormatExponentialFloat(-2.5f), " -2.5000000e+00");
    // The formatted text needs 253 characters, more than the first 100-byte block. vsnprintf
    // reports 253, so the block is reallocated to 254 bytes and formatted again. The block comes
    // from malloc, hence std::free.
    char *long_text = FormatAlloc("%s-%d", std::string(250, 'z').c_str(), 42);
    ASSERT_NE(long_text, nullptr);
    EXPECT_EQ(std::string(long_text), std::string(250, 'z') + "-42");
    std::free(long_text);
}

// RoundHalfUp takes the floor and moves up when the fraction is at least 0.5. For -2.5 the floor
// is -3 with fraction 0.5, so ceil gives -2. For -2.6 the fraction is 0.4, so the result stays -3.
TEST(Numbers, RoundingAndTolerances)
{
    const double rounding[][2] = {{2.5, 3}, {-2.5, -2}, {2.4, 2}, {-2.6, -3}, {0.5, 1}, {-0.5, 0}};
    for (const auto &r : rounding)
        EXPECT_EQ(RoundHalfUp(r[0]), r[1]) << r[0];

    // CompareDoublesTol uses the plain difference when either value is below 1 in size, and a / b
    // - 1 otherwise. For example, 1000 / 1000.5 - 1 is about -0.0005, within 0.001, so the result
    // is 0. For 0.1 and 0.2 the difference 0.1 is not below 0.05, so the result is -1. For 5 and
    // -5 the ratio gives -2, and a > b, so the result is 1.
    const struct {
        double a, b, t;
        int result;
    } tol[] = {
        {1000, 1000.5, 0.001, 0},  // relative 0.0005
        {0.1, 0.2, 0.05, -1},      // absolute below 1
        {0.2, 0.1, 0.05, 1},
        {5, -5, 0.1, 1},
        {0, 0, 1e-9, 0},
        {1e6, 1.1e6, 0.05, -1},
    };
    for (const auto &c : tol) {
        EXPECT_EQ(CompareDoublesTol(c.a, c.b, c.t), c.result) << c.a << " " << c.b;
        // The float version widens its arguments to double and must give the same answers.
        EXPECT_EQ(CompareFloatsTol(static_cast<float>(c.a), static_cast<float>(c.b),
                                   static_cast<float>(c.t)),
                  c.result);
    }
}

// The unit square is closed implicitly from the last vertex back to the first. The result is 1
// inside, -1 outside and 0 on an edge or vertex; (0.999, 0.001), just inside a corner, still
// counts as inside.
TEST(Numbers, PointInPolygon)
{
    const double x[] = {0, 1, 1, 0};
    const double y[] = {0, 0, 1, 1};
    const struct {
        double px, py;
        int result;
    } cases[] = {{0.5, 0.5, 1}, {2, 0.5, -1}, {0.5, 0, 0}, {0, 0.5, 0}, {1, 1, 0},
                 {0.5, 1.5, -1}, {-0.5, -0.5, -1}, {0.999, 0.001, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(PointInPolygon(x, y, 4, c.px, c.py), c.result) << c.px << "," << c.py;
    EXPECT_EQ(PointInPolygon(nullptr, y, 4, 0.5, 0.5), -1);
}

// ParseBoolean takes the first blank-delimited word and matches it, ignoring case, against four
// words; " rest" is ignored, but "truex" is a single word and fails. On a match it returns 0 and
// sets the value; otherwise it returns 1.
TEST(Numbers, ParseBoolean)
{
    const struct {
        const char *text;
        int result;
        int16_t value;
    } cases[] = {{".TRUE.", 0, 1}, {"  .false. rest", 0, 0}, {"True", 0, 1},
                 {"false", 0, 0},  {"yes", 1, 7},            {"", 1, 7},
                 {"truex", 1, 7}};
    for (const auto &c : cases) {
        // The sentinel 7 shows that a failed parse leaves the value untouched.
        int16_t value = 7;
        EXPECT_EQ(ParseBoolean(c.text, &value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// ArrayInsert places the element after index, and -1 means the front; a null array requires -1 and
// a count of 0. Trace: {10}, then after 0 gives {10, 20}, after 0 again gives {10, 30, 20}, and
// the front gives {5, 10, 30, 20}.
TEST(Arrays, InsertAndDelete)
{
    int count = 0;
    int *a = nullptr;
    const int values[] = {10, 20, 30, 5};
    a = static_cast<int *>(ArrayInsert(-1, a, &count, &values[0], sizeof(int)));  // {10}
    a = static_cast<int *>(ArrayInsert(count - 1, a, &count, &values[1], sizeof(int)));  // append
    a = static_cast<int *>(ArrayInsert(0, a, &count, &values[2], sizeof(int)));  // after 0
    a = static_cast<int *>(ArrayInsert(-1, a, &count, &values[3], sizeof(int)));  // front
    ASSERT_EQ(count, 4);
    EXPECT_EQ(std::vector<int>(a, a + 4), (std::vector<int>{5, 10, 30, 20}));

    // ArrayDelete shifts the tail down and zeroes the freed last slot without shrinking the block.
    // That is why a[3] can still be read, as 0, and the call returns the new count.
    EXPECT_EQ(ArrayDelete(1, a, &count, sizeof(int)), 3);
    EXPECT_EQ(std::vector<int>(a, a + 4), (std::vector<int>{5, 30, 20, 0}));  // last zeroed

    // When reallocation fails, ArrayInsert returns the old block and leaves the count alone, so
    // the caller still holds a valid array.
    int *before = a;
    {
        fakes::FailingAllocator failing(1);
        a = static_cast<int *>(ArrayInsert(0, a, &count, &values[0], sizeof(int)));
    }
    EXPECT_EQ(a, before);
    EXPECT_EQ(count, 3);
    GE_Free(a);

    // Alloc2DArray makes one pointer table and then one block per row, 4 allocations for 3 rows,
    // which the loop fails one by one. A failed row frees the rows already made and the table, and
    // the call returns nullptr.
    void **rows = Alloc2DArray(3, 4, sizeof(double));
    ASSERT_NE(rows, nullptr);
    static_cast<double *>(rows[2])[3] = 1.5;
    Free2DArray(rows, 3);
    for (int nth = 1; nth <= 4; ++nth) {
        fakes::FailingAllocator failing(nth);
        EXPECT_EQ(Alloc2DArray(3, 4, sizeof(double)), nullptr) << nth;
    }
}

// Both separator styles split a path, and a path with no separator gives the name itself and ".".
// Each function returns a static holder that its next call overwrites. PathFileName goes through
// the toolkit's path parser instead.
TEST(Paths, Components)
{
    EXPECT_STREQ(PathBaseName("C:\\a\\b.inp"), "b.inp");
    EXPECT_STREQ(PathBaseName("dir/sub/f.hyd"), "f.hyd");
    EXPECT_STREQ(PathBaseName("plain"), "plain");
    EXPECT_STREQ(PathDirName("C:\\a\\b.inp"), "C:\\a");
    EXPECT_STREQ(PathDirName("dir/sub/f.hyd"), "dir/sub");
    EXPECT_STREQ(PathDirName("plain"), ".");
    EXPECT_STREQ(PathFileName("dir/sub/f.hyd"), "f.hyd");
    EXPECT_STREQ(PathFileName("C:\\a\\noext"), "noext");
    char path[] = "a/b/c";
    SlashesToBackslashes(path);
    EXPECT_STREQ(path, "a\\b\\c");
}

// MakeRelativePath requires the same first character, otherwise it copies the path whole. It drops
// trailing separators from the folder and compares components. Each unmatched folder component
// adds "..", and the rest of the path is kept as written. So "C:\a\b" and "C:\a\c\f.inp" share 2
// components and give "..\c\f.inp", while "/work/q/f.inp" keeps its '/'.
TEST(Paths, Relative)
{
    const struct {
        const char *dir;
        const char *path;
        const char *result;
    } cases[] = {
        {"C:\\a\\b", "C:\\a\\c\\f.inp", "..\\c\\f.inp"},
        {"C:\\a\\b\\", "C:\\a\\b\\f.inp", "f.inp"},
        {"C:\\a\\b", "C:\\x\\y", "..\\..\\x\\y"},
        {"C:\\a\\b\\c", "C:\\a", "..\\.."},
        {"C:\\a\\b", "D:\\x", "D:\\x"},          // other first character
        {"C:\\a", "Cx\\b", "Cx\\b"},              // nothing in common
        {"/work/p", "/work/q/f.inp", "..\\q/f.inp"},
    };
    for (const auto &c : cases) {
        char out[64];
        EXPECT_EQ(MakeRelativePath(c.dir, c.path, out, sizeof out), 1);
        EXPECT_STREQ(out, c.result) << c.dir << " | " << c.path;
    }
    // The result is cut to 5 characters plus NUL, "..\c\", and the call still returns 1.
    char small[6];
    MakeRelativePath("C:\\a\\b", "C:\\a\\c\\f.inp", small, sizeof small);
    EXPECT_STREQ(small, "..\\c\\");
}

// A path with a drive or a leading separator is copied unchanged; others are joined to the current
// directory and normalised by the toolkit. The current directory is restored before the failing
// change, so the test leaves it as it found it. No error boxes are expected at any point.
TEST_F(Utilities, AbsolutePathsAndDirectories)
{
    const fs::path cwd = fs::current_path();
    char out[512];
    ASSERT_EQ(MakeAbsolutePath("sub/../f.inp", out, sizeof out), 1);
    EXPECT_EQ(fs::path(out), (cwd / "f.inp").lexically_normal());
    ASSERT_EQ(MakeAbsolutePath("sub/..", out, sizeof out), 1);
    EXPECT_EQ(fs::path(out), cwd.lexically_normal());
    ASSERT_EQ(MakeAbsolutePath("C:\\x\\y.inp", out, sizeof out), 1);
    EXPECT_STREQ(out, "C:\\x\\y.inp");

    const char *text = GetCurrentDirectoryText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(fs::path(text), cwd);
    ASSERT_EQ(ChangeDirectory(dir_.string().c_str()), 1);
    EXPECT_EQ(fs::current_path(), dir_);
    ASSERT_EQ(ChangeDirectory(cwd.string().c_str()), 1);
    EXPECT_EQ(ChangeDirectory((dir_ / "missing").string().c_str()), 0);
    EXPECT_EQ(fs::current_path(), cwd);
    EXPECT_TRUE(fakes::Entries().empty());
}

// A relative name is joined to the folder with '/', and '\' becomes '/'. A drive, a leading '/' or
// "//" is kept as the root. ".." takes back the last kept name; with none left, it is dropped when
// rooted and kept in front otherwise. Traces: "rel/dir/../../../up" gives "../up", and "/" + ".."
// is "//..", whose root "//" swallows the "..".
TEST(ResolvePathIn, NamesAreTakenInTheFolderAndResolvedByName)
{
    const struct {
        const char *directory, *path, *resolved;
    } cases[] = {
        {"Z:/w/A", "../hyd/flow2.hyd", "Z:/w/hyd/flow2.hyd"},
        {"Z:/w/A", "hyd/./flow2.hyd", "Z:/w/A/hyd/flow2.hyd"},
        {"Z:/w/A/", "sub\\..\\run.inp", "Z:/w/A/run.inp"},
        {"Z:/w/A", "C:\\data\\x.hyd", "C:/data/x.hyd"},      // a name with a drive stays where it is
        {"Z:/w/A", "/tmp/x.hyd", "/tmp/x.hyd"},
        {"Z:/", "../../x.hyd", "Z:/x.hyd"},                  // nothing above the root
        {"//server/share/w", "../x.hyd", "//server/share/x.hyd"},
        {"", "a/../../b.hyd", "../b.hyd"},                    // no folder: stays relative
        {nullptr, "x.hyd", "x.hyd"},
        {"Z:/w/A", "a/b/../../../..", "Z:/"},
        {"rel/dir", "../../../up", "../up"},
        {"a/b", "../c/./d/..", "a/c"},
        {"a", "..", "."},
        {"C:", "data/../x", "C:/x"},                          // a folder of a drive alone
        {"", "C:..", "C:.."},
        {"", "C:/..", "C:/"},
        {"/", "..", "//"},
        {"", "///x//y/", "//x/y"},
        {"//s", "../../t", "//t"},
        {"Z:\\w\\A", "..\\..\\..\\b", "Z:/b"},
        {"w", "./", "w"},
    };
    for (const auto &c : cases) {
        char out[64];
        ASSERT_EQ(ResolvePathIn(c.directory, c.path, out, sizeof out), 1) << c.path;
        EXPECT_STREQ(out, c.resolved) << (c.directory ? c.directory : "(null)") << " + " << c.path;
    }
    // "Z:/w/flow2.hyd" needs 15 bytes, so the call returns 0 and out stays empty, since it is
    // cleared first. An empty name also returns 0.
    char small[8] = "x";
    EXPECT_EQ(ResolvePathIn("Z:/w", "flow2.hyd", small, sizeof small), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(ResolvePathIn("Z:/w", "", small, sizeof small), 0);
}

// The fit tries the whole path, then "...\" plus what follows each separator from the left, then
// "..." plus the last component with leading characters dropped. The prefix is "...\" even for '/'
// paths. The 54-character name ends as "..." + 29 'a' + ".inp", which is 36 characters.
TEST_F(Utilities, ShortenPathForMessage)
{
    // The fake measures 6 pixels a character: 216 pixels hold 36.
    const int live = fakes::LiveWindowCount();
    const std::string longName = "C:\\" + std::string(50, 'a') + ".inp";
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"C:\\short.inp", "C:\\short.inp"},
        {"C:\\data\\projects\\harbour\\scenario\\run01\\input.inp",
         "...\\harbour\\scenario\\run01\\input.inp"},
        {"/data/projects/harbour/scenario/run01/input.inp", "...\\harbour/scenario/run01/input.inp"},
        {longName, "..." + std::string(29, 'a') + ".inp"},
        {"", "Filename unknown"},
    };
    for (const auto &c : cases) {
        const std::string shown = ShortenPathForMessage(c.path.c_str());
        EXPECT_EQ(shown, c.shown) << c.path;
        EXPECT_LE(shown.size(), 36u);
    }
    EXPECT_EQ(fakes::LiveWindowCount(), live);  // the measuring window is gone

    // "...\file.inp" has 12 characters, over 10, so the last component loses one character and
    // gives "...ile.inp". Control 6 does not exist, so the call returns 0.
    const RUV_RECT r = {0, 0, 100, 300};
    RUV_WIN page = fakes::CreateTestWindow(r);
    const RUV_RECT c = {10, 10, 34, 70};  // 60 pixels: 10 characters
    ASSERT_NE(ruv_ctl_create(18, &c, "", page, 0x10, nullptr, 5), NULL_WIN);
    EXPECT_EQ(FitTextToControl("C:\\dir\\file.inp", page, 5), 1);
    EXPECT_EQ(fakes::WindowTitle(ruv_win_get_ctl(page, 5)), "...ile.inp");
    EXPECT_EQ(FitTextToControl("C:\\dir\\file.inp", page, 6), 0);
    ruv_vobj_destroy(page);
}

TEST_F(Utilities, OpenFileChecked)
{
    // The pointer is preset to a non-null value to show that OpenFileChecked clears it even when
    // it fails.
    FILE *f = reinterpret_cast<FILE *>(&f);
    EXPECT_EQ(OpenFileChecked("", &f, 0), 0);
    EXPECT_EQ(f, nullptr);
    EXPECT_TRUE(fakes::Entries().empty());  // an empty path is silent

    const std::string missingDir = (dir_ / "no" / "such" / "directory" / "out.inp").string();
    // When opening fails, the readability check chooses the message. In write mode an unreadable
    // path gives "Cannot create file!", and in read mode it gives "File does not exist!". Both
    // messages show the shortened path.
    EXPECT_EQ(OpenFileChecked(missingDir.c_str(), &f, 1), 0);
    const std::string missingFile = (dir_ / "absent.inp").string();
    EXPECT_EQ(OpenFileChecked(missingFile.c_str(), &f, 0), 0);
    const std::vector<std::string> errors = fakes::Texts("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], std::string(ShortenPathForMessage(missingDir.c_str())) +
                             "\n\nCannot create file!");
    EXPECT_EQ(errors[1], std::string(ShortenPathForMessage(missingFile.c_str())) +
                             "\n\nFile does not exist!");

    const std::string present = File("present.txt", "hello\n");
    ASSERT_EQ(OpenFileChecked(present.c_str(), &f, 0), 1);
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(FileIsReadable(present.c_str()), 1);
    EXPECT_EQ(FileIsReadable(missingFile.c_str()), 0);
}

TEST_F(Utilities, FileHelpers)
{
    const std::string text = File("text.txt", "plain text\twith blanks\r\n");
    const std::string binary = File("binary.bin", std::string("abc\0def", 7));
    const std::string lateBinary = File("late.bin", std::string(200, 'x') + '\x01');
    // IsTextFile reads at most 200 characters in text mode. Any character that is neither space
    // nor printable makes the file binary, so the 0x01 in byte 201 is never seen.
    EXPECT_EQ(IsTextFile(text.c_str()), 1);
    EXPECT_EQ(IsTextFile(binary.c_str()), 0);
    EXPECT_EQ(IsTextFile(lateBinary.c_str()), 1);  // only the first 200 count

    const std::string same = File("same.txt", "plain text\twith blanks\r\n");
    const std::string longer = File("longer.txt", "plain text\twith blanks\r\nmore");
    // CompareFiles reads both files byte by byte, so EOF against a character is a mismatch. Its
    // error message carries the full path, not a shortened one.
    EXPECT_EQ(CompareFiles(text.c_str(), same.c_str()), 1);
    EXPECT_EQ(CompareFiles(text.c_str(), binary.c_str()), 0);
    // A file that is a prefix of the other is not equal to it.
    EXPECT_EQ(CompareFiles(text.c_str(), longer.c_str()), 0);
    EXPECT_EQ(CompareFiles(longer.c_str(), text.c_str()), 0);
    fakes::ClearRecord();
    const std::string absent = (dir_ / "absent").string();
    EXPECT_EQ(CompareFiles(text.c_str(), absent.c_str()), 0);
    EXPECT_EQ(fakes::Texts("error"), std::vector<std::string>{"Cannot open file " + absent});
    // The record keeps a message whole, however long.
    fakes::ClearRecord();
    const std::string farAbsent = (dir_ / std::string(1100, 'n')).string();
    EXPECT_EQ(CompareFiles(farAbsent.c_str(), text.c_str()), 0);
    EXPECT_EQ(fakes::Texts("error"), std::vector<std::string>{"Cannot open file " + farAbsent});

    // The name is created as a real file, so it exists until the caller removes it. The name is
    // released with GE_Free.
    char *temp = MakeTempFileName("qnx");
    ASSERT_NE(temp, nullptr);
    EXPECT_TRUE(fs::exists(temp));
    EXPECT_NE(fs::path(temp).filename().string().find("qnx"), std::string::npos);
    fs::remove(temp);
    GE_Free(temp);

    // The copy keeps every byte (line ends, NUL, end-of-file marks).
    const std::string raw = std::string("line\r\nnext\n\0\x1a tail", 18);
    const std::string source = File("source.bin", raw);
    const std::string destination = (dir_ / "copy.bin").string();
    // The copy goes source to temporary file to destination, all in binary mode, and the temporary
    // file is removed afterwards. A missing source returns 0.
    EXPECT_EQ(CopyFileViaTemp(source.c_str(), destination.c_str()), 1);
    EXPECT_EQ(CompareFiles(source.c_str(), destination.c_str()), 1);
    EXPECT_EQ(fs::file_size(destination), raw.size());
    EXPECT_EQ(CopyFileViaTemp(absent.c_str(), destination.c_str()), 0);
}

// The names Windows takes for devices in every folder, in any case and
// with any extension, and names that only look like them.
TEST(Paths, DeviceNames)
{
    // Only the last component is checked, up to its first '.', with trailing blanks and colons cut
    // and the case folded. A name with a drive and no separator skips its two-character drive
    // prefix. COM and LPT need a single digit from 1 to 9, so "com0", "lpt10", "a.con" and ".con"
    // are not devices.
    for (const char *device : {"con", "PRN", "aux", "Nul", "com1", "COM9", "lpt1", "lpt9", "prn.mdp", "nul.inp",
                               "lpt1.mdp.inp", "con .txt", "aux:", "c:nul", "C:\\work\\com3.inp", "sub/lpt2",
                               "nul.", "con.~sav0badcafe"})
        EXPECT_TRUE(IsDeviceName(device)) << device;
    for (const char *file : {"", "conx", "con1", "com", "com0", "lpt10", "lptx", "xcon", "a.con", "con_1.inp",
                             "nul\\a.inp", "C:\\con\\a.mdp", "comm1.inp", ".con", "null"})
        EXPECT_FALSE(IsDeviceName(file)) << file;
}

// A device's name is no file's, even where a file bears it (as a file of
// another system may): it is not read, and the reason says what it is.
// (Under Windows the name reaches the device itself, which is not written
// here.)
TEST_F(Utilities, ADeviceNameIsNotReadAsAFile)
{
    // OpenRegularFile checks the name before any stat or open, so it refuses even a real file. The
    // status is preset to OPEN so the test can see it overwritten.
    for (const char *name : {"lpt1.inp", "CON", "prn.mdp"}) {
#ifdef _WIN32
        const std::string path = (dir_ / name).string();
#else
        // On other systems the file is really created, showing that the refusal comes from the
        // name alone.
        const std::string path = File(name, "'V3.66.00'\n");
#endif
        int status = REGULAR_FILE_OPEN;
        std::string why;
        EXPECT_EQ(OpenRegularFile(path.c_str(), "r", 1000, &status, nullptr, &why), nullptr) << name;
        EXPECT_EQ(status, REGULAR_FILE_NOT_REGULAR) << name;
        EXPECT_EQ(why, kDeviceReason) << name;
    }
}

TEST_F(Utilities, AskYesNo)
{
    fakes::ScriptAsk(0);
    fakes::ScriptAsk(1);
    // AskYesNo returns 1 when the toolkit answers 0, the "Yes" button. The message goes in as a
    // "%s" argument, so "100%" is not read as a format.
    EXPECT_EQ(AskYesNo("Keep 100% of it?"), 1);
    EXPECT_EQ(AskYesNo("Really?"), 0);
    EXPECT_EQ(fakes::RecordLines(),
              (std::vector<std::string>{"ask: Keep 100% of it? [Yes/No]", "ask: Really? [Yes/No]"}));
}

TEST_F(Utilities, WindowPlacement)
{
    // The client area is 260 - 60 = 200 wide and 150 - 50 = 100 high. Centred, the left edge is
    // (1024 - 200) / 2 = 412 and the top is (768 + 24 - 100) / 2 = 346.
    const RUV_RECT r = {50, 60, 150, 260};  // top, left, bottom, right: 200 x 100
    RUV_WIN w = fakes::CreateTestWindow(r);
    CenterWindowOnScreen(w);
    // Screen 1024 x 768, frame and menu 4 + 20.
    const RUV_RECT centred = fakes::WindowRect(w);
    EXPECT_EQ(centred.left, (1024 - 200) / 2);
    EXPECT_EQ(centred.top, (768 + 24 - 100) / 2);
    EXPECT_EQ(centred.right, (1024 + 200) / 2);
    EXPECT_EQ(centred.bottom, (768 + 100 + 24) / 2);

    const RUV_RECT start = {10, 20, 110, 220};
    ruv_vobj_move(w, &start);
    // GrowWindowHeight keeps the window's position in its parent and adds the pixels to the client
    // height, so 100 + 50 puts the bottom at 160.
    GrowWindowHeight(w, 50);
    const RUV_RECT grown = fakes::WindowRect(w);
    EXPECT_EQ(grown.top, 10);
    EXPECT_EQ(grown.left, 20);
    EXPECT_EQ(grown.bottom, 160);
    EXPECT_EQ(grown.right, 220);
    ruv_vobj_destroy(w);
}

} // namespace
