// Tests of the model input file reader: one real fixture per old version
// converted to the current version (data/old, each golden checked by hand),
// the writer's golden files read back and written again, files not read to
// their end refused, failures that must leave the directory and the work
// file as they were, the values the reader must refuse, the work file
// itself, File Open and the older list files.
#include "input_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include "editor_services.h"
#include "fakes.h"
#include "ge_list.h"
#include "input_writer.h"
#include "reader_fixture.h"
#include "scenario.h"
#include "xyseries.h"

// The file's own names: the area's test files compile together.
namespace input_reader_test {

namespace fs = std::filesystem;

namespace {

using namespace reader_fixture;

// The lines a reader sees: comments, blanks and empty lines dropped.
std::string Content(const std::string &text)
{
    std::istringstream in(WithoutCr(text));
    std::string line, out;
    while (std::getline(in, line)) {
        bool quoted = false;
        size_t end = 0;
        for (; end < line.size(); ++end) {
            if (line[end] == '\'')
                quoted = !quoted;
            else if (line[end] == ';' && !quoted)
                break;
        }
        line = line.substr(0, end);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
        out += line + "\n";
    }
    return out;
}

#ifdef __linux__
int OpenDescriptors()
{
    int n = 0;
    for (const auto &entry : fs::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}
#endif

Substance *SubstanceAt(int i)
{
    Substance *s = nullptr;
    GE_ListGet(g_scenario.substances, i, &s);
    return s;
}

Location *LocationAt(GE_List *list, int i)
{
    Location *l = nullptr;
    GE_ListGet(list, i, &l);
    return l;
}

std::vector<float> Row(XYSeries *table, int row, double *time = nullptr)
{
    std::vector<float> values(static_cast<size_t>(GetXYSeriesInfo(table, XYS_INFO_SERIES)));
    const int previous = SelectXYSeries(table, XYS_ALL);
    double t = 0.0;
    EXPECT_EQ(EvaluateXYSeries(table, XYS_ROW, row, &t, values.data(), nullptr), XYS_OK);
    SelectXYSeries(table, previous);
    if (time)
        *time = t;
    return values;
}

int Rows(XYSeries *table)
{
    return table ? GetXYSeriesInfo(table, XYS_INFO_ROWS) : -1;
}

// --- Every old version, converted -------------------------------------------

struct OldVersion {
    const char *fixture;
    const char *version;
    int modelKind;
    int layers;
};

// Where a file holds fewer than two settling rows (v360_oil, v363_oil,
// v364_oil, v364_tracer, v364_tracer_layers), its golden writes the zeros
// the conversion gives as a table of two rows under the "; Settling
// tables" heading and its dimension, as every later save of the converted
// file writes them, and not as a bare "  2 ": the first save and the
// second give the same bytes.
const OldVersion kOldVersions[] = {
    {"v360_tracer", "V3.60.00", MODEL_TRACER, 1},    // the tag "LUPREN_VERSION_3.60"
    {"v360_oil", "V3.60.00", MODEL_OIL, 2},
    {"v362_tracer", "V3.62.00", MODEL_TRACER, 3},
    {"v362_oil", "V3.62.00", MODEL_OIL, 2},
    {"v363_tracer", "V3.63.00", MODEL_TRACER, 1},
    {"v363_oil", "V3.63.00", MODEL_OIL, 1},
    {"v364_tracer", "V3.64.00", MODEL_TRACER, 1},
    {"v364_tracer_layers", "V3.64.00", MODEL_TRACER, 3},
    {"v364_oil", "V3.64.00", MODEL_OIL, 2},
};

class OldVersionTest : public ReaderTest, public testing::WithParamInterface<OldVersion> {};

TEST_P(OldVersionTest, ConvertsToTheGoldenCurrentFileAndReadsItBack)
{
    const OldVersion &v = GetParam();
    int16_t obsolete = 0;
    ASSERT_EQ(Read(std::string(v.fixture) + ".inp", &obsolete), READ_OK) << testing::PrintToString(Errors());
    EXPECT_EQ(obsolete, 1);
    EXPECT_STREQ(g_scenario.version, v.version);
    EXPECT_EQ(g_scenario.modelKind, v.modelKind);
    EXPECT_EQ(g_scenario.hydLayers, v.layers);
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());

    const std::string converted = Write(std::string(v.fixture) + "_new");
    EXPECT_EQ(converted, Golden("old/converted/" + std::string(v.fixture) + ".inp"));

    // The converted file is current: it reads without conversion and
    // writes the same content again.
    ASSERT_EQ(Read(std::string(v.fixture) + "_new.inp", &obsolete), READ_OK);
    EXPECT_EQ(obsolete, 0);
    const std::string again = Write(std::string(v.fixture) + "_again");
    EXPECT_EQ(Content(again), Content(converted));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OldVersionTest, testing::ValuesIn(kOldVersions),
                         [](const testing::TestParamInfo<OldVersion> &info) { return info.param.fixture; });

TEST_F(ReaderTest, Version360TracerLayout)
{
    ASSERT_EQ(Read("v360_tracer.inp"), READ_OK);
    // The old tag is known although it is longer than a version.
    EXPECT_STREQ(g_scenario.version, "V3.60.00");
    EXPECT_EQ(g_scenario.processParameters->physical->waterDensity, 1024.0f);   // four physical values
    EXPECT_EQ(g_scenario.processParameters->physical->windDrag, 2.5f);
    EXPECT_EQ(Rows(g_scenario.processParameters->physical->wind), 3);

    // Zoom cells in y came first.
    EXPECT_EQ(g_scenario.outputOptions->zoomGrid->cellsX, 60);
    EXPECT_EQ(g_scenario.outputOptions->zoomGrid->cellsY, 40);
    EXPECT_EQ(g_scenario.outputOptions->zoomGrid->xStart2, 1000.0f);
    EXPECT_EQ(fakes::Texts("message"),
              std::vector<std::string>{"Obsolete input found\nPSF method for output has been removed\n"
                                       "Consider standard output to zoom grid\nPlease check output!\n"});

    // Depth fraction, radius and share come from the line after the
    // position line, not from the position line again.
    Location *spill = LocationAt(g_scenario.instantaneousReleases, 0);
    ASSERT_NE(spill, nullptr);
    EXPECT_STREQ(spill->name, "Spill 1");
    EXPECT_STREQ(spill->releaseTime, "20190315030000");
    EXPECT_EQ(spill->layer, 1);
    EXPECT_EQ(spill->layerIndex, 0);
    EXPECT_FLOAT_EQ(spill->depth, 75.0f);
    EXPECT_EQ(spill->radius, 15.0f);
    EXPECT_EQ(spill->particleShare, 60.0f);
    EXPECT_EQ(spill->radiusOption, 0);
    EXPECT_EQ(spill->x2, 1500.0f);
    EXPECT_EQ(Row(spill->masses, 0), (std::vector<float>{100.0f, 2.5f}));
    EXPECT_STREQ(LocationAt(g_scenario.instantaneousReleases, 1)->name, "unknown name 2");

    // Continuous releases share one rate table; no interpolation before 3.63.
    ASSERT_EQ(GE_ListCount(g_scenario.continuousReleases), 2);
    Location *creek = LocationAt(g_scenario.continuousReleases, 1);
    EXPECT_EQ(creek->loadScale, 2.0f);
    EXPECT_EQ(creek->interpolation, 1);
    EXPECT_EQ(Row(creek->masses, 0), (std::vector<float>{0.0f, 30.0f}));
    ASSERT_EQ(Rows(creek->releaseRates), 3);
    double time = 0.0;
    EXPECT_EQ(Row(creek->releaseRates, 1, &time), std::vector<float>{0.2f});
    EXPECT_EQ(time, 480.0);
    EXPECT_EQ(g_scenario.releaseNameCount, 4);
    EXPECT_STREQ(g_scenario.releaseNames[3], "Creek");

    // User-defined release.
    Location *user = LocationAt(g_scenario.userDefinedReleases, 0);
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(user->name, "UD-1");
    EXPECT_STREQ(user->releaseTime, "20190315050000");
    EXPECT_STREQ(user->stopTime, "20190315060000");
    EXPECT_EQ(user->userLayer, 1);
    EXPECT_EQ(user->userWord3, 2);
    EXPECT_EQ(user->userWord4, 3);
    EXPECT_EQ(user->substanceIndex, 1);
    EXPECT_EQ(user->spare[0], -1);
    EXPECT_STREQ(user->userText, "from map file");

    // Settling tables of four values: Vmin 0 and Vmax 1000 are added.
    EXPECT_EQ(Row(g_scenario.processParameters->settling[SETTLING_A0], 1), (std::vector<float>{0.0002f, 0.0f}));
    EXPECT_EQ(Row(g_scenario.processParameters->settling[SETTLING_VMAX], 0), (std::vector<float>{1000.0f, 1000.0f}));
    EXPECT_EQ(g_scenario.processParameters->refinementFactor, 1);
}

TEST_F(ReaderTest, UnnamedReleasesAreNumberedInTheirOwnSection)
{
    std::string text = ReadFile(dir_ + "/v360_tracer.inp");
    text = Replaced(text, "'Creek'", "''");
    ASSERT_EQ(ReadText(text), READ_OK) << testing::PrintToString(Errors());
    EXPECT_STREQ(LocationAt(g_scenario.instantaneousReleases, 1)->name, "unknown name 2");
    EXPECT_STREQ(LocationAt(g_scenario.continuousReleases, 1)->name, "unknown name 2");
    EXPECT_STREQ(g_scenario.releaseNames[3], "unknown name 2");
}

TEST_F(ReaderTest, OldOilLayouts)
{
    ASSERT_EQ(Read("v360_oil.inp"), READ_OK);
    ProcessParameters *p = g_scenario.processParameters;
    EXPECT_EQ(g_scenario.oilFractionCount, 2);
    ASSERT_EQ(GE_ListCount(g_scenario.substances), 3);
    EXPECT_EQ(GE_ListCount(p->oilFractions), 2);
    EXPECT_EQ(p->coriolisAngle, 0.0f);   // not carried before 3.62, even with two layers
    EXPECT_EQ(p->minimumOilThickness, 0.00005f);
    OilFraction *heavy = SubstanceAt(1)->oilFraction;
    ASSERT_NE(heavy, nullptr);
    EXPECT_STREQ(heavy->name, "heavy");
    EXPECT_EQ(heavy->dispersionOption, 1);
    EXPECT_EQ(heavy->stickyProbability, 0.3f);
    EXPECT_EQ(heavy->viscosity, 1500.0f);   // default: the old C0 is dropped
    EXPECT_EQ(SubstanceAt(0)->oilFraction->dispersionRate, 0.3f);
    EXPECT_EQ(SubstanceAt(2)->isOilFraction, 0);
    EXPECT_EQ(fakes::Texts("message").size(), 2u);

    // The editor's tables of the substances.
    EXPECT_STREQ(g_startup.substanceNames[2], "marker");
    EXPECT_EQ(g_startup.oilFlags[0], 1);
    EXPECT_EQ(g_startup.oilFlags[2], 0);
    EXPECT_STREQ(g_startup.concentrationUnits[0], "kg/m3");
    EXPECT_STREQ(g_startup.massUnits[0], "kg");

    // A listed release has the Fay-Hoult radius; oil is at the surface.
    Location *tanker = LocationAt(g_scenario.instantaneousReleases, 0);
    EXPECT_EQ(tanker->radiusOption, 1);
    // Its radius is the computed one a later layout reads back, not the
    // old line's, which no save writes.
    EXPECT_EQ(tanker->radius, 100.0f);
    EXPECT_EQ(tanker->layer, 1);
    EXPECT_EQ(tanker->depth, 0.0f);
    EXPECT_EQ(Row(tanker->masses, 0), (std::vector<float>{1000.0f, 500.0f, 1.0f}));
    EXPECT_EQ(LocationAt(g_scenario.instantaneousReleases, 1)->radiusOption, 0);

    // Over three layers the layer places a release; the depth fraction
    // beside it is not kept, as no later layout holds it.
    ASSERT_EQ(Read("v362_tracer.inp"), READ_OK);
    ASSERT_EQ(g_scenario.hydLayers, 3);
    EXPECT_EQ(LocationAt(g_scenario.instantaneousReleases, 0)->layer, 3);
    EXPECT_EQ(LocationAt(g_scenario.instantaneousReleases, 0)->depth, 0.0f);

    ASSERT_EQ(Read("v362_oil.inp"), READ_OK);
    EXPECT_EQ(g_scenario.processParameters->coriolisAngle, 12.5f);
    EXPECT_EQ(LocationAt(g_scenario.instantaneousReleases, 2)->radiusOption, 1);
    // Settling keeps two columns an oil fraction.
    EXPECT_EQ(Row(g_scenario.processParameters->settling[SETTLING_A0], 0), (std::vector<float>{0.0f, 0.001f}));

    ASSERT_EQ(Read("v363_oil.inp"), READ_OK);   // one layer: no angle in the file
    EXPECT_EQ(g_scenario.processParameters->coriolisAngle, 0.0f);
    EXPECT_EQ(LocationAt(g_scenario.instantaneousReleases, 0)->radiusOption, 1);
    EXPECT_EQ(LocationAt(g_scenario.instantaneousReleases, 0)->depth, 0.0f);
    EXPECT_EQ(Row(g_scenario.processParameters->decayRates, 0).size(), 4u);   // output columns
}

// --- The writer's golden files read back ------------------------------------

class WriterGoldenTest : public HarbourTest, public testing::WithParamInterface<WriterGolden> {};

TEST_P(WriterGoldenTest, ReadsBackAndWritesTheSameFile)
{
    const WriterGolden &w = GetParam();
    MakeHarbour(w.layers);
    const std::string golden = Golden(std::string("writer/") + w.name + ".inp");
    WriteFile(dir_ + "/" + w.name + ".inp", golden);

    int16_t obsolete = -1;
    ASSERT_EQ(Read(std::string(w.name) + ".inp", &obsolete), READ_OK) << testing::PrintToString(Errors());
    EXPECT_EQ(obsolete, 0);
    EXPECT_STREQ(g_scenario.version, "V3.66.00        ");
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());

    EXPECT_EQ(Write("again"), golden);
}

INSTANTIATE_TEST_SUITE_P(Goldens, WriterGoldenTest, testing::ValuesIn(kWriterGoldens),
                         [](const testing::TestParamInfo<WriterGolden> &info) { return info.param.name; });

// --- A file read to its end, or refused ----------------------------------------

// An edit of writer/tracer_three_layers.inp and the box it gives: a row
// with a number more or less than its table's rows goes astray, and the
// first row of the table that ended inside a line is named where what
// follows would be read as a count, a line or the next row (every row
// begins a line: a number moved to the end of the row before is refused,
// though its table lines up again after it); a last row with a number too
// few takes the line of one number after its table, and is named where
// the read, a line early from there, fails; a number more on a line read
// whole, a count with more on its line, text after the last section, a
// quoted text that lost its opening or closing quote and text before an
// opening quote are refused.
struct Unread {
    const char *name;
    const char *line;     // text of the golden ...
    const char *by;       // ... replaced by this
    const char *error;
};

const Unread kUnread[] = {
    {"rate_row_one_number_more", "   0 14  0  0         0.750\n", "   0 14  0  0         0.750 0\n",
     "Reading data: error in line 121 of the input file:\nrow 3 of the release rates of Outfall has a number too many or too few: it "
     "ends inside line 121, whose rest would be read as the number of user defined releases."},
    {"wind_row_one_number_more", "   0  2  0  0           5.000      270.000 \n",
     "   0  2  0  0           5.000      270.000 1\n",
     "Reading data: error in line 43 of the input file:\nrow 1 of the wind table has a number too many or too few: it "
     "ends inside line 43, whose rest would be read as the start of row 2 of the wind table."},
    {"wind_row_one_number_short", "   0  2  0  0           5.000      270.000 \n",
     "   0  2  0  0           5.000 \n",
     "Reading data: error in line 43 of the input file:\nrow 1 of the wind table has a number too many or too few: it "
     "ends inside line 44, whose rest would be read as the start of row 2 of the wind table."},
    {"settling_row_one_number_more",
     "   0 14  0  0         0.000       0.000       0.000       0.000       0.000       0.000\n\n; tracerB",
     "   0 14  0  0         0.000       0.000       0.000       0.000       0.000       0.000 7\n\n; tracerB",
     "Reading data: error in line 150 of the input file:\nrow 2 of the settling velocities of tracerA has a number too "
     "many or too few: it ends inside line 150, whose rest would be read as the start of row 1 of the settling "
     "velocities of tracerB."},
    // The day of the second row moved to the end of the first row's line,
    // and the value of the second row left out: read number by number the
    // second row would be day 1, 0 h 2 min 10 s at a rate of 50.
    {"rate_moved_to_the_row_before", "   0  2  0  0         0.500\n   0  2 10 50         0.625\n",
     "   0  2  0  0         0.500 1\n   0  2 10 50\n",
     "Reading data: error in line 119 of the input file:\nrow 1 of the release rates of Outfall has a number too many or "
     "too few: it ends inside line 119, whose rest would be read as the start of row 2 of the release rates of "
     "Outfall."},
    {"two_rows_on_a_line", "   0  2  0  0         0.500\n   0  2 10 50         0.625\n",
     "   0  2  0  0         0.500   0  2 10 50         0.625\n",
     "Reading data: error in line 119 of the input file:\nrow 1 of the release rates of Outfall has a number too many or "
     "too few: it ends inside line 119, whose rest would be read as the start of row 2 of the release rates of "
     "Outfall."},
    // The last row of a table with a number too few: it takes the count
    // after the table, and the row is named.
    {"last_wind_row_short", "   0 14  0  0           5.000      270.000 \n", "   0 14  0  0           5.000 \n",
     "Reading data: error in line 44 of the input file:\nrow 2 of the wind table has a number too few: it takes line 48, "
     "whose 0 would be the number of model specific parameters, and the file is read a line early from there; read "
     "so, line 52 fails:\nthe line of the number of model specific parameters holds more than it: '2  0  0'"},
    {"last_rate_row_short", "   0 14  0  0         0.750\n", "   0 14  0  0\n",
     "Reading data: error in line 121 of the input file:\nrow 3 of the release rates of Outfall has a number too few: it "
     "takes line 124, whose 1 would be the number of user defined releases, and the file is read a line early from "
     "there; read so, line 125 fails:\nnumber of user defined releases expected"},
    {"last_mass_short", "   5.000e-04        ; tracerB\n", "",
     "Reading data: error in line 96 of the input file:\nrow 1 of the released masses of Spill A has a number too few: it "
     "takes line 101, whose 1 would be the number of continuous releases, and the file is read a line early from "
     "there; read so, line 105 fails:\nnumber of continuous releases expected"},
    {"last_decay_row_short", "   0 14  0  0           0.100        0.200 \n", "   0 14  0  0           0.100 \n",
     "Reading data: error in line 136 of the input file:\nrow 2 of the decay rates has a number too few: it takes line "
     "140, whose 0.0000 would be the exponent for c, and the file is read a line early from there; read so, line 149 "
     "fails:\nthe line of the settling table dimension holds more than it: '2  0  0         0.000       0.000       "
     "0.000       0.000       0.000       0.000'"},
    {"last_settling_row_short",
     "; tracerB\n; dd hh mm ss       A0[m/s]     A1[m/s]   Period[h]    Phase[h]   Vmin[m/s]   Vmax[m/s]\n"
     "   0  2  0  0         0.000       0.000       0.000       0.000       0.000       0.000\n"
     "   0 14  0  0         0.000       0.000       0.000       0.000       0.000       0.000\n",
     "; tracerB\n; dd hh mm ss       A0[m/s]     A1[m/s]   Period[h]    Phase[h]   Vmin[m/s]   Vmax[m/s]\n"
     "   0  2  0  0         0.000       0.000       0.000       0.000       0.000       0.000\n"
     "   0 14  0  0         0.000       0.000       0.000       0.000       0.000\n",
     "Reading data: error in line 155 of the input file:\nthe file ends inside row 2 of the settling velocities of "
     "tracerB, which has a number too few:\nsettling table row expected"},
    {"text_after_the_last_section", "", "\n   0  1  2\n",
     "Reading data: error in line 157 of the input file:\ntext after the last section of the file.\n"
     "The file holds more than a scenario: it was not read to its end."},
    {"a_number_more_on_a_line", "    25000 ; number of particles", "    25000 5 ; number of particles",
     "Reading data: error in line 30 of the input file:\nthe line of the number of particles holds more than it: '5'"},
    {"a_number_more_on_a_count_line", "  3 \n; dd hh mm ss     rate (m3/s)", "  3 1\n; dd hh mm ss     rate (m3/s)",
     "Reading data: error in line 117 of the input file:\nthe line of the number of release rates holds more than it: "
     "'1'"},
    {"title_without_its_opening_quote", "'Two tracers, three layers'", "Two tracers, three layers'",
     "Reading data: error in line 3 of the input file:\nthe title does not begin its line: 'Two tracers, three "
     "layers' stands before its opening quote"},
    {"substance_without_its_opening_quote", " 'tracerA'\n", " tracerA'\n",
     "Reading data: error in line 26 of the input file:\nthe substance name does not begin its line: 'tracerA' "
     "stands before its opening quote"},
    {"release_without_its_opening_quote", "'Spill A'\n", "Spill A'\n",
     "Reading data: error in line 88 of the input file:\nthe release name does not begin its line: 'Spill A' stands "
     "before its opening quote"},
    {"user_text_without_its_opening_quote", "  'from map file'  ", "  from map file'  ",
     "Reading data: error in line 128 of the input file:\nthe text of a user defined release does not begin its "
     "line: 'from map file' stands before its opening quote"},
    {"text_before_a_point_name", "   'Quay'  ", "   1 'Quay'",
     "Reading data: error in line 67 of the input file:\nthe name of the observation point does not begin its line: "
     "'1' stands before its opening quote"},
    {"text_before_a_substance_name", " 'tracerB'\n", " x 'tracerB'\n",
     "Reading data: error in line 27 of the input file:\nthe substance name does not begin its line: 'x' stands "
     "before its opening quote"},
    {"substance_without_its_closing_quote", " 'tracerB'\n", " 'tracerB\n",
     "Reading data: error in line 27 of the input file:\nthe substance name has no closing single quote"},
};

class UnreadTest : public HarbourTest, public testing::WithParamInterface<Unread> {};

TEST_P(UnreadTest, IsRefusedNamingTheLine)
{
    const Unread &u = GetParam();
    MakeHarbour(3);
    const std::string golden = Golden("writer/tracer_three_layers.inp");
    const std::string text = u.line[0] != '\0' ? Replaced(golden, u.line, u.by) : golden + u.by;
    ASSERT_NE(text, golden);
    EXPECT_EQ(ReadText(text), READ_BAD_INPUT);
    EXPECT_EQ(Errors(), std::vector<std::string>{u.error});
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadTest, testing::ValuesIn(kUnread),
                         [](const testing::TestParamInfo<Unread> &info) { return info.param.name; });

// The forms that the writers before this one wrote and people write by
// hand within the format's freedoms, each read and saved: an edit of a
// golden (the writer's, or an old version's over the bay model) and what
// the save writes (the golden itself, or the golden with its own edit).
struct ReadBack {
    const char *name;
    const char *golden;   // under data/, as writer/... (harbour) or old/... (bay)
    int layers;
    const char *line;     // text of the golden ...
    const char *by;       // ... replaced by this
    const char *saved;    // under data/: what the save writes (with savedLine by savedBy)
    const char *savedLine;
    const char *savedBy;
};

const std::string kNuls(4096, '\0');
const std::string kManyNuls(100000, '\0');

const ReadBack kReadBack[] = {
    // Option 1 and no file chosen: no file line, as the writers before
    // this one write it; saved with an empty name.
    {"ini_file_line_left_out", "writer/oil.inp", 2,
     "'patches.ini' ; Initial condition file (including polygones describing the oil patches)\n", "",
     "writer/oil.inp", "'patches.ini' ;", "'' ;"},
    // Over one layer the depth places a release: the layer 0 of its line
    // is none.
    {"one_layer_release_in_layer_0", "old/v363_tracer.inp", 1, "      1200.00   2200.00      1\n",
     "      1200.00   2200.00      0\n", "old/converted/v363_tracer.inp", "", ""},
    {"refinement_factor_0", "writer/tracer_three_layers.inp", 3, "               1  ; grid refinement",
     "               0  ; grid refinement", "writer/tracer_three_layers.inp", "               1  ; grid refinement",
     "               0  ; grid refinement"},
    {"refinement_factor_15", "writer/tracer_three_layers.inp", 3, "               1  ; grid refinement",
     "              15  ; grid refinement", "writer/tracer_three_layers.inp", "               1  ; grid refinement",
     "              15  ; grid refinement"},
    {"refinement_factor_negative", "writer/tracer_three_layers.inp", 3, "               1  ; grid refinement",
     "              -2  ; grid refinement", "writer/tracer_three_layers.inp", "               1  ; grid refinement",
     "              -2  ; grid refinement"},
    // The largest float as the save writes it, in nine digits.
    {"largest_float", "writer/tracer_three_layers.inp", 3, "            0.02 ; roughness",
     "    3.4028235e+38 ; roughness", "writer/tracer_three_layers.inp", "            0.02 ; roughness",
     "    3.4028235e+38 ; roughness"},
    {"largest_float_negative_in_a_table", "writer/tracer_three_layers.inp", 3, "           5.000      270.000 \n   0 14",
     "    -3.4028235e+38      270.000 \n   0 14", "writer/tracer_three_layers.inp",
     "           5.000      270.000 \n   0 14", "    -3.4028235e+38      270.000 \n   0 14"},
};

class ReadBackTest : public HarbourTest, public testing::WithParamInterface<ReadBack> {};

TEST_P(ReadBackTest, IsReadAndSaved)
{
    const ReadBack &r = GetParam();
    const bool old = std::string(r.golden).rfind("old/", 0) == 0;
    if (!old)
        MakeHarbour(r.layers);
    const std::string golden = Golden(r.golden);
    const std::string text = Replaced(golden, r.line, r.by);
    ASSERT_NE(text, golden);
    ASSERT_EQ(ReadText(text), READ_OK) << testing::PrintToString(Errors());
    std::string saved = Golden(r.saved);
    if (r.savedLine[0] != '\0')
        saved = Replaced(saved, r.savedLine, r.savedBy);
    const std::string first = Write("first");
    EXPECT_EQ(first, saved);
    ASSERT_EQ(Read("first.inp"), READ_OK) << testing::PrintToString(Errors());
    EXPECT_EQ(Write("second"), first);
}

INSTANTIATE_TEST_SUITE_P(Forms, ReadBackTest, testing::ValuesIn(kReadBack),
                         [](const testing::TestParamInfo<ReadBack> &info) { return info.param.name; });

// Rows split over lines, one number a line too, are read number by number
// as the file gives them, and saved in the writer's rows; a byte-order
// mark before the version is passed over, and so are NULs that pad a
// file at its end, however many.
TEST_F(HarbourTest, RowsSplitOverLinesAByteOrderMarkAndPaddingAreRead)
{
    MakeHarbour(3);
    const std::string golden = Golden("writer/tracer_three_layers.inp");
    std::string text = Replaced(golden, "   0  2  0  0         0.500\n   0  2 10 50         0.625\n",
                                "   0  2  0  0\n 0.500\n   0\n  2\n 10\n 50\n 0.625\n");
    text = Replaced(text, "   0  2  0  0           0.100        0.200 \n", "   0  2  0  0  0.100\n  0.200 \n");
    ASSERT_EQ(ReadText("\xEF\xBB\xBF" + text), READ_OK) << testing::PrintToString(Errors());
    EXPECT_EQ(Write("again"), golden);
    for (const std::string &padding : {kNuls, kManyNuls, "\n" + kNuls + "\n \n" + kNuls}) {
        ASSERT_EQ(ReadText(golden + padding), READ_OK) << testing::PrintToString(Errors());
        EXPECT_EQ(Write("again"), golden);
    }
    // NULs after the text of a line, more than a line's text can be.
    ASSERT_EQ(ReadText(Replaced(golden, "'two observation points'\n", "'two observation points'" + kNuls + "\n")),
              READ_OK)
        << testing::PrintToString(Errors());
    EXPECT_EQ(Write("again"), golden);
}

// A NUL character with text after it on its line, or (on Windows, where a
// Ctrl-Z ends the text as a read in text mode ends it) text after a
// Ctrl-Z: that text would not be read, and the file is refused, naming the
// line; NULs or a Ctrl-Z with nothing after them (a file padded with them,
// a file of an old editor) take nothing away.
TEST_F(HarbourTest, TextThatWouldNotBeReadIsRefused)
{
    MakeHarbour(3);
    const std::string golden = Golden("writer/tracer_three_layers.inp");
    const std::string row = "   0 14  0  0         0.750\n";
    ASSERT_NE(golden.find(row), std::string::npos);
    const std::string nul(1, '\0');
    EXPECT_NE(ReadText(Replaced(golden, row, "   0 14  0  0         0.750" + nul + " 0\n")), READ_OK);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors()[0], "Reading data: line 121 of the input file holds a NUL character with text after it, "
                           "which would not be read.");
    ASSERT_EQ(ReadText(Replaced(golden, row, "   0 14  0  0         0.750" + nul + nul + " \n") + nul + nul),
              READ_OK)
        << testing::PrintToString(Errors());
    EXPECT_EQ(ReadFile(dir_ + "/" INPUT_WORK_FILE).find('\0'), std::string::npos);
    EXPECT_EQ(Write("again"), golden);
#ifdef _WIN32
    EXPECT_EQ(ReadText(Replaced(golden, row, row + "\x1a 0\n")), READ_BAD_INPUT);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Reading data: line 122 of the input file holds text after a Ctrl-Z, "
                                                 "the end of the text: it would not be read."});
    ASSERT_EQ(ReadText(golden + "\x1a\n\x1a"), READ_OK) << testing::PrintToString(Errors());
    EXPECT_EQ(Write("again"), golden);
#endif
}

class SaveAfterReadTest : public WriterGoldenTest {};

// A value finer than its layout is saved so that it reads back to itself:
// a mass of 1000.01 with more digits than "%12.3e" gives, read back as
// 1000.01 and saved again the same.  A value that fits its layout keeps it.
TEST_F(SaveAfterReadTest, AValueFinerThanItsLayoutIsSavedExactly)
{
    MakeHarbour(2);
    const std::string golden = Golden("writer/oil.inp");
    const std::string line = "    1000.000        ; light";
    ASSERT_NE(golden.find(line), std::string::npos);
    ASSERT_EQ(ReadText(Replaced(golden, line, "    1000.010        ; light")), READ_OK);
    const std::string first = Write("first");
    EXPECT_EQ(first, Replaced(golden, line, " 1.00001e+03        ; light"));
    ASSERT_EQ(Read("first.inp"), READ_OK);
    EXPECT_EQ(Write("second"), first);
}

// An oil file's initial condition of option 1 with an empty file name is
// read as it stands and written back so, with the message that no file is
// selected.
TEST_F(SaveAfterReadTest, AnEmptyInitialConditionFileNameIsWrittenBackAsRead)
{
    const std::string text = Replaced(Golden("writer/oil.inp"), "'patches.ini' ;", "'' ;");
    MakeHarbour(2);
    ASSERT_EQ(ReadText(text), READ_OK) << testing::PrintToString(Errors());
    EXPECT_EQ(g_scenario.initialConditions->option, 1);
    EXPECT_STREQ(g_scenario.initialConditions->iniFile, "");
    fakes::ClearRecord();
    EXPECT_EQ(Write("again"), text);
    EXPECT_EQ(fakes::Texts("message"),
              std::vector<std::string>{"Missing data on saving input file\n"
                                       "Initial oil condition file not yet selected\nPlease check !\n"});
}

// A wind, decay, settling or release-rate table of one row, as other
// writers make it: its row is read (per output column for settling) and
// the read goes on with the next section.  The one row holds its values
// over the whole run: the table becomes two rows at the simulation start
// and stop with those values, as the save writes it.  After a count of 1
// that no row follows (the layout of files that leave a table out) the
// table is the default of zeros.  Either way the first save reads back
// to the same table and a second save writes the same bytes.
TEST_F(SaveAfterReadTest, ATableOfOneRowHoldsItsValuesOverThePeriod)
{
    struct OneRow {
        const char *table;
        int slot;
        const char *golden;
        const char *rows;    // the golden's count and rows ...
        const char *by;      // ... and the count and row that replace them
        std::vector<float> values;  // of both rows read (settling: A0 of the first column)
    };
    const char *const windRows = "  2 \n; dd hh mm ss        speed(m/s)   direction(degr.)\n\n"
                                 "   0  2  0  0           5.000      270.000 \n"
                                 "   0 14  0  0           5.000      270.000 \n";
    const char *const decayRows = "  2 \n;dd hh mm ss          decay rates (1/day)\n\n"
                                  "   0  2  0  0           0.500 \n   0 14  0  0           0.500 \n";
    const char *const settlingRows =
        "            2  ; table dimension  \n\n\n; silt\n"
        "; dd hh mm ss       A0[m/s]     A1[m/s]   Period[h]    Phase[h]   Vmin[m/s]   Vmax[m/s]\n"
        "   0  2  0  0     1.000e-04       0.000      12.500       0.000       0.000    1000.000\n"
        "   0 14  0  0     1.000e-04       0.000      12.500       0.000       0.000    1000.000\n";
    const char *const rateRows = "  3 \n; dd hh mm ss     rate (m3/s)\n   0  2  0  0         0.500\n"
                                 "   0  2 10 50         0.625\n   0 14  0  0         0.750\n";
    const char *const sedimentation = "writer/sedimentation.inp";
    const OneRow cases[] = {
        {"wind, no row", 2, sedimentation, windRows, "  1 \n", {0.0f, 0.0f}},
        {"decay, no row", 0, sedimentation, decayRows, "  1 \n", {0.0f}},
        {"settling, no row", 3, sedimentation, settlingRows, "            1  ; table dimension  \n\n\n", {0.0f}},
        {"wind", 2, sedimentation, windRows,
         "  1 \n; dd hh mm ss        speed(m/s)   direction(degr.)\n\n   0  2  0  0   6.500   225.000 \n",
         {6.5f, 225.0f}},
        // The one row written one number a line.
        {"wind, one number a line", 2, sedimentation, windRows, "  1 \n   0\n   2\n   0\n   0\n   6.500\n   225.000\n",
         {6.5f, 225.0f}},
        {"decay, one number a line", 0, sedimentation, decayRows, "  1 \n 0\n 3\n 0\n 0\n 0.750\n", {0.75f}},
        // A row inside the period holds its value from the start.
        {"decay", 0, sedimentation, decayRows,
         "  1 \n;dd hh mm ss          decay rates (1/day)\n\n   0  3  0  0           0.750 \n", {0.75f}},
        {"settling", 3, sedimentation, settlingRows,
         "            1  ; table dimension  \n\n\n; silt\n"
         "   0  2  0  0     2.000e-04       0.000      12.500       0.000       0.000    1000.000\n",
         {2.0e-4f}},
        {"release rates", 10, "writer/tracer_three_layers.inp", rateRows,
         "  1 \n; dd hh mm ss     rate (m3/s)\n   0  3  0  0         4.500\n", {4.5f}},
        {"release rates, no row", 10, "writer/tracer_three_layers.inp", rateRows,
         "  0 \n; dd hh mm ss     rate (m3/s)\n", {0.0f}},
    };
    for (const OneRow &c : cases) {
        SCOPED_TRACE(c.table);
        MakeHarbour(c.slot == 10 ? 3 : 1);
        const std::string golden = Golden(c.golden);
        ASSERT_NE(golden.find(c.rows), std::string::npos);
        ASSERT_EQ(ReadText(Replaced(golden, c.rows, c.by)), READ_OK) << testing::PrintToString(Errors());
        EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
        // What follows the table was read from its own lines.
        EXPECT_STREQ(g_scenario.timeGroups[TIME_GROUP_SIMULATION][TIME_START], "20190315020000");
        if (c.slot != 10) {
            const ProcessParameters *p = g_scenario.processParameters;
            EXPECT_EQ(p->criticalShearSedimentation, 0.05f);
            EXPECT_EQ(p->criticalShearErosion, 0.4f);
            EXPECT_EQ(p->chezy, 65.0f);
            if (c.slot != 3) {
                EXPECT_EQ(Row(p->settling[SETTLING_A0], 0), std::vector<float>{1.0e-4f});
            }
        }
        const auto table = [&c] {
            const ProcessParameters *now = g_scenario.processParameters;
            if (c.slot == 10)
                return LocationAt(g_scenario.continuousReleases, 0)->releaseRates;
            return c.slot == 0 ? now->decayRates : c.slot == 2 ? now->physical->wind : now->settling[SETTLING_A0];
        };
        const auto expectOverPeriod = [&] {
            ASSERT_EQ(Rows(table()), 2);
            double start = 0.0, stop = 0.0;
            EXPECT_EQ(Row(table(), 0, &start), c.values);
            EXPECT_EQ(Row(table(), 1, &stop), c.values);
            EXPECT_EQ(start, 120.0);
            EXPECT_EQ(stop, 840.0);
        };
        expectOverPeriod();

        const std::string first = Write("first");
        ASSERT_EQ(Read("first.inp"), READ_OK) << testing::PrintToString(Errors());
        expectOverPeriod();
        EXPECT_EQ(Write("second"), first);
    }
}

// The record read back is the one the writer's test built.
TEST_F(ReaderTest, WriterGoldenRecordIsRestored)
{
    fs::create_directories(dir_ + "/hyd");
    WriteFile(dir_ + "/case.inp", Golden("writer/tracer_three_layers.inp"));
    gridfix::Grid g = gridfix::SampleGrid();
    g.layers = 3;
    WriteFile(dir_ + "/hyd/harbour.hyd", "reference-time '20190315000000'\ngrid-indices-file 'harbour.lga'\n"
                                         "grid-coordinates-file 'harbour.cco'\n");
    ASSERT_EQ(gridfix::WriteGridFiles(dir_ + "/hyd/harbour", recio::Form::kUnformatted, g), recio::kOk);
    ASSERT_EQ(Read("case.inp"), READ_OK);
    const ScenarioRecord &s = g_scenario;
    EXPECT_STREQ(s.titles[2], "two observation points");
    EXPECT_EQ(s.processParameters->tracks, 1);
    EXPECT_EQ(s.numericalParameters->verticalDispersionOption, 0);
    EXPECT_EQ(s.numericalParameters->scale, 0.5f);
    EXPECT_EQ(s.numericalParameters->dispersionCoefficient, 0.0015f);
    EXPECT_EQ(s.numericalParameters->particleCount, 25000);
    EXPECT_STREQ(s.timeGroups[TIME_GROUP_SIMULATION][TIME_STEP], "00000000000010");
    EXPECT_STREQ(s.timeGroups[TIME_GROUP_MAP][TIME_STEP], "00000000003000");
    EXPECT_STREQ(s.timeGroups[TIME_GROUP_HISTORY][TIME_START], "20190315020000");
    EXPECT_STREQ(s.outputReferenceDate, "20190315000000");

    Location *spill = LocationAt(s.instantaneousReleases, 0);
    EXPECT_STREQ(spill->releaseTime, "20190315030050");   // 50 s stays 50 s
    EXPECT_EQ(spill->layer, 2);
    EXPECT_EQ(spill->radius, 25.0f);
    EXPECT_EQ(spill->particleShare, 40.0f);
    EXPECT_EQ(Row(spill->masses, 0), (std::vector<float>{100.0f, 0.0005f}));

    Location *outfall = LocationAt(s.continuousReleases, 0);
    EXPECT_EQ(outfall->layer, 3);
    EXPECT_EQ(outfall->interpolation, 0);
    EXPECT_EQ(outfall->loadScale, 1.5f);
    EXPECT_EQ(Row(outfall->masses, 0), (std::vector<float>{2.5f, 1500.0f}));
    ASSERT_EQ(Rows(outfall->releaseRates), 3);
    double time = 0.0;
    EXPECT_EQ(Row(outfall->releaseRates, 1, &time), std::vector<float>{0.625f});
    EXPECT_NEAR(time, 130.0 + 50.0 / 60.0, 1e-9);

    Location *user = LocationAt(s.userDefinedReleases, 0);
    EXPECT_EQ(user->particleShare, 12.5f);
    EXPECT_EQ(user->loadScale, 2.0f);
    EXPECT_EQ(user->userLayer, 2);
    EXPECT_EQ(user->userWord4, 4);

    ASSERT_EQ(GE_ListCount(s.observationPoints), 2);
    EXPECT_STREQ(LocationAt(s.observationPoints, 1)->name, "Quay");
    EXPECT_EQ(LocationAt(s.observationPoints, 1)->x, 1234.567f);
    EXPECT_EQ(Rows(s.outputOptions->recovery), 2);
    EXPECT_EQ(Row(s.processParameters->decayRates, 1), (std::vector<float>{0.1f, 0.2f}));
}

// --- Failures leave the directory and the work file as they were -----------

struct Failure {
    const char *name;
    const char *file;     // relative to the test's directory; "" = the text below
    const char *edit;     // for the text: replace this line of converted/v364_tracer.inp ...
    const char *by;       // ... by this
    int32_t result;
    const char *error;    // first error text, or its beginning (the system's reason follows)
};

const char kTemperatureModel[] = "      1      0      0      0  ; type of model";

const Failure kFailures[] = {
    {"missing_file", "no_such.inp", "", "", READ_CANNOT_OPEN,
     "Reading data: could not open file!\n\nno_such.inp\nThere is no file of this name."},
    {"list_without_input", "v364_tracer.mdp.bad", "", "", READ_CANNOT_OPEN,
     "Reading data: could not open file!\n\nv364_tracer.mdp.bad\n"
     "Its first line names no input file between single quotes."},
    {"list_naming_a_folder", "folder.mdp", "", "", READ_CANNOT_OPEN,
     "Reading data: could not open file!\n\nhyd\nIt is a folder, not a file."},
    {"ends_early", "truncated.inp", "", "", READ_BAD_INPUT,
     "Reading data: the input file ends too early:\nreleased mass expected"},
    {"temperature_count", "", " \n   0 ; number of model specific parameters\n",
     " \n   42\n   1 2 3 4 5 6 7 8 9 10 11\n   2\n", READ_TEMPERATURE_MISMATCH,
     "Reading data: error in line 49 of the input file:\n42 temperature parameters do not fit 2 intakes (32 expected)"},
};

class FailureTest : public ReaderTest, public testing::WithParamInterface<Failure> {};

TEST_P(FailureTest, RestoresTheDirectoryAndClosesTheWorkFile)
{
    const Failure &f = GetParam();
    WriteFile(dir_ + "/v364_tracer.mdp.bad", "15  no quotes\n");
    fs::create_directories(dir_ + "/hyd");
    WriteFile(dir_ + "/folder.mdp", "15  'hyd'\n");
    std::string file = f.file;
    if (file.empty()) {
        std::string text = Golden("old/converted/v364_tracer.inp");
        text = Replaced(text, kTemperatureModel, "      5      0      0      0  ; type of model");
        WriteFile(dir_ + "/case.inp", Replaced(text, f.edit, f.by));
        file = "case.inp";
    }
#ifdef __linux__
    const int descriptors = OpenDescriptors();
#endif
    EXPECT_EQ(Read(file), f.result);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors()[0].substr(0, std::strlen(f.error)), f.error);
    if (std::string(f.error).back() == '\n') {
        EXPECT_GT(Errors()[0].size(), std::strlen(f.error)) << "no reason after the file";
    }
    EXPECT_EQ(fs::current_path(), cwd_);
#ifdef __linux__
    EXPECT_EQ(OpenDescriptors(), descriptors);
#endif
    // A work file still open could be neither removed nor renamed on Windows.
    if (fs::exists(dir_ + "/" INPUT_WORK_FILE)) {
        std::error_code ec;
        fs::rename(dir_ + "/" INPUT_WORK_FILE, dir_ + "/moved.wrk", ec);
        EXPECT_FALSE(ec) << ec.message();
        EXPECT_TRUE(fs::remove(dir_ + "/moved.wrk", ec));
    }
}

INSTANTIATE_TEST_SUITE_P(Results, FailureTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<Failure> &info) { return info.param.name; });

TEST_F(ReaderTest, AFileThatEndsEarlyKeepsWhatWasRead)
{
    int16_t obsolete = 0;
    ASSERT_EQ(Read("truncated.inp", &obsolete), READ_BAD_INPUT);
    EXPECT_EQ(obsolete, 1);
    // The last line has no line end and is read: radius and share are there.
    EXPECT_EQ(GE_ListCount(g_scenario.substances), 1);
    EXPECT_EQ(g_scenario.outputOptions->zoomGrid->cellsX, 70);
    EXPECT_EQ(GE_ListCount(g_scenario.instantaneousReleases), 0);
    EXPECT_EQ(fakes::Texts("map").back(), "GE_SetAreaBox (0, 0, 1000, 2000) (0, 0, 5000, 6000)");
}

// --- Values that must not overflow a slot, a table or a time text ------------

struct BadValue {
    const char *name;
    const char *line;     // a line of converted/v364_tracer.inp ...
    const char *by;       // ... replaced by this
    const char *error;    // the error shown
};

const BadValue kBadValues[] = {
    {"time_step_of_100_days", "      1    600  ", "      1    8640000  ",
     "Reading data: error in line 19 of the input file:\ntime step of 8640000 s is 100 days or more"},
    {"negative_time_step", "      1    600  ", "      1    -600  ",
     "Reading data: error in line 19 of the input file:\ntime step is negative (-600)"},
    {"take_over_of_100_days", "          1  0  0  0      ;KIMBOL", "          100  0  0  0      ;KIMBOL",
     "Reading data: error in line 53 of the input file:\ntake over time is not a valid duration: 100  0  0  0"},
    {"negative_duration", "          0  0 30  0      ;map file time step", "          0  0 -30  0  ;",
     "Reading data: error in line 56 of the input file:\nmap file time step is not a valid duration: 0  0 -30  0"},
    {"invalid_reference_date", " 2019  3 15  0  0  0", " 2019 13 15  0  0  0",
     "Reading data: error in line 60 of the input file:\nreference date for output is not a valid date: 2019 13 15  0  0  0"},
    {"91_substances", "       1   ; no_of_substances", "      91   ; no_of_substances",
     "Reading data: error in line 25 of the input file:\n91 substances (at most 90)"},
    {"negative_substances", "       1   ; no_of_substances", "      -1   ; no_of_substances",
     "Reading data: error in line 25 of the input file:\nnumber of substances is negative (-1)"},
    {"1001_releases", "    1  ; number of instantaneous releases", "    1001  ;",
     "Reading data: error in line 79 of the input file:\nnumber of instantaneous releases is 1001 (at most 1000)"},
    // Both kinds share the release names: the limit is on their sum.
    {"1001_release_names", "  1  ; number of continuous releases", "  1000 ;",
     "Reading data: error in line 96 of the input file:\n1 instantaneous and 1000 continuous releases: an input "
     "file holds at most 1000 releases in all"},
    {"negative_observation_points", "    0\n;   ", "    -2\n;   ",
     "Reading data: error in line 63 of the input file:\nnumber of observation points is negative (-2)"},
    {"not_a_number", "    10000 ; number of particles", "    many ; number of particles",
     "Reading data: error in line 29 of the input file:\nnumber of particles expected"},
    {"huge_number", "    10000 ; number of particles", "    99999999999 ; number of particles",
     "Reading data: error in line 29 of the input file:\nnumber of particles expected"},
    {"release_out_of_time", "      0  3  0  0                               ; release time",
     "      99999999  0  0  0  ;",
     "Reading data: error in line 84 of the input file:\nrelease time is out of range (99999999 0 0 0 after 20190315000000)"},
    // A number runs to a blank or the line's end: one followed by other
    // characters is no number of the file.
    {"hexadecimal_density", "            1024 ; density", "   0x3F8 ; density",
     "Reading data: error in line 36 of the input file:\ndensity of water expected"},
    {"real_with_letters", "            1024 ; density", "   1024kg ; density",
     "Reading data: error in line 36 of the input file:\ndensity of water expected"},
    {"count_with_a_point", "    10000 ; number of particles", "    10000.5 ; number of particles",
     "Reading data: error in line 29 of the input file:\nnumber of particles expected"},
};

class BadValueTest : public ReaderTest, public testing::WithParamInterface<BadValue> {};

TEST_P(BadValueTest, EndsTheReadWithResult4AndAClearMessage)
{
    const BadValue &b = GetParam();
    const std::string text = Replaced(Golden("old/converted/v364_tracer.inp"), b.line, b.by);
    EXPECT_EQ(ReadText(text), READ_BAD_INPUT);
    EXPECT_EQ(Errors(), std::vector<std::string>{b.error});
    EXPECT_EQ(fs::current_path(), cwd_);
}

INSTANTIATE_TEST_SUITE_P(Values, BadValueTest, testing::ValuesIn(kBadValues),
                         [](const testing::TestParamInfo<BadValue> &info) { return info.param.name; });

TEST_F(ReaderTest, RedTideCountsAndOilFractionsAreBounded)
{
    std::string text = Golden("writer/red_tide.inp");
    fs::create_directories(dir_ + "/hyd");
    WriteFile(dir_ + "/hyd/harbour.hyd", "reference-time '20190315000000'\n");
    text = Replaced(text, "   23 \n", "   24 \n");
    EXPECT_EQ(ReadText(text), READ_BAD_INPUT);
    EXPECT_EQ(Errors().back(), "Reading data: error in line 52 of the input file:\n"
                               "number of red tide parameters is 24 (at most 23)");

    std::string oil = Golden("old/converted/v364_oil.inp");
    oil = Replaced(oil, "       3       1   ; no of substances", "       3       2   ;");
    EXPECT_EQ(ReadText(oil), READ_BAD_INPUT);
    EXPECT_EQ(Errors().back(), "Reading data: error in line 25 of the input file:\n"
                               "2 oil fractions need 6 substance lines, the file gives 3");

    // Counts near the integer limit keep their values in the messages.
    oil = Replaced(Golden("old/converted/v364_oil.inp"), "       3       1   ; no of substances",
                   "       3       2000000000   ;");
    EXPECT_EQ(ReadText(oil), READ_BAD_INPUT);
    EXPECT_EQ(Errors().back(), "Reading data: error in line 25 of the input file:\n"
                               "2000000000 oil fractions need 6000000000 substance lines, the file gives 3");
    std::string temperature = Golden("old/converted/v364_tracer_layers.inp");
    temperature = Replaced(temperature, "      1      0      0      0  ; type of model", "      5      0      0      0  ;");
    temperature = Replaced(temperature, " \n   0 ; number of model specific parameters\n",
                           "\n   16\n   4183 1024 30 16 0 1 1 12 0.5 0 0\n   429496730\n");
    EXPECT_EQ(ReadText(temperature), READ_TEMPERATURE_MISMATCH);
    EXPECT_EQ(Errors().back().substr(Errors().back().find('\n') + 1),
              "16 temperature parameters do not fit 429496730 intakes (4294967312 expected)");
}

TEST_F(ReaderTest, ManySubstancesKeepEveryReleaseColumn)
{
    // 80 substances: more columns than a copied table may hold.
    std::string names, masses, decay;
    for (int i = 0; i < 80; ++i) {
        names += " 's" + std::to_string(i) + "'\n";
        masses += "   " + std::to_string(i + 1) + ".0\n";
    }
    std::string text = Golden("old/converted/v364_tracer.inp");
    text = Replaced(text, "       1   ; no_of_substances\n 'tracer'\n", "      80\n" + names);
    text = Replaced(text, "      10.000        ; tracer\n", masses);
    text = Replaced(text, "       3.000        ; tracer\n", masses);
    // No decay or settling tables (the file's are of one column).
    text = text.substr(0, text.find("\n;                            Decay rates")) + "\n  0\n  0.0\n  1\n  0\n";
    ASSERT_EQ(ReadText(text), READ_OK) << testing::PrintToString(Errors());
    const std::vector<float> row = Row(LocationAt(g_scenario.instantaneousReleases, 0)->masses, 0);
    ASSERT_EQ(row.size(), 80u);
    EXPECT_EQ(row[79], 80.0f);
    EXPECT_STREQ(g_startup.substanceNames[79], "s79");
}

TEST_F(ReaderTest, TwoLayerTemperatureModelIsRefusedWithSeveralLayers)
{
    std::string text = Golden("old/converted/v364_tracer_layers.inp");
    text = Replaced(text, "      1      0      0      0  ; type of model", "      2      0      0      0  ;");
    text = Replaced(text, " \n   0 ; number of model specific parameters\n",
                    "\n   22\n   4183 1024 30 16 0 1 1 12 0.5 0 0\n   1\n   1 2 3 4 5 6 7 8 9 10\n");
    ASSERT_EQ(ReadText(text), READ_OK) << testing::PrintToString(Errors());
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot choose temperature 2 layer model\n"
                                                 "in case of multi layer hydrodynamics!"});
    EXPECT_EQ(g_scenario.modelKind, MODEL_TEMPERATURE);
    EXPECT_EQ(g_scenario.temperatureVariant, 1);
    EXPECT_EQ(Row(g_scenario.processParameters->intakes, 0).size(), 10u);
}

// --- The work file ------------------------------------------------------------

TEST_F(ReaderTest, StripInputCommentsKeepsWholeLinesAndQuotedSemicolons)
{
    const std::string longPath = "'" + std::string(250, 'p') + "'";
    const std::string source =
        "  'V3.66.00'  ; comment with a 'quote\n"
        "; a comment line\n"
        "\n"
        "   \t  \n"
        "'Harbour; north side' ; the title\n" +
        longPath + "; name of *hyd file\n"
        "  1  2  3  \r\n"
        "a'b;'c;d'e'f;g\n"
        "'open; quote never closed ;\n"
        "last line without end";
    WriteFile(dir_ + "/source.txt", source);
    ASSERT_EQ(StripInputComments((dir_ + "/source.txt").c_str(), (dir_ + "/work.txt").c_str(), 100), 0);
    EXPECT_EQ(WithoutCr(ReadFile(dir_ + "/work.txt")),
              "'V3.66.00'\n'Harbour; north side'\n" + longPath +
                  "\n1  2  3\na'b;'c\n'open; quote never closed ;\nlast line without end\n");

    // A line longer than the limit is refused, never cut.
    WriteFile(dir_ + "/long.txt", "'" + std::string(400, 'x') + "'\n");
    EXPECT_EQ(StripInputComments((dir_ + "/long.txt").c_str(), (dir_ + "/work.txt").c_str(), 300), 2);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Reading data: line 1 of the input file is longer than 300 characters!"});
    EXPECT_EQ(StripInputComments((dir_ + "/long.txt").c_str(), (dir_ + "/work.txt").c_str(), 500), 0);

    // Lines of every length around the ends of the blocks the file is read
    // in, and one longer than a block.
    std::string many, stripped;
    for (int n = 0; n < 3000; ++n) {
        const std::string value = "'" + std::string(static_cast<size_t>(n % 23), 'v') + std::to_string(n) + "'";
        many += "  " + value + " ; comment " + std::string(static_cast<size_t>(n % 7), ';') + "\n";
        stripped += value + "\n";
    }
    const std::string longLine = "'" + std::string(20000, 'w') + "'";
    WriteFile(dir_ + "/many.txt", many + longLine + " ;");
    ASSERT_EQ(StripInputComments((dir_ + "/many.txt").c_str(), (dir_ + "/work.txt").c_str(), 30000), 0);
    EXPECT_EQ(WithoutCr(ReadFile(dir_ + "/work.txt")), stripped + longLine + "\n");

    EXPECT_EQ(StripInputComments((dir_ + "/none.txt").c_str(), (dir_ + "/work.txt").c_str(), 100), 2);
    // The input file is never overwritten by its own work file.
    EXPECT_EQ(StripInputComments((dir_ + "/source.txt").c_str(), (dir_ + "/source.txt").c_str(), 100), 2);
    EXPECT_EQ(ReadFile(dir_ + "/source.txt"), source);
}

#ifndef _WIN32
// A work file that the disk has no room for (here a limit on the size of a
// file, smaller than the work file): the failure names the work file and
// the system's reason, and no work file is left.
TEST_F(ReaderTest, AWorkFileWithoutRoomIsNamedWithTheReason)
{
    std::string source;
    while (source.size() < 64 * 1024)
        source += "  1 2 3 4 5 6 7 8 ; a row\n";
    WriteFile(dir_ + "/source.txt", source);
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    limited.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int32_t result = StripInputComments((dir_ + "/source.txt").c_str(), (dir_ + "/work.txt").c_str(), 100);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(result, 2);
    ASSERT_EQ(Errors().size(), 1u) << testing::PrintToString(Errors());
    EXPECT_NE(Errors()[0].find("work.txt\n\nCannot create file!\n"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find(std::strerror(EFBIG)), std::string::npos) << Errors()[0];
    for (const auto &entry : fs::directory_iterator(dir_))
        EXPECT_NE(entry.path().filename().string().rfind("work.txt", 0), 0u) << entry.path();
}
#endif

TEST_F(ReaderTest, LongQuotedTextsAndSemicolonsSurviveARoundTrip)
{
    std::string text = Golden("old/converted/v360_tracer.inp");
    const std::string userText = "sources; " + std::string(230, 'u');
    text = Replaced(text, "'Dye test in the bay'", "'Bay; north side'");
    text = Replaced(text, "  'from map file'  ", "  '" + userText + "'  ; comment");
    ASSERT_EQ(ReadText(text), READ_OK) << testing::PrintToString(Errors());
    EXPECT_STREQ(g_scenario.titles[0], "Bay; north side");
    EXPECT_EQ(std::string(LocationAt(g_scenario.userDefinedReleases, 0)->userText), userText);
    EXPECT_EQ(Write("again"), text.substr(0, text.find("; comment")) + text.substr(text.find("; comment") + 9));
}

// A name of a release, a continuous release or an observation point holds
// 40 characters in the file: all 40 are read and written back, a longer
// one is cut to 40.
TEST_F(ReaderTest, FortyCharacterLocationNamesSurviveARoundTrip)
{
    const std::string spill = "Spill at the north pier, second berth 01";
    const std::string outfall = "Outfall of the sewage works, east bank 2";
    const std::string point = "Observation point at the harbour mouth 3";
    ASSERT_EQ(spill.size(), 40u);
    ASSERT_EQ(outfall.size(), 40u);
    ASSERT_EQ(point.size(), 40u);
    std::string text = Golden("old/converted/v364_tracer.inp");
    text = Replaced(text, "'Spill'", "'" + spill + "'");
    text = Replaced(text, "'Outfall'", "'" + outfall + "'");
    text = Replaced(text, "Observation points \n    0\n;                                   x-coordinate           y-coordinate\n",
                    "Observation points \n    1\n;                                   x-coordinate           y-coordinate\n"
                    "   '" + point + "'" + std::string(18, ' ') + "1300.00" + std::string(16, ' ') + "2300.00  \n");
    ASSERT_EQ(ReadText(text), READ_OK) << testing::PrintToString(Errors());
    EXPECT_EQ(std::string(LocationAt(g_scenario.instantaneousReleases, 0)->name), spill);
    EXPECT_EQ(std::string(LocationAt(g_scenario.continuousReleases, 0)->name), outfall);
    EXPECT_EQ(std::string(LocationAt(g_scenario.observationPoints, 0)->name), point);
    EXPECT_EQ(Write("again"), text);

    ASSERT_EQ(ReadText(Replaced(text, "'" + spill + "'", "'" + spill + "XYZ'")), READ_OK)
        << testing::PrintToString(Errors());
    EXPECT_EQ(std::string(LocationAt(g_scenario.instantaneousReleases, 0)->name), spill);
}

// Quotes in a title and in the folder of the *.hyd (read from a *.hyd,
// chosen in a dialog) are written twice in the quoted texts of the input
// file and the list, and read back as one: the saved scenario opens again
// as it was.
TEST_F(ReaderTest, QuotesInTextsAndNamesSurviveARoundTrip)
{
    fs::copy(dir_ + "/hyd", dir_ + "/bob's run");
    std::string text = Golden("old/converted/v360_tracer.inp");
    text = Replaced(text, "'Dye test in the bay'", "'Bob''s dye test'");
    text = Replaced(text, "'hyd/bay1.hyd'", "'bob''s run/bay1.hyd'");
    ASSERT_EQ(ReadText(text), READ_OK) << testing::PrintToString(Errors());
    EXPECT_STREQ(g_scenario.titles[0], "Bob's dye test");
    EXPECT_EQ(std::string(g_scenario.fileNames[FILE_HYD]), dir_ + "/bob's run/bay1.hyd");
    EXPECT_EQ(g_scenario.hydLayers, 1);
    EXPECT_EQ(Write("bob's case"), text);
    const std::string list = WithoutCr(ReadFile(dir_ + "/bob's case.mdp"));
    EXPECT_EQ(list.substr(0, list.find('\n', list.find("17"))),
              "15  'bob''s case.inp'\n16  'bob''s case.out' \n17  'bob''s run/bay1.lga' ");
    ASSERT_EQ(Read("bob's case.mdp"), READ_OK) << testing::PrintToString(Errors());
    EXPECT_STREQ(g_scenario.titles[0], "Bob's dye test");
    EXPECT_EQ(std::string(g_scenario.fileNames[FILE_HYD]), dir_ + "/bob's run/bay1.hyd");
}

// What is no regular file (a device, named by a list or chosen itself) is
// not read, and a line without an end is not held beyond the length a line
// can have: each read ends at once with a box.
TEST_F(ReaderTest, ADeviceOrALineWithoutEndIsNotRead)
{
    const std::string endless = "'V3.66.00' ; " + std::string(200000, 'x');
    WriteFile(dir_ + "/endless.inp", endless);
    EXPECT_EQ(Read("endless.inp"), READ_CANNOT_OPEN);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Reading data: line 1 of the input file is longer than 65536 characters!",
                                                  "Reading data: error stripping input file!"}));
#ifndef _WIN32
    WriteFile(dir_ + "/device.mdp", "15  '/dev/zero'\n");
    for (const char *name : {"device.mdp", "/dev/zero"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Read(name), READ_CANNOT_OPEN);
        EXPECT_EQ(Errors(), std::vector<std::string>{"Reading data: could not open file!\n\n/dev/zero\n"
                                                     "It is a device or a pipe, not a file."});
    }
#endif
}

// A file that is no scenario is refused at its first line with text, or
// by its size, before a copy of it is made: it takes no time, and no work
// file or temporary file is left.
TEST_F(ReaderTest, AFileThatIsNoScenarioIsRefusedBeforeItIsCopied)
{
    const std::string scenario = Golden("old/converted/v364_tracer.inp");
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"unquoted_version", Replaced(scenario, "'V3.66.00        '", "V3.66.00")},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + std::string(5000, '\0')},
        {"text", "Dear all,\n'V3.66.00'\n"},
        {"comments_alone", "; a comment\n\n   ; another\n"},
        {"empty", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ + "/" INPUT_WORK_FILE);
        EXPECT_EQ(ReadText(c.text), READ_CANNOT_OPEN);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find("This file is no scenario: its first line holds no version between single quotes"),
                  std::string::npos) << Errors()[0];
        EXPECT_FALSE(fs::exists(dir_ + "/" INPUT_WORK_FILE));
    }
    // Blank and comment lines before the version are no first line.
    EXPECT_EQ(ReadText("\n  ; a note before it\n\n" + scenario), READ_OK) << testing::PrintToString(Errors());

    // A file larger than any input file, even one that starts as a scenario.
    const std::string big = dir_ + "/big.inp";
    WriteFile(big, scenario);
    fs::resize_file(big, static_cast<uintmax_t>(INPUT_FILE_SIZE_LIMIT) + 1);
    fs::remove(dir_ + "/" INPUT_WORK_FILE);
    EXPECT_EQ(Read("big.inp"), READ_CANNOT_OPEN);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("This file is larger than an input file can be (32 MB)"), std::string::npos)
        << Errors()[0];
    EXPECT_FALSE(fs::exists(dir_ + "/" INPUT_WORK_FILE));
    for (const auto &entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".~sav"), std::string::npos) << entry.path();
}

// Save writes into the file read, and then into the file it saved, but not
// into another file put at the name meanwhile: that file stays, and the
// box says why.
TEST_F(ReaderTest, SaveWritesOnlyTheFilesItReadOrSaved)
{
    ASSERT_EQ(Read("v364_tracer.inp"), READ_OK) << testing::PrintToString(Errors());
    StartupRecord startup = g_startup;
    startup.mode = STARTUP_STAND_ALONE;
    EXPECT_EQ(WriteInputFile(&g_scenario, &startup), WRITE_OK);
    EXPECT_EQ(WriteInputFile(&g_scenario, &startup), WRITE_OK);
    const std::string saved = ReadFile(dir_ + "/v364_tracer.inp");

    WriteFile(dir_ + "/other.txt", "another file\n");
    fs::rename(dir_ + "/other.txt", dir_ + "/v364_tracer.inp");
    fakes::ClearRecord();
    EXPECT_EQ(WriteInputFile(&g_scenario, &startup), WRITE_CANNOT_WRITE);
    EXPECT_EQ(ReadFile(dir_ + "/v364_tracer.inp"), "another file\n");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind("Saving data: v364_tracer.inp\nnow leads to another file than the one this scenario "
                                "was read from or saved to",
                                0),
              0u)
        << Errors()[0];

    // The file read again is the scenario's: saved into as before.
    WriteFile(dir_ + "/v364_tracer.inp", saved);
    ASSERT_EQ(Read("v364_tracer.inp"), READ_OK);
    EXPECT_EQ(WriteInputFile(&g_scenario, &startup), WRITE_OK);
}

// What a machine stopped in the middle of a save or a read left beside the
// scenario's file and the work file (a scratch file with the program's
// mark for its name) goes when the scenario is read; a file of the user's
// that only looks like it, by its name or by its name and age, stays.
TEST_F(ReaderTest, ReadingAScenarioRemovesWhatAStoppedMachineLeft)
{
    const std::vector<std::string> left = {"v364_tracer.inp.~sav0badcafe", INPUT_WORK_FILE ".~sav12345678"};
    const std::vector<std::string> kept = {"v364_tracer.inp.~saved", "v364_tracer.inp.~sav11111111"};
    const auto writtenAnHourAgo = [this](const std::string &name, const std::string &text) {
        WriteFile(dir_ + "/" + name, text);
        fs::last_write_time(dir_ + "/" + name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    for (const std::string &name : left)
        writtenAnHourAgo(name, "\x01TRAZ-GUI scratch file " + name + "\x01half written\n");
    for (const std::string &name : kept)
        writtenAnHourAgo(name, "the user's\n");
    ASSERT_EQ(Read("v364_tracer.inp"), READ_OK) << testing::PrintToString(Errors());
    for (const std::string &name : left)
        EXPECT_FALSE(fs::exists(dir_ + "/" + name)) << name;
    for (const std::string &name : kept)
        EXPECT_EQ(ReadFile(dir_ + "/" + name), "the user's\n") << name;
}

TEST(InputReaderHelpers, TheWorkFileNameInAnyCaseAndFolder)
{
    const struct {
        const char *name;
        bool work;
    } cases[] = {
        {"particle.wrk", true},          {"PARTICLE.WRK", true},        {"C:/data/Particle.wrk", true},
        {"C:\\data\\particle.wrk", true}, {"c:particle.wrk", true},     {"particle.wrk.mdp", false},
        {"my_particle.wrk", false},      {"particle.inp", false},       {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsWorkFileName(c.name), c.work) << c.name;
    EXPECT_FALSE(IsWorkFileName(nullptr));
}

TEST_F(ReaderTest, WorkFileIsWrittenInTheScenarioDirectory)
{
    const fs::path original = cwd_;
    fs::create_directories(dir_ + "/elsewhere");
    fs::current_path(dir_ + "/elsewhere");
    const fs::path elsewhere = fs::current_path();
    EXPECT_EQ(Read("v364_tracer.inp"), READ_OK);
    EXPECT_TRUE(fs::exists(dir_ + "/" INPUT_WORK_FILE));
    EXPECT_FALSE(fs::exists(dir_ + "/elsewhere/" INPUT_WORK_FILE));
    EXPECT_EQ(fs::current_path(), elsewhere);
    fs::current_path(original);
}

TEST_F(ReaderTest, ReleaseLayersBelowOneAreRefused)
{
    const std::string text = Replaced(Golden("old/converted/v364_tracer_layers.inp"),
                                      "         1500.00        2500.00              3", "   1500 2500 0");
    EXPECT_EQ(ReadText(text), READ_BAD_INPUT);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Reading data: error in line 85 of the input file:\n"
                                                 "release layer is 0 (1 or more)"});
}

TEST_F(ReaderTest, AScenarioDirectoryWithoutRoomForTheWorkFileIsReported)
{
    // The work file's name is taken by a directory: it cannot be written, as
    // in a read-only scenario directory.
    fs::create_directory(dir_ + "/" INPUT_WORK_FILE);
    EXPECT_EQ(Read("v364_tracer.inp"), READ_CANNOT_OPEN);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Cannot"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "Reading data: error stripping input file!");

    // An input file that is itself named like the work file stays whole.
    fs::remove(dir_ + "/" INPUT_WORK_FILE);
    const std::string original = ReadFile(dir_ + "/v364_tracer.inp");
    fs::copy_file(dir_ + "/v364_tracer.inp", dir_ + "/" INPUT_WORK_FILE);
    EXPECT_EQ(Read(INPUT_WORK_FILE), READ_CANNOT_OPEN);
    EXPECT_EQ(ReadFile(dir_ + "/" INPUT_WORK_FILE), original);
}

// --- Helpers ---------------------------------------------------------------

TEST(InputReaderHelpers, ExtractQuoted)
{
    const std::string longText = "'" + std::string(300, 'a') + "'";
    const struct {
        int32_t maximum;
        const char *line;
        const char *text;
        int32_t position;
    } cases[] = {
        {40, "'abc' 1 2", "abc", 4},
        {40, "  ''", "", 3},
        {2, "'abc'", "ab", 3},
        {40, "x 'open to the end", "open to the end", 18},
        {40, "no quote", "", -1},
        {1000, longText.c_str(), nullptr, 255},
        // A quote inside a text is written twice.
        {40, "'bob''s run.inp' 1", "bob's run.inp", 15},
        {40, "''''", "'", 3},
        {40, "'end'''", "end'", 6},
        {3, "'ab''cd'", "ab'", 5},
        {40, "'it''s open", "it's open", 11},
    };
    for (const auto &c : cases) {
        char text[1001] = "unchanged";
        EXPECT_EQ(ExtractQuoted(c.maximum, c.line, text), c.position) << c.line;
        if (c.text)
            EXPECT_STREQ(text, c.position < 0 ? "unchanged" : c.text) << c.line;
        else
            EXPECT_EQ(std::strlen(text), 254u);
    }
}

TEST(InputReaderHelpers, ParseTimeField)
{
    const struct {
        int flag;
        const char *text;
        const char *result;
    } cases[] = {
        {1, "1  0  0  0", "00000001000000"},
        {1, "  2 3 15 5 ", "00000002031505"},
        {1, "99 23 59 59", "00000099235959"},
        {1, "100 0 0 0", ""},        // 100 days do not fit the day field
        {1, "0 -1 0 0", ""},
        {1, "0 0 0", ""},
        {1, "a b c d", ""},
        {0, "2019  3 15  0  0  0", "20190315000000"},
        {0, "2019 2 29 0 0 0", ""},   // no such date
        {0, "10000 1 1 0 0 0", ""},
    };
    for (const auto &c : cases) {
        char out[32] = "x";
        EXPECT_EQ(ParseTimeField(c.flag, c.text, out), c.result[0] ? 1 : 0) << c.text;
        EXPECT_STREQ(out, c.result) << c.text;
    }
}

TEST_F(ReaderTest, ResolveInputName)
{
    fs::current_path(dir_);
    WriteFile("list.mdp", "15  'case.inp'\n16  'case.out' \n");
    WriteFile("empty.mdp", "15  ''\n");
    WriteFile("blanks.mdp", "15  '   '\n");
    // The blanks after a name the system drops; those before it are the
    // name's, as the model reads it.
    WriteFile("lead.mdp", "15  ' lead.inp  '\n");
    char name[SCEN_FILE_NAME_LEN];
    EXPECT_EQ(ResolveInputName(name, sizeof name, "Case.INP"), 1);
    EXPECT_STREQ(name, "Case.INP");
    EXPECT_EQ(ResolveInputName(name, sizeof name, "list.mdp"), 1);
    EXPECT_STREQ(name, "case.inp");
    EXPECT_EQ(ResolveInputName(name, sizeof name, "lead.mdp"), 1);
    EXPECT_STREQ(name, " lead.inp");
    EXPECT_EQ(ResolveInputName(name, sizeof name, "blanks.mdp"), 0);
    EXPECT_EQ(ResolveInputName(name, sizeof name, "empty.mdp"), 0);
    EXPECT_EQ(ResolveInputName(name, sizeof name, "absent.mdp"), 0);
    EXPECT_EQ(ResolveInputName(name, sizeof name, ""), 0);
    fs::current_path(cwd_);

    char directory[8] = "x";
    SplitPathName("a/b.hyd", directory, name, sizeof name);
    EXPECT_STREQ(directory, "");
    EXPECT_STREQ(name, "a/b.hyd");
}

// --- File Open -----------------------------------------------------------------

class CmdOpenTest : public ReaderTest {
protected:
    std::vector<std::string> Calls() { return fakes::Calls(); }
    bool Called(const std::string &call)
    {
        const auto &calls = fakes::Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int32_t Open(const std::string &name)
    {
        FreeGrid();
        fakes::ScriptFileDialog(dir_ + "/" + name);
        fakes::ClearRecord();
        fakes::ClearCalls();
        return CmdOpen(MainWindow);
    }
};

TEST_F(CmdOpenTest, AskFirstWhenModifiedAndKeepTheScenarioOnCancel)
{
    UseFile("kept.mdp");
    ModifiedFlag = 1;
    fakes::ScriptAsk(0);   // Cancel
    EXPECT_EQ(CmdOpen(MainWindow), 0);
    EXPECT_EQ(fakes::Texts("ask"),
              std::vector<std::string>{"Data may be changed. Do you really want to read new data ? [Cancel/OK]"});
    EXPECT_EQ(ModifiedFlag, 1);

    fakes::ClearRecord();
    fakes::ScriptAsk(1);   // OK, then the dialog is cancelled
    fakes::ScriptFileDialog("");
    EXPECT_EQ(CmdOpen(MainWindow), 0);
    EXPECT_EQ(fakes::Texts("ask").back(),
              "Select an existing Quarnex-TRAZ master file or input file [*.mdp open]");
    EXPECT_STREQ(g_scenario.scenarioFile.name, "kept.mdp");
    EXPECT_EQ(ModifiedFlag, 1);
}

TEST_F(CmdOpenTest, OpenRefreshesTheEditorAndExplainsTheConversion)
{
    EXPECT_EQ(Open("v360_oil.inp"), READ_OK);
    EXPECT_STREQ(g_scenario.scenarioFile.name, "v360_oil.inp");
    for (const char *call : {"BuildScenarioPath", "UpdateMainTitle", "EnablePageButtons",
                             "EnableInitialConditionButton 1", "ruv_menu_set_item_enabled 1004 1",
                             "ruv_menu_set_item_enabled 1005 1", "ResetTableSlots 1"})
        EXPECT_TRUE(Called(call)) << call;
    EXPECT_EQ(fakes::Texts("message").back(),
              "Obsolete input found\nRelease scenario for oil has been modified\n"
              "1. Oil releases are always at water surface\n"
              "2. Oil releases are restricted to floating fractions only\nPlease check!\n");

    EXPECT_EQ(Open("v364_tracer.mdp"), READ_OK);   // a list file
    EXPECT_TRUE(Called("EnableInitialConditionButton 0"));
    EXPECT_EQ(fakes::Texts("message"),
              std::vector<std::string>{"Obsolete input found\nRelease scenario has been modified\nPlease check!\n"});

    EXPECT_EQ(Open("converted/v364_tracer.inp"), READ_OK);   // current: nothing to explain
    EXPECT_TRUE(fakes::Texts("message").empty());
    EXPECT_TRUE(fakes::Texts("note").empty());
}

// A list that names an input file other than its own name with ".inp" is
// saved back into the file it named: the file of the list's name, which
// the user may hold for something else, is never replaced by Save, and
// Save as onto that name asks first.
TEST_F(CmdOpenTest, SaveWritesBackIntoTheInputFileTheListNamed)
{
    WriteFile(dir_ + "/x.mdp", "15  'v364_tracer.inp'\n");
    WriteFile(dir_ + "/x.inp", "the user's own file\n");
    ASSERT_EQ(Open("x.mdp"), READ_OK) << testing::PrintToString(Errors());
    EXPECT_EQ(std::string(g_scenario.inputFile), dir_ + "/v364_tracer.inp");
    fakes::ClearRecord();
    ASSERT_EQ(CmdSave(0), WRITE_OK) << testing::PrintToString(Errors());
    EXPECT_TRUE(fakes::Texts("ask").empty());
    EXPECT_EQ(ReadFile(dir_ + "/x.inp"), "the user's own file\n");
    EXPECT_EQ(ReadFile(dir_ + "/v364_tracer.inp").substr(0, 12), "'V3.66.00   ");
    EXPECT_EQ(WithoutCr(ReadFile(dir_ + "/x.mdp")).substr(0, 22), "15  'v364_tracer.inp'\n");

    fakes::ScriptFileDialog(dir_ + "/x.mdp");
    fakes::ScriptAsk(1);   // No
    EXPECT_EQ(CmdSave(1), 0);
    EXPECT_EQ(fakes::Texts("ask").back(), "x.inp already exists.\nDo you want to replace it? [Yes/No]");
    EXPECT_EQ(ReadFile(dir_ + "/x.inp"), "the user's own file\n");
    EXPECT_EQ(std::string(g_scenario.inputFile), dir_ + "/v364_tracer.inp");
}

// A file not read to its end is refused: after the read's own box, one
// says that nothing of it is taken.  Nothing says the scenario was
// converted (nor, for a temperature model, that it cannot be saved); the
// scenario is a new one, unnamed and unmodified, that the editor shows as
// File New leaves it, and the file is left as it was.
TEST_F(CmdOpenTest, AFileNotReadToItsEndIsRefused)
{
    std::string temperature = ReadFile(dir_ + "/v364_tracer.inp");
    temperature = Replaced(temperature, "      1      1      0      0      0", "      5      1      0      0      0");
    temperature = Replaced(temperature, "   0\n\n;                            Timers",
                           "   13\n   4183 1024 30 16 0 1 1 12 0.5 0 0\n   0\n\n; Timers");
    const struct {
        const char *name;
        std::string text;
        int32_t result;
    } cases[] = {
        {"older_ends_early", ReadFile(dir_ + "/v364_tracer.inp").substr(0, 400), READ_BAD_INPUT},
        {"temperature_count", temperature, READ_TEMPERATURE_MISMATCH},
        {"text_after_the_end", ReadFile(dir_ + "/converted/v364_tracer.inp") + "\n   0  1  2\n", READ_BAD_INPUT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir_ + "/refused.inp", c.text);
        ModifiedFlag = 0;
        EXPECT_EQ(Open("refused.inp"), c.result);
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
        EXPECT_EQ(errors[0].rfind("Reading data: ", 0), 0u) << errors[0];
        EXPECT_EQ(errors[1], "The file was not read to its end and is not taken:\n"
                             "the editor holds a new scenario, and the file is left as it was.");
        EXPECT_TRUE(fakes::Texts("message").empty()) << testing::PrintToString(fakes::Texts("message"));
        EXPECT_TRUE(fakes::Texts("note").empty()) << testing::PrintToString(fakes::Texts("note"));
        // Nothing of the file stays: no name, no title, no hydrodynamics,
        // the model kind of a new scenario and no substance.
        EXPECT_STREQ(g_scenario.scenarioFile.name, "");
        EXPECT_STREQ(g_scenario.titles[0], "");
        EXPECT_STREQ(g_scenario.fileNames[FILE_HYD], "");
        EXPECT_EQ(g_scenario.hydLayers, 0);
        EXPECT_EQ(g_scenario.modelKind, MODEL_TRACER);
        EXPECT_EQ(GE_ListCount(g_scenario.substances), 0);
        EXPECT_EQ(GE_ListCount(g_scenario.instantaneousReleases), 0);
        EXPECT_EQ(ModifiedFlag, 0);
        EXPECT_EQ(ScenarioSaveRefusal(), nullptr);
        EXPECT_TRUE(Called("ShowNewScenario"));
        // What a file read shows is not shown over it.
        for (const char *call : {"EnablePageButtons", "ruv_menu_set_item_enabled 1004 1"})
            EXPECT_FALSE(Called(call)) << call;
        EXPECT_EQ(ReadFile(dir_ + "/refused.inp"), c.text);
    }
}

// A file of a version not read here is no scenario: nothing of it is
// taken, and no box says that a part was kept.
TEST_F(CmdOpenTest, AnUnknownVersionIsNotRead)
{
    for (const char *version : {"'V9.99.00'", "'hello'"}) {
        WriteFile(dir_ + "/other.inp", Replaced(ReadFile(dir_ + "/converted/v364_tracer.inp"), "'V3.66.00        '",
                                                version));
        ModifiedFlag = 0;
        EXPECT_EQ(Open("other.inp"), READ_CANNOT_OPEN);
        const std::string shown = std::string(version).substr(1, std::strlen(version) - 2);
        EXPECT_EQ(Errors(), std::vector<std::string>{"Reading data: error in line 1 of the input file:\nunknown version '" +
                                                     shown + "' (known: V3.60.00, V3.62.00, V3.63.00, V3.64.00, "
                                                     "V3.66.00 and LUPREN_VERSION_3.60)"});
        EXPECT_STREQ(g_scenario.scenarioFile.name, "");
        EXPECT_EQ(ModifiedFlag, 0);
        EXPECT_TRUE(Called("ShowNewScenario"));
        EXPECT_FALSE(Called("EnablePageButtons"));
    }
}

TEST_F(CmdOpenTest, OldTemperatureModelIsNoLongerSupported)
{
    // The 3.64 tracer turned into a full temperature model without intakes.
    std::string text = ReadFile(dir_ + "/v364_tracer.inp");
    text = Replaced(text, "      1      1      0      0      0", "      5      1      0      0      0");
    text = Replaced(text, "   0\n\n;                            Timers",
                    "   12\n   4183 1024 30 16 0 1 1 12 0.5 0 0\n   0\n\n; Timers");
    WriteFile(dir_ + "/temperature.inp", text);
    EXPECT_EQ(Open("temperature.inp"), READ_OK) << testing::PrintToString(Errors());
    EXPECT_EQ(g_scenario.modelKind, MODEL_TEMPERATURE);
    EXPECT_EQ(fakes::Texts("note"), std::vector<std::string>{"Temperature model no longer supported"});
    EXPECT_TRUE(Called("ruv_menu_set_item_enabled 1004 0"));
    EXPECT_TRUE(Called("ruv_menu_set_item_enabled 1005 0"));
}

TEST_F(CmdOpenTest, OldRedTideModelIsExplainedAsATracer)
{
    // The 3.64 tracer turned into a red tide model; the switch of the
    // defaults allows it, so the user is told as for a tracer.
    std::string text = ReadFile(dir_ + "/v364_tracer.inp");
    text = Replaced(text, "      1      1      0      0      0", "      3      1      0      0      0");
    std::string values;
    for (int i = 1; i <= RED_TIDE_VALUE_COUNT; ++i)
        values += "   " + std::to_string(i) + ".5\n";
    text = Replaced(text, "   0\n\n;                            Timers", "   23\n" + values + "\n; Timers");
    WriteFile(dir_ + "/red_tide.inp", text);
    EXPECT_EQ(Open("red_tide.inp"), READ_OK) << testing::PrintToString(Errors());
    EXPECT_EQ(g_scenario.modelKind, MODEL_RED_TIDE);
    EXPECT_EQ(g_scenario.processParameters->redTide[22], 23.5f);
    EXPECT_TRUE(fakes::Texts("note").empty());
    EXPECT_EQ(fakes::Texts("message"),
              std::vector<std::string>{"Obsolete input found\nRelease scenario has been modified\nPlease check!\n"});
    EXPECT_FALSE(Called("ruv_menu_set_item_enabled 1004 0"));
}

// --- Older list files ------------------------------------------------------------

TEST_F(ReaderTest, ReadMasterFile)
{
    fs::current_path(dir_);
    StartupRecord startup = g_startup;
    startup.mode = STARTUP_PROJECT;
    std::snprintf(startup.scenarioFile.name, sizeof startup.scenarioFile.name, "trazP63.inp");

    EXPECT_EQ(ReadMasterFile("absent.mdp", &g_scenario, &startup), 2);
    EXPECT_EQ(fakes::Texts("status").back(), "Reading data: filename.dat not found !");
    EXPECT_STREQ(g_scenario.fileNames[FILE_HYD], "- unknown name -");

    WriteFile("other.mdp", "15  'other.inp'\n");
    EXPECT_EQ(ReadMasterFile("other.mdp", &g_scenario, &startup), 10);
    EXPECT_EQ(fakes::Texts("status").back(), "Not valid Quarnex-TRAZ master file!");

    WriteFile("short.mdp", "15  'trazP63.inp'\n16  'trazP63.out' \n17  'hyd/bay1.lga' \n");
    EXPECT_EQ(ReadMasterFile("short.mdp", &g_scenario, &startup), 4);
    EXPECT_EQ(fakes::Texts("error").back(), "Error reading Quarnex-TRAZ master file\nPlease check!");

    WriteFile("trazP63.mdp", "15  'trazP63.inp'\n16  'trazP63.out' \n17  'hyd/bay1.lga' \n"
                             "18  'hyd/com-bay1.lga' \n19  'hyd/bay1.cco' \n20  'hyd/bay1.vol' \n"
                             "21  'hyd/bay1.flo' \n");
    EXPECT_EQ(ReadMasterFile("trazP63.mdp", &g_scenario, &startup), 0);
    EXPECT_STREQ(g_scenario.fileNames[6], "trazP63.inp");
    EXPECT_STREQ(g_scenario.fileNames[FILE_GRID_INDICES], "hyd/bay1.lga");
    EXPECT_STREQ(g_scenario.fileNames[FILE_TOTAL_GRID], "hyd/com-bay1.lga");
    EXPECT_STREQ(g_scenario.fileNames[FILE_FLOWS], "hyd/bay1.flo");
    EXPECT_EQ(g_scenario.mmax, 5);
    EXPECT_EQ(startup.gridAvailable, 1);
    fs::current_path(cwd_);
}

} // namespace

} // namespace input_reader_test
