// Wave input boundary section: the packed parameter slots, boundaries with
// sections and segments, the point list or its alternative name, the
// capacities, and the section reader entry.

#include "wave_input.h"
#include "wave_fixture.h"

#include "record_io.h"

#include <gtest/gtest.h>

#include <cstring>

// The file's own names: the area's test files compile together.
namespace wave_boundary_section_test {

using namespace wavefix;
using wavefix::Result;

namespace {

// Checks where the wave input reader puts each boundary-section value in the record's packed
// integer, real, logical and name slots. Each test builds a file from the line builders below and
// starts from a record filled with sentinels by Preset. It reads the file through ReadBoundary,
// which puts the header, a general section and three fixed lines in front and captures standard
// output. The expected tables fix the layout: fixed slots first, then any nest slots, eleven
// integers per boundary, five reals per section, two per segment and per point, then the name
// entries. Failure cases check the status, the printed message and that the absent flag and the
// fixed slots keep their held values.
const char kPath[] = "wave_boundary.inp";

// The section up to and including the boundary count (no nests).
Lines Front(const std::string &boundaries)
{
    // The worked example reads these lines back as R(1), R(2) and R(3) for 1.5, 2.5 and 9.5, I(3)
    // for 8, I(10) for 7, I(9) for 9, I(5) to I(7) for 1 2 3 and I(8) for the boundary count
    // passed in; NestSlots inserts a per-nest line after the first five.
    return {"1.5", "2.5", "T", "F", "T",
            "7", "8", "9.5", "T", "1 2 3", "'bnd.sec'", "T F T F T", "9", "4.0 5.0", boundaries};
}

// The two boundaries of the worked examples.
Lines TwoBoundaries()
{
    // Boundary 1 is a single section of four values; boundary 2 has two named sections at 0.0 and
    // 500.0 and then three segments of two values each, which fills the real slots 30 to 50.
    return {"1 1 1", "2 3 4", "7", "1.0 8.0 270.0 30.0",
            "2 2 3", "2", "0.0 'spec1.sp2'", "500.0 'spec2.sp2'", "3", "1. 2.", "3. 4.", "5. 6."};
}

Lines Middle()
{
    // Its values appear in the worked example as I(4), I(13) to I(19), I(30), R(6) to R(13) and
    // R(19).
    return {"4", "13 6. 7.", "2 8.", "14 9. 10.", "15 16 17 18 19", "11. 12. 13. 19. 1", "30"};
}

Lines PointList(int points)
{
    // The leading T asks for a point list and the F keeps it inline rather than naming a file, so
    // a count and the points follow.
    Lines l = {"T", "F", std::to_string(points)};
    for (int i = 0; i < points; ++i)
        l.push_back(std::to_string(i) + ". " + std::to_string(i + 1000) + ".");
    return l + Lines{"21 22 23"};
}

Lines Last()
{
    return {"24 25 26 27 28 29"};
}

// Builds the whole file, reads it and returns the reader's status and line count; standard output
// is captured on every call so messages never reach the test log, and it is handed back only when
// out is given.
Result ReadBoundary(const Lines &section, wave::WaveInputRecord *rec, std::string *out = nullptr,
                    Lines general = GeneralSection(true))
{
    testing::internal::CaptureStdout();
    Result r = Read(kPath, CurrentHeader() + general + Lines{"0", "0", "T"} + section, rec);
    std::string text = testing::internal::GetCapturedStdout();
    if (out)
        *out = text;
    return r;
}

// Sizes every slot array from the small capacities and fills it with -7, -7.0 or "old", so any
// slot the reader leaves alone stays visible; the absent flag starts true so a successful read can
// be seen clearing it.
wave::WaveInputRecord Preset()
{
    wave::WaveInputRecord rec;
    const wave::WaveCapacities caps = SmallCapacities();
    rec.ints.assign(wave::WaveIntSlots(caps), -7);
    rec.reals.assign(wave::WaveRealSlots(caps), -7.0f);
    rec.names.assign(wave::WaveNameEntries(caps), "old");
    rec.boundary_section_absent = true;
    return rec;
}

TEST(WaveBoundary, WorkedExample)
{
    wave::WaveInputRecord rec = Preset();
    auto r = ReadBoundary(Front("2") + TwoBoundaries() + Middle() + PointList(2) + Last(), &rec);
    ASSERT_EQ(r.status, wave::kWaveOk);
    EXPECT_FALSE(rec.boundary_section_absent);

    // Fixed slots.
    const int32_t want_ints[] = {0, 1, 2, 8, 4, 1, 2, 3, 2, 9, 7, -7, -7, 13, 14, 15, 16, 17, 18, 19,
                                 2, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 51};
    // The loops start at slot 1; I(11) and I(12) keep -7 because no line here writes them, and
    // I(31) = 51 is the real slot where the points begin.
    for (size_t slot = 1; slot <= 31; ++slot)
        EXPECT_EQ(rec.ints[slot], want_ints[slot]) << "I(" << slot << ")";
    const float want_reals[] = {0, 1.5f, 2.5f, 9.5f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f,
                                13.0f};
    for (size_t slot = 1; slot <= 13; ++slot)
        EXPECT_FLOAT_EQ(rec.reals[slot], want_reals[slot]) << "R(" << slot << ")";
    EXPECT_FLOAT_EQ(rec.reals[19], 19.0f);
    EXPECT_FLOAT_EQ(rec.reals[14], -7.0f);   // not given by the file
    const bool want_logicals[] = {false, false, true, false, true, true, true, false, true, false, true, true,
                                  false};
    for (size_t slot = 2; slot <= 12; ++slot)
        EXPECT_EQ(rec.logicals[slot], want_logicals[slot]) << "L(" << slot << ")";
    EXPECT_EQ(rec.boundary_file_name, Fit("bnd.sec", 37));

    // Boundary 1 at integer slots 40 to 50, boundary 2 at 51 to 61.
    const int32_t b1[] = {1, 2, 3, 4, 1, 7, 1, 1, 1, 1, 0};
    // Index 9 of each block is its section count (1, then 2) and index 10 its segment count (0,
    // then 3); boundary 2's index 6 keeps -7 because its form does not write it.
    const int32_t b2[] = {2, 1, 1, 1, 2, 1, -7, 1, 3, 2, 3};
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(rec.ints[40 + i], b1[i]) << "boundary 1 slot " << i;
        EXPECT_EQ(rec.ints[51 + i], b2[i]) << "boundary 2 slot " << i;
    }
    // Real slots from 30: boundary 1's section, boundary 2's two sections,
    // its three segments, then the points.
    const float sections[] = {0.0f, 1.0f, 8.0f, 270.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                              500.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f,
                              0.0f, 1000.0f, 1.0f, 1001.0f};
    // A section takes five reals (a position and four values), a segment or point two: 30 to 34
    // for boundary 1, 35 to 44 for boundary 2's sections, 45 to 50 for its segments and 51 to 54
    // for the two points.
    for (size_t i = 0; i < sizeof sections / sizeof sections[0]; ++i)
        EXPECT_FLOAT_EQ(rec.reals[30 + i], sections[i]) << "R(" << 30 + i << ")";
    // Entry 1 is the named point file and stays "old" because the points are inline; the sections'
    // names start at entry 2, blank for boundary 1's unnamed section.
    EXPECT_EQ(rec.names[1], "old");
    EXPECT_EQ(rec.names[2], Fit("", 37));
    EXPECT_EQ(rec.names[3], Fit("spec1.sp2", 37));
    EXPECT_EQ(rec.names[4], Fit("spec2.sp2", 37));
}

TEST(WaveBoundary, NoBoundariesNoPoints)
{
    wave::WaveInputRecord rec = Preset();
    // A lone F in place of the point list skips its count, points and closing integer line, and
    // those slots are set to zero instead of being left at -7.
    auto r = ReadBoundary(Front("0") + Middle() + Lines{"F"} + Last(), &rec);
    ASSERT_EQ(r.status, wave::kWaveOk);
    EXPECT_EQ(rec.ints[8], 0);
    EXPECT_EQ(rec.ints[4], 4);   // B18 follows B16
    for (size_t slot = 20; slot <= 23; ++slot)
        EXPECT_EQ(rec.ints[slot], 0) << slot;
    EXPECT_EQ(rec.ints[31], 0);
    // With a boundary count of 0 no boundary block is written, so I(40) keeps its sentinel.
    EXPECT_EQ(rec.ints[40], -7);
    EXPECT_FALSE(rec.logicals[4]);
}

TEST(WaveBoundary, AlternativeName)
{
    wave::WaveInputRecord rec = Preset();
    // With the second flag true the next line is the point file's name instead of a count, so
    // I(20) is zero and no point slots are used.
    auto r = ReadBoundary(Front("0") + Middle() + Lines{"T", "T", "'points.xy'", "21 22 23"} + Last(), &rec);
    ASSERT_EQ(r.status, wave::kWaveOk);
    EXPECT_EQ(rec.names[1], Fit("points.xy", 37));
    EXPECT_EQ(rec.ints[20], 0);
    EXPECT_EQ(rec.ints[21], 21);
    EXPECT_TRUE(rec.logicals[12]);
}

TEST(WaveBoundary, Capacities)
{
    const std::string contact = "\n Please contact Ostravel\n";
    // The cases pin the small capacities: four boundaries and 300 points pass while five and 301
    // fail, three sections fail, and three segments pass while four fail.
    struct Case {
        const char *name;
        Lines section;
        int32_t status;
        std::string message;
    } cases[] = {
        {"4 boundaries", Front("4") + Lines{"2 3 1", "'a'", "2 3 1", "'b'", "2 3 1", "'c'", "2 3 1", "'d'"} +
                             Middle() + Lines{"F"} + Last(), 0, ""},
        {"5 boundaries", Front("5"), 3, " Number of boundaries exceeds maximum (4)" + contact},
        {"300 points", Front("0") + Middle() + PointList(300) + Last(), 0, ""},
        {"301 points", Front("0") + Middle() + PointList(301) + Last(), 3,
         " Number of points exceeds maximum(300)" + contact},
        {"3 sections", Front("1") + Lines{"2 3 3", "3", "0. 'a'", "1. 'b'", "2. 'c'"}, 3,
         " Number of sections exceeds maximum" + contact},
        {"4 segments", Front("1") + Lines{"2 2 1", "'a'", "4"}, 3, " Number of segments exceeds maximum" + contact},
        {"3 segments", Front("1") + Lines{"2 2 1", "'a'", "3", "1. 1.", "2. 2.", "3. 3."} + Middle() +
                           Lines{"F"} + Last(), 0, ""},
        // A negative section count would move the free real slot backwards.
        {"negative sections", Front("1") + Lines{"2 3 3", "-2"}, 4, ""},
    };
    // Each failing case ends its file right after the offending count, so the reader must stop at
    // that line; even I(3), read before the failure, must keep Preset's value, and a negative
    // count fails with status 4 and no message.
    for (const Case &c : cases) {
        wave::WaveInputRecord rec = Preset();
        std::string out;
        auto r = ReadBoundary(c.section, &rec, &out);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(out, c.message) << c.name;
        if (c.status != 0) {
            EXPECT_TRUE(rec.boundary_section_absent) << c.name;   // kept
            EXPECT_EQ(rec.ints[3], -7) << c.name;                 // held values not written
        }
    }
    wave::WaveInputRecord rec = Preset();
    ReadBoundary(Front("0") + Middle() + PointList(300) + Last(), &rec);
    EXPECT_EQ(rec.ints[20], 300);
    EXPECT_EQ(rec.ints[31], 30);
    // The last point, y = 1299, sits at real slot 30 + 2 × 299 + 1 = 629, and I(31) = 30 because
    // with no boundaries the points start at the first free real slot.
    EXPECT_FLOAT_EQ(rec.reals[30 + 599], 1299.0f);
}

TEST(WaveBoundary, NestSlots)
{
    Lines g = GeneralSection(true);
    g[kG14] = "1";
    Lines nest = {"1. 2. 3. 4 5 6. 7.", "'a1' 'b1' 0.5", "1. 2. 3. 4 5", "6 7. 8. 9."};
    g.insert(g.begin() + kG14 + 1, nest.begin(), nest.end());
    Lines section = Front("1");
    // The nest line's four reals take R(30) to R(33) and its three integers I(40) to I(42), which
    // pushes boundary 1 to I(43), its section to R(34) and the points to R(39).
    section.insert(section.begin() + 5, "31. 32. 41 42 43 33. 34.");
    section = section + Lines{"2 3 1", "'one'"} + Middle() + PointList(1) + Last();
    wave::WaveInputRecord rec = Preset();
    auto r = ReadBoundary(section, &rec, nullptr, g);
    ASSERT_EQ(r.status, wave::kWaveOk);
    EXPECT_FLOAT_EQ(rec.reals[30], 31.0f);
    EXPECT_FLOAT_EQ(rec.reals[33], 34.0f);
    EXPECT_EQ(rec.ints[40], 41);
    EXPECT_EQ(rec.ints[42], 43);
    EXPECT_EQ(rec.ints[43], 2);    // the boundary after the nest's slots
    EXPECT_EQ(rec.ints[52], 1);    // one section
    EXPECT_EQ(rec.names[2], Fit("one", 37));
    EXPECT_FLOAT_EQ(rec.reals[34], 0.0f);
    EXPECT_EQ(rec.ints[31], 39);   // points after the section's five values
}

TEST(WaveBoundary, NegativeNestCountPlacesNothingBeforeTheFixedSlots)
{
    // A negative nest count has no nest lines; the boundaries' slots start
    // where they start without nests instead of inside the fixed slots.
    Lines g = GeneralSection(true);
    g[kG14] = "-3";
    wave::WaveInputRecord rec = Preset();
    auto r = ReadBoundary(Front("1") + Lines{"2 3 1", "'one'"} + Middle() + PointList(1) + Last(), &rec, nullptr, g);
    ASSERT_EQ(r.status, wave::kWaveOk);
    EXPECT_EQ(rec.nest_count, -3);
    EXPECT_EQ(rec.ints[40], 2);
    EXPECT_EQ(rec.ints[49], 1);    // one section
    EXPECT_EQ(rec.ints[31], 35);   // points after the section's five values from slot 30
    // I(10) still holding 7 shows the negative count placed nothing over the fixed slots.
    EXPECT_EQ(rec.ints[10], 7);
}

TEST(WaveBoundary, EndOfFileKeepsAbsentFlag)
{
    wave::WaveInputRecord rec = Preset();
    rec.boundary_section_absent = false;
    // The file ends after Middle, before the point list; in this end of file and in the read error
    // below the flag keeps the value it had before the read.
    auto r = ReadBoundary(Front("0") + Middle(), &rec);
    EXPECT_EQ(r.status, wave::kWaveEndOfFile);
    EXPECT_FALSE(rec.boundary_section_absent);
    rec.boundary_section_absent = true;
    r = ReadBoundary(Front("0") + Middle() + Lines{"F", "24 25 x"}, &rec);
    EXPECT_EQ(r.status, wave::kWaveReadError);
    EXPECT_TRUE(rec.boundary_section_absent);
}

TEST(WaveBoundary, BadLogicalEndsTheLine)
{
    // B13 with a value that is no logical: the line is a read error at that
    // item, and the logicals after it keep what they held.
    wave::WaveInputRecord rec = Preset();
    Lines section = Front("0");
    // Index 11 of Front is the five-logical line; the X in its second item stops the line, so L(6)
    // takes T and L(7) to L(10) keep their default false.
    section[11] = "T X T T T";
    auto r = ReadBoundary(section, &rec);
    EXPECT_EQ(r.status, wave::kWaveReadError);
    // The count runs through the failing line: 11 header lines, 20 general lines, the three lines
    // ahead of the section and the twelfth section line.
    EXPECT_EQ(r.lines, 11 + 20 + 3 + 12);
    EXPECT_TRUE(rec.logicals[6]);
    for (size_t slot = 7; slot <= 10; ++slot)
        EXPECT_FALSE(rec.logicals[slot]) << "L(" << slot << ")";
}

TEST(WaveBoundary, SectionReaderEntry)
{
    // Kind 1 reads values and kind 2 a name after the position; layout 1 is a single section with
    // no count line and layout 3 puts a count line first; count, reals and names start at -1 and
    // '-' so untouched outputs show.
    struct Case {
        Lines lines;
        int32_t kind, layout, capacity;
        int32_t status, count, lines_read;
        float first_values[5];
        const char *first_name;
    } cases[] = {
        {{"* c", "1. 2. 3. 4."}, 1, 1, 2, 0, 1, 2, {0, 1, 2, 3, 4}, ""},
        {{"'spec.sp2'"}, 2, 1, 1, 0, 1, 1, {0, 0, 0, 0, 0}, "spec.sp2"},
        {{"'spec.sp2'"}, 2, 1, 0, 3, -1, 0, {-1, -1, -1, -1, -1}, "-"},
        {{"2", "5. 6. 7. 8. 9.", "1. 1. 1. 1. 1."}, 1, 3, 2, 0, 2, 3, {5, 6, 7, 8, 9}, ""},
        {{"3"}, 1, 3, 2, 3, -1, 1, {-1, -1, -1, -1, -1}, "-"},
        {{"2", "5. 'x'"}, 2, 3, 2, 6, 2, 2, {5, 0, 0, 0, 0}, "x"},
        {{"2", "5. 6. x"}, 1, 3, 2, 4, 2, 2, {5, 6, 0, 0, 0}, ""},
    };
    // A comment line is counted; capacity 0 fails before reading anything; a count of 3 over
    // capacity 2 fails after one line; a file ending after one of two named sections gives status
    // 6 with the first kept; an x among values gives status 4, keeping the values read before it.
    for (const Case &c : cases) {
        WriteLines(kPath, c.lines);
        const int32_t unit = 52;
        ASSERT_EQ(recio::Open(unit, kPath, recio::Form::kFormatted, recio::Access::kSequential,
                              recio::OpenStatus::kOld), recio::kOk);
        float reals[10];
        std::fill(reals, reals + 10, -1.0f);
        // Room for two names of the passed width 8 plus one spare byte; only the first name is
        // compared.
        char names[2 * 8 + 1];
        std::memset(names, '-', sizeof names);
        int32_t count = -1, lines = 0;
        int32_t status = READ_BOUNDARY_SECTIONS(&unit, &c.kind, &c.layout, &c.capacity, &count, reals, names,
                                                8, &lines);
        recio::Close(unit);
        EXPECT_EQ(status, c.status) << c.lines[0];
        EXPECT_EQ(count, c.count) << c.lines[0];
        EXPECT_EQ(lines, c.lines_read) << c.lines[0];
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(reals[i], c.first_values[i]) << c.lines[0] << " value " << i;
        if (std::string(c.first_name) == "-")
            EXPECT_EQ(names[0], '-');
        else
            EXPECT_EQ(std::string(names, 8), Fit(c.first_name, 8)) << c.lines[0];
    }
}

}  // namespace

} // namespace wave_boundary_section_test
