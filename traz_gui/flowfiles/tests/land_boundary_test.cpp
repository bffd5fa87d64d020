// Land-boundary reader: blocks, comments and separators, a file that ends
// inside a block, the capacity limit with the caller's doubling, the file
// read once into arrays that grow as the least capacity reads it, the
// records not of the plainest kind as the list-directed read takes them, the
// outcomes of a missing or unreadable file, and what is no file of lines: a
// device, a pipe, a folder, a line of 100 MB.

#include "flow_files.h"
#include "flow_fixture.h"
#include "record_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

struct Result {
    int32_t outcome = -1;
    int32_t count = -7;
    std::vector<double> x, y;
    std::vector<int32_t> ends;
};

Result Read(const std::string &path, int32_t capacity)
{
    Result r;
    r.x.assign(static_cast<size_t>(capacity), -1.0);
    r.y.assign(static_cast<size_t>(capacity), -1.0);
    r.ends.assign(static_cast<size_t>(capacity), -1);
    CallReadPolylineFile(path.c_str(), r.x.data(), r.y.data(), r.ends.data(), &capacity, &r.count, &r.outcome);
    return r;
}

// The leading non-zero entries of ends.
std::vector<int32_t> Polylines(const Result &r)
{
    std::vector<int32_t> out;
    for (int32_t e : r.ends) {
        if (e == 0)
            break;
        out.push_back(e);
    }
    return out;
}

struct Case {
    const char *label;
    const char *text;
    std::vector<double> x, y;
    std::vector<int32_t> ends;
};

TEST(LandBoundary, BlocksCommentsAndSeparators)
{
    const std::vector<Case> cases = {
        {"comments only", "* one\n*two\n", {}, {}, {}},
        {"empty file", "", {}, {}, {}},
        {"two blocks with a comment between",
         "* header\nL001\n2 2\n1.0 2.0\n3.0 4.0\n* between\nL002\n  1   2\n5.5, 6.5, 9.0\n",
         {1.0, 3.0, 5.5}, {2.0, 4.0, 6.5}, {2, 3}},
        {"separators split a block; a leading and a doubled one open nothing",
         "name\n6 2\n999.999 0\n1 1\n2 2\n999999.0 999999.0\n999.999 5\n3 3\n",
         {1, 2, 3}, {1, 2, 3}, {2, 3}},
        {"blank name record, file ends inside a block",
         "\n5 2\n10 20\n30 40\n", {10, 30}, {20, 40}, {2}},
        {"file ends after a name record", "a\n1 2\n7 8\nb\n", {7}, {8}, {1}},
        {"file ends inside the size record", "a\n", {}, {}, {}},
        {"a point spread over two records", "a\n2 2\n1\n2\n3 4\n", {1, 3}, {2, 4}, {2}},
        {"block of separators only", "a\n1 2\n999.999 1\nb\n1 2\n4 4\n", {4}, {4}, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        flowfix::WriteText("lb.ldb", c.text);
        Result r = Read("lb.ldb", 20);
        EXPECT_EQ(r.outcome, 0);
        ASSERT_EQ(r.count, static_cast<int32_t>(c.x.size()));
        for (size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_EQ(r.x[i], c.x[i]) << i;
            EXPECT_EQ(r.y[i], c.y[i]) << i;
        }
        // Cleared beyond the points, and a zero always ends the polylines.
        for (size_t i = c.x.size(); i < r.x.size(); ++i)
            ASSERT_TRUE(r.x[i] == 0.0 && r.y[i] == 0.0) << i;
        EXPECT_EQ(Polylines(r), c.ends);
    }
}

TEST(LandBoundary, CapacityLimit)
{
    // Capacity c holds c - 1 points.
    flowfix::WriteText("cap.ldb", "a\n4 2\n1 1\n2 2\n3 3\n4 4\n");
    Result full = Read("cap.ldb", 5);
    EXPECT_EQ(full.outcome, 0);
    EXPECT_EQ(full.count, 4);
    EXPECT_EQ(full.ends[0], 4);
    EXPECT_EQ(full.ends[4], 0);

    // One more announced point record is over capacity, even when the file
    // holds no such record; the count keeps the caller's value.
    flowfix::WriteText("cap.ldb", "a\n5 2\n1 1\n2 2\n3 3\n4 4\n");
    Result over = Read("cap.ldb", 5);
    EXPECT_EQ(over.outcome, 3);
    EXPECT_EQ(over.count, -7);

    // A separator as the extra record still needs room.
    flowfix::WriteText("cap.ldb", "a\n5 2\n1 1\n2 2\n3 3\n4 4\n999.999 0\n");
    EXPECT_EQ(Read("cap.ldb", 5).outcome, 3);
}

// The map's caller: start at 10,000 points and double the buffers while the
// reader is over capacity, reading the file again from its start.
TEST(LandBoundary, CallerDoublesUntilItFits)
{
    std::string text = "* 25,000 points in five polylines\n";
    for (int block = 0; block < 5; ++block) {
        text += "B" + std::to_string(block) + "\n5000 2\n";
        for (int i = 0; i < 5000; ++i)
            text += std::to_string(block * 5000 + i) + ".5 " + std::to_string(i) + "\n";
    }
    flowfix::WriteText("big.ldb", text);

    int32_t capacity = 10000;
    std::vector<int32_t> capacities;
    Result r;
    for (;;) {
        capacities.push_back(capacity);
        r = Read("big.ldb", capacity);
        if (r.outcome != 3)
            break;
        capacity *= 2;
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{10000, 20000, 40000}));
    ASSERT_EQ(r.outcome, 0);
    ASSERT_EQ(r.count, 25000);
    EXPECT_EQ(r.x[24999], 24999.5);
    EXPECT_EQ(r.y[24999], 4999.0);
    EXPECT_EQ(Polylines(r), (std::vector<int32_t>{5000, 10000, 15000, 20000, 25000}));
}

// Read once into arrays that grow, a file gives what the fixed buffers give
// with the least capacity it names (and over capacity with one less): the
// same outcome, points, polyline ends and count; with a most capacity below
// that least one it stops over capacity.  Files of every kind above, of the
// capacity's edges, of errors and of many polylines.
TEST(LandBoundary, ReadOnceItGivesWhatTheLeastCapacityGives)
{
    std::vector<std::string> texts;
    for (const char *t : {"* one\n*two\n", "", "a\n", "a\n1 2\n7 8\nb\n", "a\n2 2\n1\n2\n3 4\n",
                          "name\n6 2\n999.999 0\n1 1\n2 2\n999999.0 999999.0\n999.999 5\n3 3\n",
                          "a\n4 2\n1 1\n2 2\n3 3\n4 4\n", "a\n5 2\n1 1\n2 2\n3 3\n4 4\n",
                          "a\n5 2\n1 1\n2 2\n3 3\n4 4\n999.999 0\n", "a\n3 2\n1 1\nx y\n2 2\n",
                          "a\nthree 2\n1 1\n"})
        texts.push_back(t);
    std::string many;   // more polylines than points of any one
    for (int k = 0; k < 40; ++k)
        many += "P\n2 2\n" + std::to_string(k) + " 1\n999.999 0\n";
    texts.push_back(many);
    for (const std::string &text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        flowfix::WriteText("once.ldb", text);
        flowfiles::PolylineRead once;
        const int32_t outcome = flowfiles::ReadPolylineFileOnce("once.ldb", 1 << 20, &once);
        ASSERT_NE(outcome, 3);
        const Result fixed = Read("once.ldb", std::max(once.needed, 1));
        EXPECT_EQ(outcome, fixed.outcome);
        if (outcome == 0) {
            EXPECT_EQ(once.points, fixed.count);
            ASSERT_EQ(once.x.size(), static_cast<size_t>(once.points));
            EXPECT_EQ(once.x, std::vector<double>(fixed.x.begin(), fixed.x.begin() + once.points));
            EXPECT_EQ(once.y, std::vector<double>(fixed.y.begin(), fixed.y.begin() + once.points));
            EXPECT_EQ(once.ends, std::vector<int32_t>(fixed.ends.begin(), fixed.ends.begin() + once.points));
        }
        if (once.needed > 1) {
            EXPECT_EQ(Read("once.ldb", once.needed - 1).outcome, 3);
            flowfiles::PolylineRead stopped;
            EXPECT_EQ(flowfiles::ReadPolylineFileOnce("once.ldb", once.needed - 1, &stopped), 3);
        }
    }
    flowfiles::PolylineRead none;
    EXPECT_EQ(flowfiles::ReadPolylineFileOnce("no such file.ldb", 100, &none), 1);
}

// Point records of every plain form (signs, points, exponents E and D, many
// digits, values at the edges of a double's range) and of forms the
// list-directed read alone takes (a plus sign, a repeat count, a value
// spread over two records, a comma before a null item): each value is the
// one strtod gives its text (a D read as E), as the list-directed read
// takes it.
TEST(LandBoundary, EveryPointIsTheValueOfItsText)
{
    uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    auto digits = [&](int count) {
        std::string d;
        for (int k = 0; k < count; ++k)
            d += static_cast<char>('0' + next() % 10);
        return d;
    };
    auto number = [&] {
        std::string t = next() % 3 == 0 ? "-" : "";
        const int form = static_cast<int>(next() % 6);
        if (form == 0)
            t += digits(1 + static_cast<int>(next() % 20));
        else if (form == 1)
            t += digits(1 + static_cast<int>(next() % 9)) + "." + digits(static_cast<int>(next() % 18));
        else if (form == 2)
            t += "." + digits(1 + static_cast<int>(next() % 17));
        else
            t += digits(1 + static_cast<int>(next() % 3)) + "." + digits(1 + static_cast<int>(next() % 16)) +
                 "EeDd"[next() % 4] + (next() % 2 ? "-" : "+") + std::to_string(next() % (form == 5 ? 330 : 40));
        return t;
    };
    std::vector<std::string> texts;
    std::string file = "P\n";
    const std::vector<std::string> odd = { "+1.5 2", "2*3.25", "4\n5", "6, ,7 8", "1e400 1", "1e-320 2" };
    const int rows = 4000;
    file += std::to_string(rows + static_cast<int>(odd.size())) + " 2\n";
    for (int k = 0; k < rows; ++k) {
        texts.push_back(number());
        texts.push_back(number());
        file += (k % 5 == 0 ? "\t" : " ") + texts[texts.size() - 2] + (k % 7 == 0 ? " , " : "   ") + texts.back() +
                (k % 3 == 0 ? " 9 trailing\r\n" : "\n");
    }
    for (const std::string &o : odd)
        file += o + "\n";
    flowfix::WriteText("values.ldb", file);
    flowfiles::PolylineRead read;
    ASSERT_EQ(flowfiles::ReadPolylineFileOnce("values.ldb", 1 << 20, &read), 0);
    ASSERT_EQ(read.points, rows + 6) << "a point a list-directed read, 4 and 5 one over two records";
    auto value = [](std::string t) {
        for (char &c : t)
            if (c == 'd' || c == 'D')
                c = 'e';
        return std::strtod(t.c_str(), nullptr);
    };
    int wrong = 0;
    for (int k = 0; k < rows; ++k)
        if (read.x[static_cast<size_t>(k)] != value(texts[2 * static_cast<size_t>(k)]) ||
            read.y[static_cast<size_t>(k)] != value(texts[2 * static_cast<size_t>(k) + 1]))
            if (++wrong <= 3)
                ADD_FAILURE() << "point " << k << ": " << texts[2 * static_cast<size_t>(k)] << " "
                              << texts[2 * static_cast<size_t>(k) + 1];
    EXPECT_EQ(wrong, 0);
    const std::vector<double> oddX(read.x.begin() + rows, read.x.end()), oddY(read.y.begin() + rows, read.y.end());
    EXPECT_EQ(oddX, (std::vector<double>{ 1.5, 3.25, 4, 6, value("1e400"), value("1e-320") }));
    EXPECT_EQ(oddY, (std::vector<double>{ 2, 3.25, 5, 0.0, 1, 2 }));
}

// A point record that is not of the plainest kind is the list-directed
// read's, whatever it begins with: for each record of a table, the point (or
// the failure) of the file read once is what a list-directed read of two
// values gives that record alone.
TEST(LandBoundary, ARecordNotPlainIsTheListDirectedReads)
{
    const std::vector<std::string> records = {
        "1.0 2.0x", "1 2/", "1/ 2", "1 2,3", "1,2", "1 ,2", "1 2e", "1 2.5.5", "1. 2.", ".5 -.5", "1 2\t",
        "1 2 !x", "1e5 2d-3", "-0 0", "1 2*", "1 2*3", "1 'a'", "1 2,,", "1x 2", "1-2 3", "1 2-3", "1 2+",
        "1 2e+", "1 .", "- 1 2", "1,,2", "1 2;3", "1 2 3", "1,2,", "1\t,\t2",
    };
    int unit = 61;
    for (const std::string &record : records) {
        SCOPED_TRACE(record);
        flowfix::WriteText("record.txt", record + "\n");
        double wantX = 0.0, wantY = 0.0;
        ASSERT_EQ(recio::Open(unit, "record.txt", recio::Form::kFormatted, recio::Access::kSequential,
                              recio::OpenStatus::kOld),
                  recio::kOk);
        const int want = recio::ListRead(unit).Double(&wantX).Double(&wantY).result();
        recio::Close(unit);
        if (want == recio::kEndOfFile)
            continue;   // the values go on in the next record: no point of one record
        flowfix::WriteText("record.ldb", "P\n1 2\n" + record + "\n");
        flowfiles::PolylineRead read;
        const int32_t outcome = flowfiles::ReadPolylineFileOnce("record.ldb", 100, &read);
        if (want != recio::kOk) {
            EXPECT_EQ(outcome, 4);
            continue;
        }
        ASSERT_EQ(outcome, 0);
        ASSERT_EQ(read.points, 1);
        EXPECT_EQ(read.x[0], wantX);
        EXPECT_EQ(read.y[0], wantY);
    }
}

TEST(LandBoundary, FailuresKeepTheCallersValues)
{
    Result missing = Read("no such file.ldb", 10);
    EXPECT_EQ(missing.outcome, 1);
    EXPECT_EQ(missing.count, -7);
    EXPECT_EQ(missing.x[0], -1.0);   // untouched
    EXPECT_EQ(missing.ends[9], -1);

    flowfix::WriteText("bad.ldb", "a\n3 2\n1 1\nx y\n2 2\n");
    Result bad = Read("bad.ldb", 10);
    EXPECT_EQ(bad.outcome, 4);
    EXPECT_EQ(bad.count, -7);

    flowfix::WriteText("bad.ldb", "a\nthree 2\n1 1\n");
    EXPECT_EQ(Read("bad.ldb", 10).outcome, 4);
}

#ifndef _WIN32
// The most memory the process has held so far, in MB.
long PeakMegabytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// What the name stands for is opened only when it is a regular file: a
// link to /dev/zero (an endless line of NUL bytes), a pipe (whose open
// would wait for a writer) and a folder are refused as a file that cannot
// be opened, the caller's values untouched.
TEST(LandBoundary, OnlyARegularFileIsRead)
{
    namespace fs = std::filesystem;
    for (const char *name : {"zero.ldb", "pipe.ldb", "folder.ldb"})
        fs::remove_all(name);
    fs::create_symlink("/dev/zero", "zero.ldb");
    ASSERT_EQ(mkfifo("pipe.ldb", 0600), 0);
    fs::create_directory("folder.ldb");
    for (const char *name : {"zero.ldb", "pipe.ldb", "folder.ldb"}) {
        SCOPED_TRACE(name);
        const Result r = Read(name, 10);
        EXPECT_EQ(r.outcome, 1);
        EXPECT_EQ(r.count, -7);
        EXPECT_EQ(r.x[0], -1.0);
        fs::remove_all(name);
    }
}

// A line of 100 MB, as the name record or as a point record, is refused as
// a read that failed, after the reader has held a part of it at most.
TEST(LandBoundary, AHundredMegabyteLineIsRefused)
{
    const std::string chunk(1 << 20, 'a');
    const std::string points = [] {
        std::string text;
        while (text.size() < (1u << 20))
            text += "1.5 2.5 ";
        text.resize(1u << 20);
        return text;
    }();
    struct Case {
        const char *label;
        const char *before;
        const std::string &filler;
    };
    for (const Case &c : {Case{"name record", "", chunk}, Case{"point record", "a\n1 2\n", points}}) {
        SCOPED_TRACE(c.label);
        {
            std::FILE *f = std::fopen("long.ldb", "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(c.before, f);
            for (int mb = 0; mb < 100; ++mb)
                ASSERT_EQ(std::fwrite(c.filler.data(), 1, c.filler.size(), f), c.filler.size());
            std::fputs("\n3 4\n", f);
            ASSERT_EQ(std::fclose(f), 0);
        }
        const long before = PeakMegabytes();
        const Result r = Read("long.ldb", 10);
        EXPECT_EQ(r.outcome, 4);
        EXPECT_EQ(r.count, -7);
        EXPECT_LT(PeakMegabytes() - before, 64) << "MB more held while reading";
        std::remove("long.ldb");
    }
}
#endif

TEST(LandBoundary, NameIsAFixedLengthField)
{
    flowfix::WriteText("field.ldb", "a\n1 2\n3 4\n");
    std::string field = flowfix::Field("field.ldb", 80);
    int32_t capacity = 4, count = 0, outcome = -1;
    double x[4], y[4];
    int32_t ends[4];
    READ_POLYLINE_FILE(field.data(), 80, x, y, ends, &capacity, &count, &outcome);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(count, 1);
    // A length shorter than the name cuts it.
    READ_POLYLINE_FILE(field.data(), 5, x, y, ends, &capacity, &count, &outcome);
    EXPECT_EQ(outcome, 1);
}

}  // namespace
