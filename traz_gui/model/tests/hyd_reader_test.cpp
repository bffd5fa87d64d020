// Tests of the *.hyd reader: the fixture files in data/hyd and a table of
// short texts for the keywords, blocks, bounds and error messages.
#include "hyd_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "scenario.h"

namespace {

// The fixture directory, built from the source-tree macro and ending in a slash so that a file
// name can be appended directly; files that tests write go under TRAZ_TEST_BINARY_DIR instead.
const std::string kDataDir = std::string(TRAZ_TEST_SOURCE_DIR) + "/traz_gui/model/tests/data/hyd/";

// Fills every scenario field with a marker value, so a test can tell which fields a read wrote and
// which it left alone; ExpectUntouched checks exactly these markers.
std::unique_ptr<ScenarioRecord> MarkedScenario()
{
    auto s = std::make_unique<ScenarioRecord>();
    // The reference-time marker (1900) differs from the hydTimes marker (1899), so a time copied
    // into the wrong field shows up as a mismatch.
    std::strcpy(s->hydReferenceTime, "19000101000000");
    std::strcpy(s->outputReferenceDate, "19000101000000");
    for (auto &t : s->hydTimes)
        std::strcpy(t, "18990101000000");
    // Titles left empty, for the description lines to fill.
    for (auto &title : s->titles)
        title[0] = '\0';
    // Every file-name slot gets the same marker, including the spare slots 6 to 9 that a read is
    // expected never to write.
    for (auto &name : s->fileNames)
        std::strcpy(name, "old name");
    return s;
}

// Counterpart of MarkedScenario, used after failing reads to show that a failure writes nothing
// into the scenario, not even the fields the file had already parsed.
void ExpectUntouched(const ScenarioRecord &s)
{
    EXPECT_STREQ(s.hydReferenceTime, "19000101000000");
    EXPECT_STREQ(s.outputReferenceDate, "19000101000000");
    for (const auto &t : s.hydTimes)
        EXPECT_STREQ(t, "18990101000000");
    for (const auto &title : s.titles)
        EXPECT_STREQ(title, "");
    for (const auto &name : s.fileNames)
        EXPECT_STREQ(name, "old name");
}

// Everything one ParseHydText call yields: its raw return value, both captured streams, and the
// description it filled, which belongs to this struct rather than to the description
// GetHydDescription returns.
struct Parsed {
    int32_t result;
    std::string out;
    std::string err;
    HydDescription d;
};

// Parses text from memory into a fresh description, with both streams captured so messages can be
// compared; the text is passed by pointer and length, so an embedded NUL (the NulCharacter case)
// reaches the parser instead of ending the text.
Parsed Parse(const std::string &text)
{
    Parsed p;
    // Zeroed before SetHydStartValues, so any field the start values leave alone begins at zero
    // rather than holding stack garbage.
    std::memset(&p.d, 0, sizeof p.d);
    SetHydStartValues(&p.d);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    p.result = ParseHydText(text.data(), text.size(), &p.d);
    // Both captures are retrieved in the order they were started; a capture left open would
    // swallow the output of later tests.
    p.out = testing::internal::GetCapturedStdout();
    p.err = testing::internal::GetCapturedStderr();
    return p;
}

// Reads a file through ReadHydFile with stdout and stderr captured, so error messages stay out of
// the test log; callers pass out or err only when they check them, but both captures are always
// ended.
int32_t ReadQuietly(const std::string &path, ScenarioRecord *s, std::string *out = nullptr,
                    std::string *err = nullptr)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int32_t result = ReadHydFile(path.c_str(), s);
    std::string o = testing::internal::GetCapturedStdout();
    std::string e = testing::internal::GetCapturedStderr();
    if (out)
        *out = o;
    if (err)
        *err = e;
    return result;
}

TEST(HydReader, MainFileFillsDescriptionAndScenario)
{
    auto s = MarkedScenario();
    const std::string path = kDataDir + "main.hyd";
    std::string out, err;
    // ASSERT rather than EXPECT, so a failed read stops the test before the field checks pile up
    // misleading failures.
    ASSERT_EQ(ReadQuietly(path, s.get(), &out, &err), HYD_READ_OK);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");

    EXPECT_STREQ(s->hydReferenceTime, "20190315000000");
    EXPECT_STREQ(s->outputReferenceDate, "20190315000000");
    EXPECT_STREQ(s->hydTimes[HYD_TIME_START], "20190315010000");
    EXPECT_STREQ(s->hydTimes[HYD_TIME_STOP], "20190316010000");
    EXPECT_STREQ(s->hydTimes[HYD_TIME_STEP], "00000000000500");
    EXPECT_STREQ(s->hydTimes[HYD_CONVERSION_START], "20190315020000");
    EXPECT_STREQ(s->hydTimes[HYD_CONVERSION_STOP], "20190315140000");
    EXPECT_STREQ(s->hydTimes[HYD_CONVERSION_STEP], "00000000001000");

    EXPECT_STREQ(s->titles[0], "Harbour model, spring tide");
    EXPECT_STREQ(s->titles[1], "Three layers, 12 hours");
    EXPECT_STREQ(s->titles[2], "2019 calibration run");

    // FILE_HYD holds the path as given; every other name is the file's own name joined to the
    // directory of the *.hyd file, e.g. kDataDir + "harbour.vol".
    EXPECT_EQ(s->fileNames[FILE_HYD], path);
    EXPECT_EQ(s->fileNames[FILE_TOTAL_GRID], kDataDir + "com-harbour.lga");
    EXPECT_EQ(s->fileNames[FILE_GRID_INDICES], kDataDir + "harbour.lga");
    EXPECT_EQ(s->fileNames[FILE_GRID_COORDINATES], kDataDir + "harbour.cco");
    EXPECT_EQ(s->fileNames[FILE_VOLUMES], kDataDir + "harbour.vol");
    EXPECT_EQ(s->fileNames[FILE_FLOWS], kDataDir + "harbour.flo");
    EXPECT_EQ(s->fileNames[FILE_WALKING_DISCHARGES], kDataDir + "harbour.wlk");
    // Slots 6 to 9 are not named by a *.hyd, so the read must leave their markers in place.
    for (int spare = 6; spare <= 9; ++spare)
        EXPECT_STREQ(s->fileNames[spare], "old name") << spare;

    // GetHydDescription returns state shared across reads and across tests, which is why several
    // tests below reset it or depend on what the previous read left there.
    const HydDescription *d = GetHydDescription();
    EXPECT_STREQ(d->files[HYD_HYDRODYNAMIC_FILE], "harbour.dat");
    EXPECT_STREQ(d->files[HYD_AGGREGATION_FILE], "");
    EXPECT_STREQ(d->files[HYD_SALINITY_FILE], "");
    EXPECT_STREQ(d->files[HYD_DEPTHS_FILE], "harbour.dps");
    EXPECT_STREQ(d->files[HYD_ATTRIBUTES_FILE], "harbour.atr");
    EXPECT_STREQ(d->times[HYD_CONVERSION_REF_TIME], "20190315000000");
    EXPECT_EQ(d->descriptionLineCount, 3);

    // Pairs of integer slot and expected value; the two thickness-start slots index into values:
    // hydrodynamic thicknesses at values[6..8], water-quality ones from 9, so 9 + 3 layers leaves
    // valueCounter at 12.
    const int expectedInts[][2] = {
        {HYD_TASK, 3}, {HYD_GEOMETRY, 1}, {HYD_HORIZONTAL_AGGREGATION, 0},
        {HYD_MIN_VERT_DIFFUSION_USED, 1}, {HYD_VERTICAL_DIFFUSION, 1},
        {HYD_CELLS_FIRST_DIRECTION, 14}, {HYD_CELLS_SECOND_DIRECTION, 9},
        {HYD_HYDRODYNAMIC_LAYERS, 3}, {HYD_WATER_QUALITY_LAYERS, 3},
        {HYD_HORIZONTAL_EXCHANGES, 250}, {HYD_VERTICAL_EXCHANGES, 126},
        {HYD_HYDRODYNAMIC_THICKNESS_START, 6}, {HYD_WATER_QUALITY_THICKNESS_START, 9},
    };
    for (const auto &e : expectedInts)
        EXPECT_EQ(d->integers[e[0]], e[1]) << "integer slot " << e[0];

    const float thicknesses[] = {0.2f, 0.3f, 0.5f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(d->values[6 + i], thicknesses[i]) << i;
    EXPECT_EQ(d->valueCounter, 12);
    EXPECT_EQ(d->layersGiven[0], 1);
    EXPECT_EQ(d->layersGiven[1], 1);
    // Boundary cells are stored as the negative numbers the test expects, first -1 and last -4;
    // ASSERT guards the indexing into boundaryCells.
    ASSERT_EQ(d->boundaryCellCount, 4);
    EXPECT_EQ(d->boundaryCells[0], -1);
    EXPECT_EQ(d->boundaryCells[3], -4);
}

TEST(HydReader, CapitalsAndUnknownWordsSkipTheirLine)
{
    // Times of earlier reads would carry over (a stop before this start).
    std::memset(GetHydDescription()->times, 0, sizeof GetHydDescription()->times);
    auto s = MarkedScenario();
    std::string out, err;
    ASSERT_EQ(ReadQuietly(kDataDir + "uppercase.hyd", s.get(), &out, &err), HYD_READ_OK);
    EXPECT_EQ(out, "");
    // Keywords match only in lower case: a capitalised or unknown word is reported on stderr with
    // its line, the rest of that line is skipped, and the read still succeeds.
    EXPECT_EQ(err,
              "Unknown word: 'Reference' near/at line 1 - ignoring line\n"
              "Unknown word: 'CONVERSION' near/at line 3 - ignoring line\n"
              "Unknown word: 'Grid' near/at line 6 - ignoring line\n"
              "Unknown word: 'bogus' near/at line 7 - ignoring line\n");
    // Lines after the skipped ones are still read.
    EXPECT_STREQ(s->hydReferenceTime, "20200601000000");
    EXPECT_STREQ(s->hydTimes[HYD_CONVERSION_START], "20200601030000");
    const HydDescription *d = GetHydDescription();
    EXPECT_EQ(d->integers[HYD_CELLS_FIRST_DIRECTION], 5);
    EXPECT_EQ(d->integers[HYD_CELLS_SECOND_DIRECTION], 6);
}

TEST(HydReader, SyntaxErrorNamesLineAndTokenAndLeavesScenario)
{
    auto s = MarkedScenario();
    std::string out, err;
    EXPECT_EQ(ReadQuietly(kDataDir + "syntax_error.hyd", s.get(), &out, &err), HYD_PARSE_FAILED);
    // A syntax error is reported on stdout with its line number and, in brackets, the token at
    // which parsing stopped.
    EXPECT_EQ(out, "syntax error near or at line 4  [42]\n");
    // The whole file is parsed before anything is copied into the scenario, so a failure leaves
    // every marker in place.
    ExpectUntouched(*s);
}

TEST(HydReader, MissingFileAndEmptyPath)
{
    auto s = MarkedScenario();
    // A file that cannot be opened has its own result code, distinct from a parse failure.
    EXPECT_EQ(ReadQuietly(kDataDir + "no_such_file.hyd", s.get()), HYD_CANNOT_OPEN);
    ExpectUntouched(*s);
    // An empty or null path means there is nothing to read: the result is success, and the
    // scenario is not touched.
    EXPECT_EQ(ReadHydFile("", s.get()), HYD_READ_OK);
    EXPECT_EQ(ReadHydFile(nullptr, s.get()), HYD_READ_OK);
    ExpectUntouched(*s);
}

TEST(HydReader, EmptyFileKeepsTimesAndLinesOfThePreviousRead)
{
    auto s = MarkedScenario();
    ASSERT_EQ(ReadQuietly(kDataDir + "main.hyd", s.get()), HYD_READ_OK);
    auto t = MarkedScenario();
    const std::string path = kDataDir + "empty.hyd";
    ASSERT_EQ(ReadQuietly(path, t.get()), HYD_READ_OK);
    // An empty file sets no times or description lines, so the values kept from main.hyd reach the
    // new scenario.
    EXPECT_STREQ(t->hydReferenceTime, "20190315000000");
    EXPECT_STREQ(t->hydTimes[HYD_CONVERSION_STEP], "00000000001000");
    EXPECT_STREQ(t->titles[1], "Three layers, 12 hours");
    // The grid names are emptied because empty.hyd names no such files, while FILE_HYD still takes
    // the new path.
    EXPECT_EQ(t->fileNames[FILE_HYD], path);
    EXPECT_STREQ(t->fileNames[FILE_GRID_INDICES], "");
    EXPECT_STREQ(t->fileNames[FILE_WALKING_DISCHARGES], "");

    // ... but every other field starts afresh.
    const HydDescription *d = GetHydDescription();
    // These are the start values that SetHydStartValues gives, not the values main.hyd had set.
    EXPECT_EQ(d->integers[HYD_HYDRODYNAMIC_LAYERS], 1);
    EXPECT_EQ(d->integers[HYD_WATER_QUALITY_THICKNESS_START], 7);
    EXPECT_FLOAT_EQ(d->values[6], 1.0f);
    EXPECT_FLOAT_EQ(d->values[7], 1.0f);
    EXPECT_FLOAT_EQ(d->values[8], 0.0f);
    EXPECT_EQ(d->valueCounter, 6);
    EXPECT_EQ(d->boundaryCellCount, 0);
    EXPECT_EQ(d->layersGiven[0], 0);
    EXPECT_EQ(d->descriptionLineCount, 0);
}

TEST(HydReader, FailedReadLeavesNothingForTheNextRead)
{
    // A file that sets times and description lines and then fails must not
    // hand them to a later read of a file without them.
    auto s = MarkedScenario();
    ASSERT_EQ(ReadQuietly(kDataDir + "main.hyd", s.get()), HYD_READ_OK);
    const std::string path = std::string(TRAZ_TEST_BINARY_DIR) + "/hyd_reader_broken.hyd";
    {
        FILE *f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The file sets a time, a time step and a description line before failing on "task yes",
        // since task takes a choice and not a switch value.
        std::fputs("reference-time '20301231000000'\n"
                   "conversion-timestep '00000000009900'\n"
                   "description 'broken' end-description\n"
                   "task yes\n", f);
        std::fclose(f);
    }
    EXPECT_EQ(ReadQuietly(path, s.get()), HYD_PARSE_FAILED);
    std::remove(path.c_str());

    auto t = MarkedScenario();
    ASSERT_EQ(ReadQuietly(kDataDir + "empty.hyd", t.get()), HYD_READ_OK);
    // The next read still sees main.hyd's times and title, so the broken file's values never
    // entered the carried-over state.
    EXPECT_STREQ(t->hydReferenceTime, "20190315000000");
    EXPECT_STREQ(t->hydTimes[HYD_CONVERSION_STEP], "00000000001000");
    EXPECT_STREQ(t->titles[0], "Harbour model, spring tide");
}

TEST(HydReader, DiffusionDispersionAndLayerBlocks)
{
    auto s = MarkedScenario();
    ASSERT_EQ(ReadQuietly(kDataDir + "blocks.hyd", s.get()), HYD_READ_OK);
    const HydDescription *d = GetHydDescription();
    EXPECT_FLOAT_EQ(d->values[HYD_UPPER_LAYER], 1.5e-4f);
    EXPECT_FLOAT_EQ(d->values[HYD_LOWER_LAYER], 2.0e-5f);
    // Expected 10.0 is written on entry into the block; the file's other statements never set it.
    EXPECT_FLOAT_EQ(d->values[HYD_INTERFACE_DEPTH], 10.0f);  // set on entering the block
    EXPECT_FLOAT_EQ(d->values[HYD_FIRST_DIRECTION], 1.0f);
    EXPECT_FLOAT_EQ(d->values[HYD_SECOND_DIRECTION], 0.5f);
    EXPECT_FLOAT_EQ(d->values[HYD_THIRD_DIRECTION], 1e-7f);
    EXPECT_EQ(d->integers[HYD_HYDRODYNAMIC_THICKNESS_START], 6);
    EXPECT_FLOAT_EQ(d->values[6], 0.2f);
    EXPECT_FLOAT_EQ(d->values[7], 0.3f);
    EXPECT_FLOAT_EQ(d->values[8], 0.5f);
    EXPECT_EQ(d->integers[HYD_WATER_QUALITY_THICKNESS_START], 9);
    EXPECT_FLOAT_EQ(d->values[9], 0.5f);
    EXPECT_FLOAT_EQ(d->values[10], 0.5f);
    // Two water-quality thicknesses after start index 9 leave the counter at 11.
    EXPECT_EQ(d->valueCounter, 11);
}

TEST(HydReader, EscapedQuotesAndMultiLineTexts)
{
    auto s = MarkedScenario();
    ASSERT_EQ(ReadQuietly(kDataDir + "escaped_quotes.hyd", s.get()), HYD_READ_OK);
    // In the fixture, escaped quotes come out as single quote characters and backslashes are kept
    // as written.
    EXPECT_STREQ(s->titles[0], "It's a model");
    EXPECT_STREQ(s->titles[1], "path C:\\data\\run's end");
    EXPECT_STREQ(s->titles[2], "'quoted'");
    EXPECT_EQ(s->fileNames[FILE_GRID_INDICES], kDataDir + "a b'c.lga");
    // A newline inside a quoted text stays in the value rather than ending it.
    EXPECT_EQ(s->fileNames[FILE_GRID_COORDINATES], kDataDir + "grid\ncoordinates.cco");
}

TEST(HydReader, NoGridFilesLeavesGridNamesEmpty)
{
    auto s = MarkedScenario();
    ASSERT_EQ(ReadQuietly(kDataDir + "no_grid.hyd", s.get()), HYD_READ_OK);
    // A file the *.hyd does not name leaves its slot empty, not set to the directory alone.
    EXPECT_STREQ(s->fileNames[FILE_GRID_INDICES], "");
    EXPECT_STREQ(s->fileNames[FILE_GRID_COORDINATES], "");
    EXPECT_STREQ(s->fileNames[FILE_TOTAL_GRID], "");
    EXPECT_EQ(s->fileNames[FILE_VOLUMES], kDataDir + "only.vol");
    EXPECT_EQ(s->fileNames[FILE_FLOWS], kDataDir + "only.flo");
    EXPECT_STREQ(s->hydTimes[HYD_CONVERSION_START], "20200101060000");
    EXPECT_STREQ(s->hydTimes[HYD_CONVERSION_STEP], "00000000003000");
}

// Short texts through the parser: result, and what the read must have set
// or reported.
struct TextCase {
    // Used as the generated test name, so it must be unique and a valid identifier.
    const char *name;
    std::string text;
    // ParseHydText's raw return value; these cases use 0 for success and 5 for failure.
    int32_t result;
    std::string out;     // exact standard output, or "*" for any
    const char *errHas;  // text the standard error must contain, or NULL
};

// The fixture is empty; each case carries all its data in the parameter.
class HydText : public testing::TestWithParam<TextCase> {};

TEST_P(HydText, ResultAndMessages)
{
    const TextCase &c = GetParam();
    Parsed p = Parse(c.text);
    EXPECT_EQ(p.result, c.result);
    // "*" is used where the exact message text does not matter, only the result.
    if (c.out != "*") {
        EXPECT_EQ(p.out, c.out);
    }
    if (c.errHas) {
        // On a failed match, the whole of stderr is printed.
        EXPECT_NE(p.err.find(c.errHas), std::string::npos) << p.err;
    }
}

// Longer than the 255 characters that the FileNameOfMaximumLength case shows still fit.
const std::string kLongName(300, 'x');

// Builds long inputs for the limit cases: 194 thicknesses pass and 195 fail; 999 boundary cells
// pass, while 500 + 500 spread over two sections fail, so that limit counts cells over all
// sections together.
std::string Repeat(const std::string &item, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += item;
    return s;
}

// Each case is named by its name field. Among the rules they fix: "none" clears a file slot; a
// time needs at least 14 digits, and longer ones are cut to 14; out-of-range numbers are reported
// with their token; any end keyword closes any block; a keyword glued to more letters is an
// unknown word; and the line count stays correct after a text spanning lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, HydText,
    testing::Values(
        TextCase{"Empty", "", 0, "", nullptr},
        TextCase{"OnlyComments", "# one\n   # two\n", 0, "", nullptr},
        TextCase{"NoneClearsSlot", "hydrodynamic-file 'a'\nhydrodynamic-file none\n", 0, "", nullptr},
        TextCase{"FileKeywordWithSwitchValue", "hydrodynamic-file yes\n", 5,
                 "syntax error near or at line 1  [yes]\n", nullptr},
        TextCase{"FileKeywordWithUnknownWord", "flows-file bogus\nvolumes-file 'v'\n", 5,
                 "syntax error near or at line 2  [volumes-file]\n", "Unknown word: 'bogus'"},
        TextCase{"FileKeywordAtEnd", "flows-file", 5, "syntax error near or at line 1  []\n",
                 nullptr},
        TextCase{"ShortTime", "\n\nreference-time '2020010100'\n", 5,
                 "time value of fewer than 14 digits near or at line 3  ['2020010100']\n",
                 nullptr},
        TextCase{"EmptyTimeIsText", "reference-time ''\n", 5, "*", nullptr},
        TextCase{"LongTimeKeepsFourteen", "reference-time '2020010112000099'", 0, "", nullptr},
        TextCase{"CountOutOfRange", "grid-cells-first-direction 99999999999\n", 5,
                 "number out of range near or at line 1  [99999999999]\n", nullptr},
        TextCase{"CountNotInteger", "grid-cells-first-direction 1.5\n", 5, "*", nullptr},
        TextCase{"RealOutOfRange", "hydrodynamic-layers 1e40 end-hydrodynamic-layers", 5,
                 "number out of range near or at line 1  [1e40]\n", nullptr},
        TextCase{"FileNameTooLong", "grid-indices-file '" + kLongName + "'\n", 5,
                 "file name too long near or at line 1  ['" + kLongName + "']\n",
                 nullptr},
        TextCase{"FileNameOfMaximumLength",
                 "grid-indices-file '" + std::string(255, 'y') + "'\n", 0, "", nullptr},
        TextCase{"UnterminatedText", "description\n 'abc\n\n", 5,
                 "text without closing quote near or at line 2  ['abc\n\n]\n", nullptr},
        TextCase{"StrayCharacter", "task , full-coupling\n", 5,
                 "syntax error near or at line 1  [,]\n", nullptr},
        TextCase{"NulCharacter", std::string("task \0 no-task", 14), 5, "*", nullptr},
        TextCase{"LineAfterMultiLineText",
                 "grid-indices-file 'a\nb\nc'\ntask 7\n", 5,
                 "syntax error near or at line 4  [7]\n", nullptr},
        TextCase{"AnyEndClosesAnyBlock", "description 'a' end-domains\n", 0, "", nullptr},
        TextCase{"BlockWithoutEnd", "hydrodynamic-layers 0.5 0.5\n", 5, "*", nullptr},
        TextCase{"MostThicknesses",
                 "hydrodynamic-layers " + Repeat("1 ", 194) + "end-hydrodynamic-layers", 0, "",
                 nullptr},
        TextCase{"TooManyThicknesses",
                 "hydrodynamic-layers " + Repeat("1 ", 195) + "end-hydrodynamic-layers", 5,
                 "too many layer thicknesses near or at line 1  [1]\n", nullptr},
        TextCase{"MostBoundaryCells",
                 "boundary-sections 'a' " + Repeat("7 ", 999) + "end-boundary-sections", 0, "",
                 nullptr},
        TextCase{"TooManyBoundaryCells",
                 "boundary-sections 'a' " + Repeat("7 ", 500) + "'b' " + Repeat("8 ", 500) +
                     "end-boundary-sections",
                 5, "", "Too many boundary cells!\n"},
        TextCase{"DischargeEntryIncomplete",
                 "discharges 1 2 'a' end-discharges", 5, "*", nullptr},
        TextCase{"DomainWithNone", "domains 'a' 1 2 none 'b' 3 4 'c' end-domains", 0, "",
                 nullptr},
        TextCase{"DdBoundaryShort", "dd-boundaries 'a' 1 2 3 4 'b' 1 2 3 end-dd-boundaries", 5,
                 "*", nullptr},
        TextCase{"CoupledBoundary",
                 "boundaries-coupled-externally 'a' 1 2 3 4 'b' 5 6 7 8 "
                 "end-boundaries-coupled-externally",
                 0, "", nullptr},
        TextCase{"ChoiceNeedsChoiceValue", "task yes\n", 5, "*", nullptr},
        TextCase{"SwitchNeedsSwitchValue", "horizontal-aggregation no-task\n", 5, "*",
                 nullptr},
        TextCase{"KeywordGluedToWord", "tasks full-coupling\n", 0, "", "Unknown word: 'tasks'"}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

TEST(HydText, ValuesOfTheStatements)
{
    // One text exercising the value forms: a cleared file name, a 16-digit time, choice and switch
    // words, a negative count, signed and abbreviated reals, and four description texts.
    Parsed p = Parse(
        "hydrodynamic-file 'a.dat' hydrodynamic-file none\n"
        "reference-time '2020010112000099'\n"
        "task coupling-per-domain geometry curvilinear-grid vertical-diffusion from-hydrodynamics\n"
        "horizontal-aggregation automatic minimum-vert-diffusion-used no\n"
        "number-vertical-exchanges -3\n"
        "hydrodynamic-layers 1 +2.5 .5 3. 1.E1 end-hydrodynamic-layers\n"
        "description '" + std::string(70, 'd') + "' '12345' '' 'four' end-description\n"
        "conversion-start-time '20200101000000'\n");
    // On failure, the captured stdout is printed, since it names the line and token.
    ASSERT_EQ(p.result, 0) << p.out;
    // The later "none" empties the slot set by 'a.dat' earlier on the same line.
    EXPECT_STREQ(p.d.files[HYD_HYDRODYNAMIC_FILE], "");
    // The 16-digit '2020010112000099' keeps only its first 14 digits, giving 20200101120000.
    EXPECT_STREQ(p.d.times[HYD_REFERENCE_TIME], "20200101120000");
    EXPECT_STREQ(p.d.times[HYD_CONVERSION_START_TIME], "20200101000000");
    // Choice words map to the numbers the test expects, e.g. coupling-per-domain to 4 and
    // from-hydrodynamics to 2.
    EXPECT_EQ(p.d.integers[HYD_TASK], 4);
    EXPECT_EQ(p.d.integers[HYD_GEOMETRY], 1);
    EXPECT_EQ(p.d.integers[HYD_VERTICAL_DIFFUSION], 2);
    EXPECT_EQ(p.d.integers[HYD_HORIZONTAL_AGGREGATION], 2);
    EXPECT_EQ(p.d.integers[HYD_MIN_VERT_DIFFUSION_USED], 0);
    // A negative count is accepted as written.
    EXPECT_EQ(p.d.integers[HYD_VERTICAL_EXCHANGES], -3);
    // "+2.5", ".5", "3." and "1.E1" all parse; 1.E1 gives 10.
    const float layers[] = {1.0f, 2.5f, 0.5f, 3.0f, 10.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(p.d.values[6 + i], layers[i]) << i;
    // Four texts are given but three kept, and the 70-character first text is cut to 59
    // characters.
    EXPECT_EQ(p.d.descriptionLineCount, 3);
    EXPECT_EQ(std::string(p.d.descriptionLines[0]), std::string(59, 'd'));
    EXPECT_STREQ(p.d.descriptionLines[1], "12345");  // quoted digits are text here
    // An empty quoted text still takes a line, as an empty string.
    EXPECT_STREQ(p.d.descriptionLines[2], "");
}

TEST(HydReader, ReadErrorEndsTheReadNotTheProgram)
{
#ifdef _WIN32
    // On Windows the stream would read as empty and the parse would succeed, so the expected
    // failure cannot be produced there.
    GTEST_SKIP() << "the Windows runtime reads a write-only stream as empty, without an error";
#endif
    const std::string path = std::string(TRAZ_TEST_BINARY_DIR) + "/hyd_reader_write_only.hyd";
    FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Something is written so the stream is not empty and the scanner actually tries to read from
    // it.
    std::fputs("task no-task\n", f);
    HydDescription d;
    std::memset(&d, 0, sizeof d);
    SetHydStartValues(&d);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ParseHydStream(f, &d), HYD_PARSE_FAILED);  // the stream cannot be read
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "input in flex scanner failed near or at line 1  []\n");
    std::fclose(f);
    std::remove(path.c_str());
}

// A file read whole, over several blocks, gives the description its text
// gives; a folder named as the file is not read, and the read fails with a
// line that says why.
TEST(HydReader, FileReadsAsItsTextAndAFolderFails)
{
    std::string text;
    // Comment lines pad the text past 3 × 4096 bytes, so the file is read in several pieces before
    // main.hyd's statements arrive.
    for (int i = 0; i < 400; ++i)
        text += "# comment line " + std::to_string(i) + " that the reader passes over\n";
    std::ifstream main(kDataDir + "main.hyd", std::ios::binary);
    text += std::string(std::istreambuf_iterator<char>(main), std::istreambuf_iterator<char>());
    ASSERT_GT(text.size(), 3u * 4096u);
    const std::string path = std::string(TRAZ_TEST_BINARY_DIR) + "/hyd_reader_long.hyd";
    std::ofstream(path, std::ios::binary) << text;
    auto s = MarkedScenario();
    ASSERT_EQ(ReadQuietly(path, s.get()), HYD_READ_OK);
    // Copied at once, so that later calls cannot change the values being compared.
    const HydDescription fromFile = *GetHydDescription();
    const Parsed fromText = Parse(text);
    ASSERT_EQ(fromText.result, HYD_READ_OK);
    const HydDescription &d = fromText.d;
    // Each field is compared separately; the arrays without strings are compared byte for byte, so
    // the same text must give bit-identical numbers either way.
    for (int i = 0; i < HYD_FILE_SLOTS; ++i)
        EXPECT_STREQ(fromFile.files[i], d.files[i]) << i;
    for (int i = 0; i < HYD_TIME_SLOTS; ++i)
        EXPECT_STREQ(fromFile.times[i], d.times[i]) << i;
    for (int i = 0; i < HYD_DESCRIPTION_LINES; ++i)
        EXPECT_STREQ(fromFile.descriptionLines[i], d.descriptionLines[i]) << i;
    EXPECT_EQ(fromFile.descriptionLineCount, d.descriptionLineCount);
    EXPECT_EQ(std::memcmp(fromFile.integers, d.integers, sizeof d.integers), 0);
    EXPECT_EQ(std::memcmp(fromFile.values, d.values, sizeof d.values), 0);
    EXPECT_EQ(fromFile.valueCounter, d.valueCounter);
    EXPECT_EQ(std::memcmp(fromFile.layersGiven, d.layersGiven, sizeof d.layersGiven), 0);
    EXPECT_EQ(fromFile.boundaryCellCount, d.boundaryCellCount);
    EXPECT_EQ(std::memcmp(fromFile.boundaryCells, d.boundaryCells, sizeof d.boundaryCells), 0);
    // The titles reached the scenario too, so the padded file read to completion.
    EXPECT_STREQ(s->titles[0], "Harbour model, spring tide");
    std::remove(path.c_str());

    const std::string folder = std::string(TRAZ_TEST_BINARY_DIR) + "/hyd_reader_folder.hyd";
    std::filesystem::create_directories(folder);
    auto t = MarkedScenario();
    std::string out;
    // A directory opens on some platforms but is refused before parsing, with a message naming the
    // path.
    EXPECT_EQ(ReadQuietly(folder, t.get(), &out), HYD_PARSE_FAILED);
    EXPECT_EQ(out, folder + " is not a regular file\n");
    ExpectUntouched(*t);
}

// Times that make no simulation fail the read with a line that names the
// time, and the scenario keeps its times (and everything else); good times
// around them read.
TEST(HydReader, TimesThatMakeNoSimulationFailTheRead)
{
    // Seven consistent times; each case below appends one more statement that overrides one of
    // them.
    const std::string good =
        "reference-time          '20260601000000'\n"
        "hydrodynamic-start-time '20260601000000'\n"
        "hydrodynamic-stop-time  '20260602000000'\n"
        "hydrodynamic-timestep   '00000000003000'\n"
        "conversion-start-time   '20260601000000'\n"
        "conversion-stop-time    '20260602000000'\n"
        "conversion-timestep     '00000000003000'\n";
    const std::string path = std::string(TRAZ_TEST_BINARY_DIR) + "/hyd_reader_times.hyd";
    // Each case names the offending keyword, its value, and the exact message expected on stdout:
    // an impossible date (month 13, 30 February), a stop not later than its start (equal also
    // fails), or a zero time step.
    const struct {
        const char *time;
        const char *value;
        const char *out;
    } cases[] = {
        {"conversion-stop-time", "'20261399999999'", "Invalid time: conversion-stop-time '20261399999999' is no date\n"},
        {"reference-time", "'20260230000000'", "Invalid time: reference-time '20260230000000' is no date\n"},
        {"conversion-stop-time", "'20260531000000'",
         "Invalid time: conversion-stop-time '20260531000000' is not after its start '20260601000000'\n"},
        {"conversion-stop-time", "'20260601000000'",
         "Invalid time: conversion-stop-time '20260601000000' is not after its start '20260601000000'\n"},
        {"hydrodynamic-stop-time", "'20250101000000'",
         "Invalid time: hydrodynamic-stop-time '20250101000000' is not after its start '20260601000000'\n"},
        {"conversion-timestep", "'00000000000000'",
         "Invalid time: conversion-timestep '00000000000000' is no time step\n"},
        {"hydrodynamic-timestep", "'00000000000000'",
         "Invalid time: hydrodynamic-timestep '00000000000000' is no time step\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.out);
        // The appended description line would change a title if anything from the failed read
        // reached the scenario.
        std::ofstream(path, std::ios::binary) << good << c.time << " " << c.value << "\n"
                                              << "description 'new title' end-description\n";
        auto s = MarkedScenario();
        std::string out;
        EXPECT_EQ(ReadQuietly(path, s.get(), &out), HYD_PARSE_FAILED);
        EXPECT_EQ(out, c.out);
        // The failure is decided after parsing, yet every marker, titles included, survives.
        ExpectUntouched(*s);
    }
    // The good times alone read, showing that each failure came from the appended line.
    std::ofstream(path, std::ios::binary) << good;
    auto s = MarkedScenario();
    EXPECT_EQ(ReadQuietly(path, s.get()), HYD_READ_OK);
    EXPECT_STREQ(s->hydTimes[HYD_CONVERSION_STOP], "20260602000000");
    std::remove(path.c_str());
}

// A UTF-8 byte-order mark before the text is passed over, as the input
// file reader passes over one.
TEST(HydReader, AByteOrderMarkIsPassedOver)
{
    const std::string path = std::string(TRAZ_TEST_BINARY_DIR) + "/hyd_reader_bom.hyd";
    // The three bytes EF BB BF, the UTF-8 byte-order mark, sit directly before the first keyword.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFreference-time '20260601000000'\n";
    auto s = MarkedScenario();
    EXPECT_EQ(ReadQuietly(path, s.get()), HYD_READ_OK);
    EXPECT_STREQ(s->hydReferenceTime, "20260601000000");
    std::remove(path.c_str());
}

// What is no regular file (a device, whose read never ends) or is larger
// than a description file can be is not read: the read fails with a line
// that says why, and the scenario keeps what it had.
TEST(HydReader, ADeviceOrAnOversizedFileIsNotRead)
{
    const std::string big = std::string(TRAZ_TEST_BINARY_DIR) + "/hyd_reader_big.hyd";
    {
        std::ofstream(big, std::ios::binary) << "task no-task\n";
    }
    // 16 << 20 is 16777216, so the file is one byte over that; the test expects a file of this
    // size to be refused.
    std::filesystem::resize_file(big, (16 << 20) + 1);   // sparse: costs no writing
    struct {
        std::string path;
        std::string out;
    } cases[] = {
        {big, big + " is larger than a description file can be\n"},
#ifndef _WIN32
        {"/dev/zero", "/dev/zero is not a regular file\n"},
#endif
    };
    // Each path must fail before parsing with its own message; /dev/zero is checked only off
    // Windows.
    for (const auto &c : cases) {
        auto s = MarkedScenario();
        std::string out;
        EXPECT_EQ(ReadQuietly(c.path, s.get(), &out), HYD_PARSE_FAILED) << c.path;
        EXPECT_EQ(out, c.out);
        ExpectUntouched(*s);
    }
    std::remove(big.c_str());
}

TEST(HydReader, EachReadStartsAfresh)
{
    // A read that stopped inside a quoted text or a text block leaves
    // nothing behind for the next one.
    HydDescription d;
    std::memset(&d, 0, sizeof d);
    SetHydStartValues(&d);
    // One read stops inside an open quoted text and one inside an open block; the following good
    // text must parse, showing no scanner or parser state survives a failure.
    for (const char *broken : {"description 'half", "discharges 1 2 3"}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(ParseHydText(broken, std::strlen(broken), &d), HYD_PARSE_FAILED);
        // The captured error message is discarded; the capture only keeps it out of the log.
        testing::internal::GetCapturedStdout();
        // sizeof good - 1 leaves out the terminating NUL.
        const char good[] = "reference-time '20200101000000'";
        EXPECT_EQ(ParseHydText(good, sizeof good - 1, &d), HYD_READ_OK) << broken;
    }
    auto s = MarkedScenario();
    EXPECT_EQ(ReadQuietly(kDataDir + "syntax_error.hyd", s.get()), HYD_PARSE_FAILED);
    // The same holds through the file reader: a syntax error followed by a good file.
    EXPECT_EQ(ReadQuietly(kDataDir + "no_grid.hyd", s.get()), HYD_READ_OK);
}

TEST(HydReader, TitlesTypedOrReadStayAndOnlyEmptyOnesTakeTheDescription)
{
    // A title the user typed, or one the scenario's file held, is the
    // user's: a *.hyd chosen fills only the lines left empty (or blank).
    auto s = MarkedScenario();
    std::strcpy(s->titles[0], "Typed first line");
    // A title of blanks only counts as empty and is filled from the description.
    std::strcpy(s->titles[1], "   ");
    ASSERT_EQ(ReadQuietly(kDataDir + "main.hyd", s.get()), HYD_READ_OK);
    EXPECT_STREQ(s->titles[0], "Typed first line");
    EXPECT_STREQ(s->titles[1], "Three layers, 12 hours");
    EXPECT_STREQ(s->titles[2], "2019 calibration run");
    // The same file chosen again changes no title.
    std::strcpy(s->titles[2], "Mine");
    ASSERT_EQ(ReadQuietly(kDataDir + "main.hyd", s.get()), HYD_READ_OK);
    EXPECT_STREQ(s->titles[0], "Typed first line");
    EXPECT_STREQ(s->titles[1], "Three layers, 12 hours");
    EXPECT_STREQ(s->titles[2], "Mine");
}

TEST(HydReader, TrailingBlanksOfDescriptionLinesAreDropped)
{
    const std::string dir = std::string(TRAZ_TEST_BINARY_DIR) + "/";
    const std::string path = dir + "hyd_reader_blanks.hyd";
    {
        FILE *f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Trailing spaces and a tab follow the text; leading spaces come before it.
        std::fputs("description '  lead and trail   \t' 'x' end-description\n", f);
        std::fclose(f);
    }
    auto s = MarkedScenario();
    ASSERT_EQ(ReadQuietly(path, s.get()), HYD_READ_OK);
    // Only the trailing blanks are dropped; the leading ones stay.
    EXPECT_STREQ(s->titles[0], "  lead and trail");
    EXPECT_STREQ(s->titles[1], "x");
    std::remove(path.c_str());
}

}  // namespace
