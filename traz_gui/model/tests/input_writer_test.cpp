// Tests of the model input file writer: golden files of whole scenarios
// (data/writer, each checked by hand against the format), the time and
// table formats, and saves that are refused or fail without harming the
// files already there.
#include "input_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editor_services.h"
#include "fakes.h"
#include "ruv.h"
#include "scenario.h"
#include "scenario_fixtures.h"

// The file's own names: the area's test files compile together.
namespace input_writer_test {

using namespace scenario_fixtures;
namespace fs = std::filesystem;

namespace {

const std::string kGoldenDir =
    std::string(TRAZ_TEST_SOURCE_DIR) + "/traz_gui/model/tests/data/writer/";

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WithoutCr(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

void WriteText(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string Slashed(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A fresh directory for one test under the build tree.
std::string TestDirectory(const std::string &name)
{
    const fs::path dir = fs::path(TRAZ_TEST_BINARY_DIR) / "input_writer_test" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return Slashed(fs::absolute(dir).string());
}

std::vector<std::string> FilesIn(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Minutes after T0 of the times used below.
const double kStart = 120.0;  // 02:00
const double kStop = 840.0;   // 14:00

// Decay and the six settling tables of the given columns, two rows each
// (settling: A0 small, Vmax 1000).
void CompleteTables(ScenarioRecord *s, int columns)
{
    XYSeries *&decay = s->processParameters->decayRates;
    DestroyXYSeries(decay);
    decay = CreateXYSeries(XYS_LINEAR, 1, columns);
    AddRow(decay, kStart, std::vector<float>(static_cast<size_t>(columns), 0.5f));
    AddRow(decay, kStop, std::vector<float>(static_cast<size_t>(columns), 0.5f));
    const float values[] = {0.0001f, 0.0f, 12.5f, 0.0f, 0.0f, 1000.0f};
    for (int k = 0; k < SETTLING_TABLE_COUNT; ++k) {
        XYSeries *&table = s->processParameters->settling[k];
        DestroyXYSeries(table);
        table = CreateXYSeries(XYS_LINEAR, 1, columns);
        const std::vector<float> row(static_cast<size_t>(columns), values[k]);
        AddRow(table, kStart, row);
        AddRow(table, kStop, row);
    }
}

class WriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        fakes::Reset();
        startup_ = StartupRecord();
        startup_.mode = STARTUP_STAND_ALONE;
        cwd_ = fs::current_path();
    }
    void TearDown() override { EXPECT_EQ(fs::current_path(), cwd_) << "current directory restored"; }

    // A loaded scenario of the harbour model, saved into dir as name.
    ScenarioPtr Harbour(const std::string &dir, const char *name)
    {
        ScenarioPtr s = NewScenario();
        s->hydLayers = 1;
        s->referenceOrigin = REFERENCE_GIVEN;
        std::strcpy(s->hydReferenceTime, "20190315000000");
        std::strcpy(s->outputReferenceDate, "20190315000000");
        for (int g : {TIME_GROUP_SIMULATION, TIME_GROUP_HISTORY, TIME_GROUP_MAP}) {
            std::strcpy(s->timeGroups[g][TIME_START], "20190315020000");
            std::strcpy(s->timeGroups[g][TIME_STOP], "20190315140000");
        }
        std::strcpy(s->timeGroups[TIME_GROUP_SIMULATION][TIME_STEP], "00000000001000");
        std::strcpy(s->timeGroups[TIME_GROUP_MAP][TIME_STEP], "00000000003000");
        std::strcpy(s->timeGroups[TIME_GROUP_HISTORY][TIME_STEP], "00000000001000");
        const struct {
            int slot;
            const char *file;
        } files[] = {{FILE_HYD, "harbour.hyd"},         {FILE_TOTAL_GRID, "com-harbour.lga"},
                     {FILE_GRID_INDICES, "harbour.lga"}, {FILE_GRID_COORDINATES, "harbour.cco"},
                     {FILE_VOLUMES, "harbour.vol"},      {FILE_FLOWS, "harbour.flo"}};
        for (const auto &f : files)
            std::snprintf(s->fileNames[f.slot], SCEN_FILE_NAME_LEN, "%s/hyd/%s", dir.c_str(), f.file);
        std::snprintf(s->scenarioFile.dir.path, sizeof s->scenarioFile.dir.path, "%s", dir.c_str());
        std::snprintf(s->scenarioFile.name, sizeof s->scenarioFile.name, "%s", name);
        fakes::SetProjectDirectory(dir);
        return s;
    }

    // Writes the scenario and compares with the golden file(s); a second
    // write gives the same bytes.  A scenario whose first save had to ask
    // for the editor's default tables is compared from its second save on.
    void WriteTwiceAndCompare(ScenarioRecord *s, const std::string &dir, const std::string &golden,
                              bool compareList = false)
    {
        ASSERT_EQ(WriteInputFile(s, &startup_), WRITE_OK);
        const std::string input = dir + "/" + golden + ".inp";
        const std::string list = dir + "/" + golden + ".mdp";
        const std::string first = ReadFile(input);
        const std::string firstList = ReadFile(list);
        if (WithoutCr(first) != ReadFile(kGoldenDir + golden + ".inp"))
            WriteText(dir + ".actual.inp", first);  // for a look at the difference
        EXPECT_EQ(WithoutCr(first), ReadFile(kGoldenDir + golden + ".inp"));
        if (compareList) {
            EXPECT_EQ(WithoutCr(firstList), ReadFile(kGoldenDir + golden + ".mdp"));
        }
        ASSERT_EQ(WriteInputFile(s, &startup_), WRITE_OK);
        EXPECT_EQ(ReadFile(input), first) << "second write differs";
        EXPECT_EQ(ReadFile(list), firstList) << "list differs";
        EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{golden + ".inp", golden + ".mdp"}));
    }

    StartupRecord startup_;
    fs::path cwd_;
};

TEST_F(WriterTest, GoldenTracerOneLayer)
{
    const std::string dir = TestDirectory("tracer_one_layer");
    ScenarioPtr s = Harbour(dir, "tracer_one_layer.mdp");
    std::strcpy(s->titles[0], "Tracer release in the harbour");
    std::strcpy(s->titles[1], "one layer, no releases");
    AddSubstance(s.get(), "dye");
    ProcessParameters *p = s->processParameters;
    AddRow(p->physical->wind, kStart, {5.0f, 270.0f});
    AddRow(p->physical->wind, kStop, {7.5f, 180.0f});
    AddRow(p->decayRates, kStart, {0.1f});
    AddRow(p->decayRates, kStop, {0.25f});
    const float settling[] = {0.0001f, 0.0f, 12.5f, 0.0f, 0.0f, 1000.0f};
    for (int k = 0; k < SETTLING_TABLE_COUNT; ++k) {
        AddRow(p->settling[k], kStart, {settling[k]});
        AddRow(p->settling[k], kStop, {settling[k]});
    }
    ZoomGrid *zoom = s->outputOptions->zoomGrid;
    zoom->xStart = 1000.0f;
    zoom->xEnd = 5000.0f;
    zoom->yStart = 2000.0f;
    zoom->yEnd = 6000.0f;

    WriteTwiceAndCompare(s.get(), dir, "tracer_one_layer", true);
    EXPECT_EQ(fakes::Texts("status")[0], "Saving data to " + dir + "/tracer_one_layer.inp ...");
    EXPECT_TRUE(fakes::Texts("error").empty());
}

TEST_F(WriterTest, TheTextSaveWouldWriteTouchesNothing)
{
    // What the GUI driver's look check compares: the input file as Save
    // writes it, written nowhere, and a table of fewer than two rows left
    // as it is rather than made the default one.
    const std::string dir = TestDirectory("save_text");
    ScenarioPtr s = Harbour(dir, "save_text.mdp");
    std::strcpy(s->titles[0], "Looked at");
    AddSubstance(s.get(), "dye");
    ProcessParameters *p = s->processParameters;
    AddRow(p->physical->wind, kStart, {5.0f, 270.0f});
    AddRow(p->physical->wind, kStop, {7.5f, 180.0f});
    CompleteTables(s.get(), 1);
    const auto madeDefaults = [] {
        return std::any_of(fakes::Calls().begin(), fakes::Calls().end(),
                           [](const std::string &c) { return c.rfind("CreateDefaultTables", 0) == 0; });
    };
    fakes::ClearCalls();
    const std::string text = ScenarioInputText(s.get());
    EXPECT_TRUE(FilesIn(dir).empty());
    EXPECT_FALSE(madeDefaults());
    ASSERT_EQ(WriteInputFile(s.get(), &startup_), WRITE_OK);
    EXPECT_EQ(WithoutCr(text), WithoutCr(ReadFile(dir + "/save_text.inp")));

    // The wind table emptied: the text has no row of it, and the scenario
    // keeps its empty table; Save makes the default rows.
    ClearRows(p->physical->wind);
    fakes::ClearCalls();
    const std::string shortText = ScenarioInputText(s.get());
    EXPECT_NE(shortText, text);
    EXPECT_EQ(GetXYSeriesInfo(p->physical->wind, XYS_INFO_ROWS), 0);
    EXPECT_FALSE(madeDefaults());
    EXPECT_EQ(ScenarioInputText(s.get()), shortText);
    EXPECT_EQ(ScenarioInputText(nullptr), "");
    s->hydLayers = 0;
    EXPECT_EQ(ScenarioInputText(s.get()), "");
}

TEST_F(WriterTest, GoldenTracerThreeLayersWithReleases)
{
    const std::string dir = TestDirectory("tracer_three_layers");
    ScenarioPtr s = Harbour(dir, "tracer_three_layers.mdp");
    s->hydLayers = 3;
    // A step of 10 s, on which the release 50 s past the minute lies.
    std::strcpy(s->timeGroups[TIME_GROUP_SIMULATION][TIME_STEP], "00000000000010");
    std::strcpy(s->titles[0], "Two tracers, three layers");
    std::strcpy(s->titles[1], "one release of each kind");
    std::strcpy(s->titles[2], "two observation points");
    s->processParameters->tracks = 1;
    s->numericalParameters->verticalDispersionOption = 0;
    s->numericalParameters->scale = 0.5f;
    s->numericalParameters->dispersionCoefficient = 0.0015f;
    s->numericalParameters->particleCount = 25000;
    AddSubstance(s.get(), "tracerA");
    AddSubstance(s.get(), "tracerB");
    ProcessParameters *p = s->processParameters;
    AddRow(p->physical->wind, kStart, {5.0f, 270.0f});   // one row: held over the period
    DestroyXYSeries(p->decayRates);
    p->decayRates = CreateXYSeries(XYS_LINEAR, 1, 2);
    AddRow(p->decayRates, kStart, {0.1f, 0.2f});
    AddRow(p->decayRates, kStop, {0.1f, 0.2f});
    for (XYSeries *&table : p->settling) {  // two columns, no rows: the defaults are made
        DestroyXYSeries(table);
        table = CreateXYSeries(XYS_LINEAR, 1, 2);
    }
    AddRow(s->outputOptions->recovery, kStart, {1.0f});
    AddRow(s->outputOptions->recovery, kStop, {0.5f});

    Location *spill = AddLocation(s->instantaneousReleases, "Spill A", 1500.5f, 2500.25f);
    std::strcpy(spill->releaseTime, "20190315030050");  // 50 s past the minute
    spill->layer = 2;
    spill->radius = 25.0f;
    spill->particleShare = 40.0f;
    spill->masses = RowTable({100.0f, 0.0005f});

    Location *outfall = AddLocation(s->continuousReleases, "Outfall", 1200.0f, 2200.0f);
    outfall->layer = 3;
    outfall->radius = 10.0f;
    outfall->particleShare = 60.0f;
    outfall->loadScale = 1.5f;
    outfall->interpolation = 0;
    outfall->masses = RowTable({2.5f, 1500.0f});
    outfall->releaseRates = CreateXYSeries(XYS_LINEAR, 1, 1);
    AddRow(outfall->releaseRates, kStart, {0.5f});
    AddRow(outfall->releaseRates, 130.0 + 50.0 / 60.0, {0.625f});  // 02:10:50
    AddRow(outfall->releaseRates, kStop, {0.75f});

    Location *user = AddLocation(s->userDefinedReleases, "UD-1", 0.0f, 0.0f);
    user->particleShare = 12.5f;
    user->loadScale = 2.0f;
    std::strcpy(user->releaseTime, "20190315040000");
    std::strcpy(user->stopTime, "20190315050000");
    user->userLayer = 2;
    user->userOption = 0;
    user->userWord3 = 3;
    user->userWord4 = 4;
    std::strcpy(user->userText, "from map file");

    AddLocation(s->observationPoints, "Harbour mouth", 1000.0f, 2000.0f);
    AddLocation(s->observationPoints, "Quay", 1234.567f, 2345.678f);

    // The wind table of one row holds it over the period and the six
    // settling tables without rows get zeros, in the first write, which
    // the second finds and writes the same: the settling dimension under
    // its heading in both, so that the second write of a file gives the
    // first's bytes (the first does not write the bare "  2 " of tables it
    // had to make).
    WriteTwiceAndCompare(s.get(), dir, "tracer_three_layers");
}

TEST_F(WriterTest, GoldenOilTwoFractionsAndOneSubstance)
{
    const std::string dir = TestDirectory("oil");
    ScenarioPtr s = Harbour(dir, "oil.mdp");
    s->modelKind = MODEL_OIL;
    s->hydLayers = 2;
    std::strcpy(s->titles[0], "Oil spill at the quay");
    OilFraction *light = AddOilFraction(s.get(), "light");
    light->dispersionOption = 0;
    light->dispersionRate = 0.25f;
    light->evaporation = 0.3f;
    OilFraction *heavy = AddOilFraction(s.get(), "heavy");
    heavy->dispersionOption = 1;
    heavy->density = 950.0f;
    AddSubstance(s.get(), "tracer");
    ProcessParameters *p = s->processParameters;
    p->coriolisAngle = 15.0f;
    AddRow(p->physical->wind, kStart, {5.0f, 270.0f});
    AddRow(p->physical->wind, kStop, {5.0f, 270.0f});
    // Decay in output-column order: 3 + 3 + 1 columns.
    DestroyXYSeries(p->decayRates);
    p->decayRates = CreateXYSeries(XYS_LINEAR, 1, 7);
    AddRow(p->decayRates, kStart, {1, 2, 3, 4, 5, 6, 7});
    AddRow(p->decayRates, kStop, {1, 2, 3, 4, 5, 6, 0.0005f});
    // Settling columns: light 0 and 1, heavy 2 and 3, tracer 4.
    for (int k = 0; k < SETTLING_TABLE_COUNT; ++k) {
        DestroyXYSeries(p->settling[k]);
        p->settling[k] = CreateXYSeries(XYS_LINEAR, 1, 5);
        std::vector<float> row;
        for (int c = 0; c < 5; ++c)
            row.push_back(static_cast<float>(10 * (k + 1) + c));
        AddRow(p->settling[k], kStart, row);
        AddRow(p->settling[k], kStop, row);
    }
    s->initialConditions->option = 1;
    s->initialConditions->fileGiven = 1;
    std::strcpy(s->initialConditions->iniFile, "patches.ini");

    Location *spill = AddLocation(s->instantaneousReleases, "Tanker", 1500.0f, 2500.0f);
    std::strcpy(spill->releaseTime, "20190315020000");
    spill->radiusOption = 1;
    spill->particleShare = 100.0f;
    spill->masses = RowTable({1000.0f, 500.0f, 0.5f});

    WriteTwiceAndCompare(s.get(), dir, "oil");
    EXPECT_TRUE(fakes::Texts("message").empty());
}

TEST_F(WriterTest, GoldenTemperatureFullModel)
{
    const std::string dir = TestDirectory("temperature_full");
    ScenarioPtr s = Harbour(dir, "temperature_full.mdp");
    s->modelKind = MODEL_TEMPERATURE;
    s->temperatureVariant = 1;
    std::strcpy(s->titles[0], "Cooling water, full model");
    AddSubstance(s.get(), "excess");
    ProcessParameters *p = s->processParameters;
    p->temperature[TEMP_AMBIENT] = 12.5f;
    AddRow(p->intakes, 0.0, {10, 20, 1, 5.5, 2, 0.1f, 3, 4, 5, 6});
    AddRow(p->intakes, 0.0, {11, 21, 2, 6.5, 2, 0.2f, 3, 4, 5, 1500});
    CompleteTables(s.get(), 1);
    AddRow(p->physical->wind, kStart, {5.0f, 270.0f});
    AddRow(p->physical->wind, kStop, {5.0f, 270.0f});
    WriteTwiceAndCompare(s.get(), dir, "temperature_full");
}

TEST_F(WriterTest, GoldenTemperatureTwoLayerModel)
{
    const std::string dir = TestDirectory("temperature_two_layer");
    ScenarioPtr s = Harbour(dir, "temperature_two_layer.mdp");
    s->modelKind = MODEL_TEMPERATURE;
    s->temperatureVariant = 0;
    std::strcpy(s->titles[0], "Cooling water, two-layer model");
    AddSubstance(s.get(), "excess");
    ProcessParameters *p = s->processParameters;
    DestroyXYSeries(p->intakes);
    p->intakes = CreateXYSeries(XYS_LINEAR, 0, 9);
    AddRow(p->intakes, 0.0, {10, 20, 1, 5.5, 0.1f, 3, 4, 5, 6});
    CompleteTables(s.get(), 1);
    AddRow(p->physical->wind, kStart, {5.0f, 270.0f});
    AddRow(p->physical->wind, kStop, {5.0f, 270.0f});
    WriteTwiceAndCompare(s.get(), dir, "temperature_two_layer");
}

TEST_F(WriterTest, GoldenRedTideWithNutrientFiles)
{
    const std::string dir = TestDirectory("red_tide");
    ScenarioPtr s = Harbour(dir, "red_tide.mdp");
    s->modelKind = MODEL_RED_TIDE;
    std::strcpy(s->titles[0], "Red tide bloom");
    AddSubstance(s.get(), "RedTide");
    std::strcpy(AddSubstance(s.get(), "NO3_file")->dataFile, "nutrients/no3.dat");
    std::strcpy(AddSubstance(s.get(), "NH4_file")->dataFile, "nutrients/nh4.dat");
    CompleteTables(s.get(), 3);
    ProcessParameters *p = s->processParameters;
    AddRow(p->physical->wind, kStart, {5.0f, 270.0f});
    AddRow(p->physical->wind, kStop, {5.0f, 270.0f});
    WriteTwiceAndCompare(s.get(), dir, "red_tide");
}

// A nutrient's data file is written relative to the folder written into,
// as the *.hyd file is; of two substances of a nutrient's name (a file
// can give them) the one naming a file gives the line, never the other's
// placeholder; a nutrient without a file keeps its placeholder.
TEST_F(WriterTest, NutrientDataFiles)
{
    const std::string dir = TestDirectory("red_tide_nutrients");
    ScenarioPtr s = Harbour(dir, "nutrients.mdp");
    s->modelKind = MODEL_RED_TIDE;
    AddSubstance(s.get(), "RedTide");
    std::strcpy(AddSubstance(s.get(), "NH4_file")->dataFile, "- none yet -");
    std::snprintf(AddSubstance(s.get(), "NH4_file")->dataFile, SCEN_DATA_FILE_LEN, "%s/nutrients/nh4.dat",
                  dir.c_str());
    std::strcpy(AddSubstance(s.get(), "NO3_file")->dataFile, "- none yet -");
    CompleteTables(s.get(), 4);
    ProcessParameters *p = s->processParameters;
    AddRow(p->physical->wind, kStart, {5.0f, 270.0f});
    AddRow(p->physical->wind, kStop, {5.0f, 270.0f});
    ASSERT_EQ(WriteInputFile(s.get(), &startup_), WRITE_OK);
    const std::string input = WithoutCr(ReadFile(dir + "/nutrients.inp"));
    EXPECT_NE(input.find(" 'NO3_file'\n'nutrients/nh4.dat'\n'- none yet -'\n"), std::string::npos) << input;
}

TEST_F(WriterTest, GoldenSedimentationErosionAndWalkingDischarges)
{
    const std::string dir = TestDirectory("sedimentation");
    ScenarioPtr s = Harbour(dir, "sedimentation.mdp");
    std::strcpy(s->titles[0], "Sedimentation and erosion");
    std::snprintf(s->fileNames[FILE_WALKING_DISCHARGES], SCEN_FILE_NAME_LEN, "%s/hyd/harbour.wlk",
                  dir.c_str());
    AddSubstance(s.get(), "silt");
    ProcessParameters *p = s->processParameters;
    p->sedimentationErosion = 1;
    p->chezy = 65.0f;
    CompleteTables(s.get(), 1);
    AddRow(p->physical->wind, kStart, {5.0f, 270.0f});
    AddRow(p->physical->wind, kStop, {5.0f, 270.0f});
    WriteTwiceAndCompare(s.get(), dir, "sedimentation", true);
}

// --- Formats ------------------------------------------------------------

TEST(WriterFormat, TimeFieldsOffsetsAndDurations)
{
    char text[64];
    FormatTimeField(1, "19000101000000", text);
    EXPECT_STREQ(text, "1  0  0  0");
    FormatTimeField(1, "00000002031505", text);
    EXPECT_STREQ(text, "2  3 15  5");
    FormatTimeField(0, "20190315143005", text);
    EXPECT_STREQ(text, "2019  3 15 14 30  5");

    const struct {
        const char *time;
        const char *offset;
    } offsets[] = {
        {"20200101000050", "0  0  0 50"},     // 50 s stays 50 s
        {"20200101000059", "0  0  0 59"},
        {"20200102030405", "1  3  4  5"},
        {"20200131235959", "30 23 59 59"},
        {"20200101000000", "0  0  0  0"},
        {"20191231223010", "0 -1 -29 -50"},   // before T0: every field negative
        {"bad", "0  0  0  0"},
    };
    for (const auto &c : offsets) {
        FormatTimeOffset("20200101000000", c.time, text);
        EXPECT_STREQ(text, c.offset) << c.time;
    }

    EXPECT_EQ(DurationToSeconds("00000000001000"), 600);
    EXPECT_EQ(DurationToSeconds("00000001020304"), 86400 + 7200 + 180 + 4);
    EXPECT_EQ(DurationToSeconds("0000"), 0);

    char name[32];
    MakeInputName(name, sizeof name, "case.mdp");
    EXPECT_STREQ(name, "case.inp");
    MakeInputName(name, sizeof name, "CASE.INP");
    EXPECT_STREQ(name, "CASE.inp");
    MakeInputName(name, sizeof name, "ab");
    EXPECT_STREQ(name, "ab.inp");
}

std::string Captured(const std::function<void(FILE *)> &write)
{
    FILE *f = std::tmpfile();
    write(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(f);
    return WithoutCr(text);
}

// A table value in "%12.3f", or "%12.3e" above 1000 and for small values,
// when that text reads back to it; else with the digits it needs, and a
// blank before a value that fills its column.
TEST(WriterFormat, TableValuesKeepTheirLayoutOrAreWrittenExactly)
{
    const struct {
        float value;
        const char *text;
    } cases[] = {
        {0.0005f, "   5.000e-04"},  {0.001f, "       0.001"},    {0.5f, "       0.500"},
        {1000.0f, "    1000.000"},  {-2000.0f, "  -2.000e+03"},  {0.0f, "       0.000"},
        {-0.0005f, "  -5.000e-04"}, {1e-40f, "   1.000e-40"},  {1000.5f, "  1.0005e+03"},
        {0.0015f, "      0.0015"},  {0.00149f, "     0.00149"}, {12345.0f, "  1.2345e+04"},
        {0.1234f, "      0.1234"},  {-0.0f, "      -0.000"},   {-1.2345678e-5f, " -1.2345678e-05"},
    };
    for (const auto &c : cases) {
        const double time = 0.0;
        EXPECT_EQ(Captured([&](FILE *f) { WriteTimeTable(f, &time, &c.value, 1, 1, 1); }), c.text)
            << c.value;
    }
}

TEST(WriterFormat, TableLayouts)
{
    // Eight values a line in time tables, and none past the 100 characters
    // that the model reads of a line: the row goes on after 15 blanks;
    // row times in whole seconds.
    std::vector<float> values(9, 1.0f);
    const double time = 130.0 + 50.0 / 60.0;
    EXPECT_EQ(Captured([&](FILE *f) { WriteTimeTable(f, &time, values.data(), 1, 9, 0); }),
              "\n   0  2 10 50  "
                  "       1.000       1.000       1.000       1.000       1.000       1.000       1.000"
                  "\n                      1.000\n       1.000");
    // A settling row of six values that need their digits.
    const std::vector<float> settling(6, -1.2345678e-04f);
    EXPECT_EQ(Captured([&](FILE *f) { WriteTimeTable(f, &time, settling.data(), 1, 6, 0); }),
              "\n   0  2 10 50  "
                  " -1.2345678e-04 -1.2345678e-04 -1.2345678e-04 -1.2345678e-04 -1.2345678e-04"
                  "\n                -1.2345678e-04");

    // Six values a line in unlabelled series tables, continued after 17 blanks.
    XYSeries *table = CreateXYSeries(XYS_LINEAR, 1, 7);
    AddRow(table, 1440.0 + 50.0 / 60.0, {1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(Captured([&](FILE *f) { WriteSeriesTable(f, table, 0, 7, nullptr); }),
              "\n   1  0  0 50    "
              "       1.000        2.000        3.000        4.000        5.000        6.000 "
              "\n                        7.000 ");
    // Labelled: one value a line; a column the table lacks is 0.
    const char *labels[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    EXPECT_EQ(Captured([&](FILE *f) { WriteSeriesTable(f, table, 1, 8, labels); }),
              "       1.000        ; a\n       2.000        ; b\n       3.000        ; c\n"
              "       4.000        ; d\n       5.000        ; e\n       6.000        ; f\n"
              "       7.000        ; g\n       0.000        ; h\n");
    EXPECT_EQ(GetXYSeriesInfo(table, XYS_INFO_CURRENT), 0);  // selection restored
    DestroyXYSeries(table);
    EXPECT_EQ(Captured([&](FILE *f) { WriteSeriesTable(f, nullptr, 0, 1, nullptr); }), "");

    // A row time that is no number, or beyond every day count, still gives
    // four fields.
    const struct {
        double minutes;
        const char *text;
    } odd[] = {{std::nan(""), "\n   0  0  0  0         1.000"},
               {1e300, "\n   2147483647  0  0  0         1.000"},
               {-HUGE_VAL, "\n   -2147483647  0  0  0         1.000"}};
    for (const auto &c : odd)
        EXPECT_EQ(Captured([&](FILE *f) { WriteTimeTable(f, &c.minutes, values.data(), 1, 1, 0); }),
                  c.text);
}

// --- Saves that must not harm the files there -----------------------------

class SaveSafetyTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        dir_ = TestDirectory(testing::UnitTest::GetInstance()->current_test_info()->name());
        s_ = Harbour(dir_, "case.mdp");
        AddSubstance(s_.get(), "dye");
        WriteText(dir_ + "/case.inp", "old input\n");
        WriteText(dir_ + "/case.mdp", "old list\n");
    }
    // The one error box of a file that could not be written: the first
    // line it always had, the file, and why (the system's words when
    // `why` is "").
    void ExpectCannotWrite(const std::string &file, const std::string &why)
    {
        const std::vector<std::string> errors = fakes::Texts("error");
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        const std::string head =
            std::string("Saving data: could not open file!\n\n") + ShortenPathForMessage(file.c_str()) + "\n";
        EXPECT_EQ(errors[0].substr(0, head.size()), head);
        if (why.empty()) {
            EXPECT_GT(errors[0].size(), head.size()) << "no reason after the file";
        } else {
            EXPECT_EQ(errors[0].substr(head.size()), why);
        }
    }
    void ExpectOldFilesOnly()
    {
        EXPECT_EQ(ReadFile(dir_ + "/case.inp"), "old input\n");
        EXPECT_EQ(ReadFile(dir_ + "/case.mdp"), "old list\n");
        for (const std::string &name : FilesIn(dir_))
            EXPECT_TRUE(name == "case.inp" || name == "case.mdp" || fs::is_directory(dir_ + "/" + name))
                << name << " left behind";
    }
    std::string dir_;
    ScenarioPtr s_;
};

TEST_F(SaveSafetyTest, RefusedWithoutSubstanceOrHydrodynamics)
{
    ScenarioPtr empty = Harbour(dir_, "case.mdp");
    EXPECT_EQ(WriteInputFile(empty.get(), &startup_), WRITE_REFUSED);
    s_->hydLayers = 0;
    EXPECT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_REFUSED);
    // The refusal says what is missing.
    EXPECT_EQ(fakes::Texts("error"),
              (std::vector<std::string>{"Scenario not defined: no substance.\n Writing cancelled!",
                                        "Scenario not defined: the grid files of hyd/harbour.hyd could not be "
                                        "read.\n Writing cancelled!"}));
    ExpectOldFilesOnly();
}

// A scenario that breaks a rule tying two of its values together is not
// written: the box tells the first rule broken, the page it is mended on
// is shown, and the old files stay as they were.
TEST_F(SaveSafetyTest, RefusedForABrokenRule)
{
    std::strcpy(s_->timeGroups[TIME_GROUP_HISTORY][TIME_START], "20190315050000");
    std::strcpy(s_->timeGroups[TIME_GROUP_HISTORY][TIME_STOP], "20190315040000");
    EXPECT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_REFUSED);
    EXPECT_EQ(fakes::Texts("message"),
              std::vector<std::string>{"Input error:\nStop time history file before start time history file \n"
                                       "Stop  time      : 15 03 2019 04 00 00\n"
                                       "Start time      : 15 03 2019 05 00 00\nData not saved"});
    const auto &calls = fakes::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowScenarioBreak 11 -1 -1"), calls.end());
    ExpectOldFilesOnly();
    // Mended, it is written.
    std::strcpy(s_->timeGroups[TIME_GROUP_HISTORY][TIME_STOP], "20190315060000");
    EXPECT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_OK);
}

// The input file holds at most 1000 releases, both kinds together: a
// scenario beyond that is not written (the reader would refuse the file),
// and the box names the limit and the section that goes over it.
TEST_F(SaveSafetyTest, RefusedBeyondTheReleaseLimit)
{
    auto releases = [&](int instantaneous, int continuous) {
        for (GE_List *list : {s_->instantaneousReleases, s_->continuousReleases})
            for (Location *l = nullptr; GE_ListCount(list) > 0; FreeLocation(l))
                GE_ListRemove(list, 0, &l);
        for (int i = 0; i < instantaneous; ++i)
            std::strcpy(AddLocation(s_->instantaneousReleases, "spill", 100.0f, 200.0f)->releaseTime,
                        "20190315030000");
        for (int i = 0; i < continuous; ++i)
            AddLocation(s_->continuousReleases, "outfall", 100.0f, 200.0f);
    };
    const struct {
        int instantaneous, continuous;
        const char *section;
    } cases[] = {{501, 500, "continuous"}, {1001, 0, "instantaneous"}, {0, 1001, "continuous"}};
    for (const auto &c : cases) {
        releases(c.instantaneous, c.continuous);
        fakes::ClearRecord();
        EXPECT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_REFUSED);
        EXPECT_EQ(fakes::Texts("error"),
                  std::vector<std::string>{"Saving data: " + std::to_string(c.instantaneous) + " instantaneous and " +
                                           std::to_string(c.continuous) +
                                           " continuous releases.\nAn input file holds at most 1000 releases in "
                                           "all; the " + c.section + " releases go over it.\nWriting cancelled!"});
        ExpectOldFilesOnly();
    }
    // At the limit the file is written.
    releases(500, 500);
    EXPECT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_OK);
}

// A time that is no time after T0, or a file name that neither its
// relative nor its full form gives within what the reader takes, is never
// written in another form (an offset of 0, a cut name): the save is
// refused with a box that names it, and the old files stay.
TEST_F(SaveSafetyTest, RefusedForATimeOrANameTheFileCannotHold)
{
    const std::string farName = "Q:/" + std::string(252, 'f');   // 255 characters, nothing in common
    const struct {
        const char *what;
        std::function<void(ScenarioRecord *)> spoil;
        std::string message;
    } cases[] = {
        {"stop in month 13",
         [](ScenarioRecord *s) { std::strcpy(s->timeGroups[TIME_GROUP_SIMULATION][TIME_STOP], "20261399999999"); },
         "Saving data: the simulation stop time \"20261399999999\" cannot be written as a time from the reference time "
         "20190315000000."},
        {"release time empty",
         [](ScenarioRecord *s) { AddLocation(s->instantaneousReleases, "spill", 100.0f, 200.0f); },
         "Saving data: the release time \"\" cannot be written as a time from the reference time 20190315000000."},
        {"name of 255 characters",
         [&](ScenarioRecord *s) { std::strcpy(s->fileNames[FILE_FLOWS], farName.c_str()); },
         "Saving data: the file name\n" + farName + "\nhas 255 characters; the input file holds names of at most 254."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        s_ = Harbour(dir_, "case.mdp");
        AddSubstance(s_.get(), "dye");
        c.spoil(s_.get());
        fakes::ClearRecord();
        EXPECT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_REFUSED);
        EXPECT_EQ(fakes::Texts("error"), std::vector<std::string>{c.message + "\nWriting cancelled!"});
        ExpectOldFilesOnly();
    }
}

// A name whose relative form is longer than the reader takes (a scenario
// saved 88 folders below its hydrodynamics) is written in full, and the
// file read back names the same files.
TEST_F(WriterTest, ARelativeNameTooLongForTheFileIsWrittenInFull)
{
    const std::string top = TestDirectory("long_relative");
    std::string deep = top;
    for (int i = 0; i < 88; ++i)
        deep += "/d";
    fs::create_directories(deep);
    ScenarioPtr s = Harbour(top, "case.mdp");
    AddSubstance(s.get(), "dye");
    std::snprintf(s->scenarioFile.dir.path, sizeof s->scenarioFile.dir.path, "%s", deep.c_str());
    fakes::SetProjectDirectory(deep);
    ASSERT_EQ(WriteInputFile(s.get(), &startup_), WRITE_OK) << testing::PrintToString(fakes::Texts("error"));
    const std::string input = WithoutCr(ReadFile(deep + "/case.inp"));
    EXPECT_NE(input.find("\n'" + top + "/hyd/harbour.hyd'; name of *hyd file\n"), std::string::npos);
    const std::string list = WithoutCr(ReadFile(deep + "/case.mdp"));
    EXPECT_NE(list.find("\n17  '" + top + "/hyd/harbour.lga' \n"), std::string::npos) << list;
    EXPECT_EQ(list.substr(0, list.find('\n')), "15  'case.inp'");
    fakes::SetProjectDirectory("");
}

TEST_F(SaveSafetyTest, FailedInputFileLeavesBothFiles)
{
    // The input file the list named lies in a folder that is gone: no
    // temporary file can be made for it.
    std::strcpy(s_->inputFile, "gone/case.inp");
    EXPECT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_CANNOT_WRITE);
    ExpectCannotWrite(dir_ + "/gone/case.inp", "");
    ExpectOldFilesOnly();
}

TEST_F(SaveSafetyTest, FailedListFileLeavesBothFiles)
{
    // The input file's temporary file is made and written, the list's is
    // not: the input file's is removed again.
    std::strcpy(s_->scenarioFile.name, "gone/case.mdp");
    std::strcpy(s_->inputFile, "case.inp");
    EXPECT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_CANNOT_WRITE);
    ExpectCannotWrite(dir_ + "/gone/case.mdp", "");
    ExpectOldFilesOnly();
}

// A folder, where the system lets the test make it a device, at a name of
// the pair: the box names the file and says what it is.
TEST_F(SaveSafetyTest, ANameThatIsNoFileIsNamedWithWhatItIs)
{
    fs::remove(dir_ + "/case.inp");
    fs::create_directory(dir_ + "/case.inp");
    EXPECT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_CANNOT_WRITE);
    ExpectCannotWrite(dir_ + "/case.inp", "It is a folder, not a file.");
    fakes::ClearRecord();
#ifndef _WIN32
    std::strcpy(s_->scenarioFile.name, "/dev/null");
    EXPECT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_CANNOT_WRITE);
    ExpectCannotWrite("/dev/null", "It is a device or a pipe, not a file.");
#endif
}

// Names that an earlier save used for its temporary files, taken by a
// folder, a file and (where the test can make one) a link to a file of
// someone else: a save neither uses nor changes them.
TEST_F(SaveSafetyTest, NamesPlantedForTheTemporaryFilesAreLeftAlone)
{
    fs::create_directory(dir_ + "/case.inp.~sav");
    WriteText(dir_ + "/case.mdp.~sav", "planted\n");
    WriteText(dir_ + "/other.txt", "someone else's\n");
    std::error_code noLinks;
    fs::create_symlink("other.txt", dir_ + "/case.inp.~sav0", noLinks);
    ASSERT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_OK);
    EXPECT_EQ(ReadFile(dir_ + "/case.mdp").rfind("15  'case.inp'", 0), 0u);
    EXPECT_EQ(ReadFile(dir_ + "/case.inp").rfind("'V3.66.00        '", 0), 0u);
    EXPECT_TRUE(fs::is_directory(dir_ + "/case.inp.~sav"));
    EXPECT_EQ(ReadFile(dir_ + "/case.mdp.~sav"), "planted\n");
    EXPECT_EQ(ReadFile(dir_ + "/other.txt"), "someone else's\n");
    if (!noLinks) {
        EXPECT_TRUE(fs::is_symlink(dir_ + "/case.inp.~sav0"));
    }
    for (const std::string &name : FilesIn(dir_))
        EXPECT_TRUE(name == "case.inp" || name == "case.mdp" || name == "case.mdp.~sav" || name == "other.txt" ||
                    name == "case.inp.~sav0" || fs::is_directory(dir_ + "/" + name))
            << name << " left behind";
}

TEST_F(SaveSafetyTest, MissingDirectoryFails)
{
    std::strcat(s_->scenarioFile.dir.path, "/no/such/directory");
    EXPECT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_CANNOT_WRITE);
    ExpectOldFilesOnly();
}

TEST_F(SaveSafetyTest, InputNameEndingInInpHoldsTheInputFile)
{
    std::strcpy(s_->scenarioFile.name, "case.inp");
    ASSERT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_OK);
    EXPECT_EQ(ReadFile(dir_ + "/case.inp").rfind("'V3.66.00        '", 0), 0u);
    EXPECT_EQ(ReadFile(dir_ + "/case.mdp"), "old list\n");
}

TEST_F(SaveSafetyTest, ProjectModeWritesTheNameUnprefixed)
{
    startup_.mode = STARTUP_PROJECT;
    fakes::SetProjectDirectory("");
    ASSERT_EQ(WriteInputFile(s_.get(), &startup_), WRITE_OK);
    const std::string list = WithoutCr(ReadFile(dir_ + "/case.mdp"));
    EXPECT_EQ(list.substr(0, 31), "15  'case.inp'\n16  'case.out' \n");
    // The status bar tells of the writing while it lasts, and no longer.
    EXPECT_EQ(fakes::Texts("status"), (std::vector<std::string>{"Saving data to case.inp ...", ""}));
}

// Option 1 without a file named keeps its option and is written with an
// empty name, after the message: read back, it is what was saved.
TEST_F(WriterTest, OilInitialConditionWithoutFileKeepsItsOptionAndAnEmptyName)
{
    const std::string dir = TestDirectory("oil_no_ini");
    ScenarioPtr s = Harbour(dir, "case.mdp");
    s->modelKind = MODEL_OIL;
    AddOilFraction(s.get(), "light");
    s->initialConditions->option = 1;
    // An empty name read from a file, no name at all, and a name that an
    // earlier scenario left behind (the defaults keep it) while no file
    // was chosen for this one.
    const struct {
        const char *name;
        int16_t given;
    } cases[] = { { "", 1 }, { "", 0 }, { "earlier.ini", 0 } };
    for (const auto &c : cases) {
        fakes::Reset();
        std::strcpy(s->initialConditions->iniFile, c.name);
        s->initialConditions->fileGiven = c.given;
        ASSERT_EQ(WriteInputFile(s.get(), &startup_), WRITE_OK);
        EXPECT_EQ(fakes::Texts("message"),
                  std::vector<std::string>{"Missing data on saving input file\n"
                                           "Initial oil condition file not yet selected\nPlease check !\n"});
        const std::string text = WithoutCr(ReadFile(dir + "/case.inp"));
        EXPECT_NE(text.find(";                            Initial condition (oil only)\n\n"
                            "              1 ; 0 = no initial particles\n"
                            "                ; 1 = initial oil patches (from *.ini file)\n"
                            "'' ; Initial condition file (including polygones describing the oil patches)\n \n"
                            ";                            Observation points \n"),
                  std::string::npos)
            << c.name << " " << c.given;
        // One fraction over one layer: ten constants and the minimum
        // thickness, no deflection angle.
        EXPECT_NE(text.find("\n   11 ;number of constants \n"), std::string::npos);
        EXPECT_EQ(text.find("deflection angle"), std::string::npos);
        // The text written for a comparison holds the same lines and
        // shows no box.
        fakes::Reset();
        EXPECT_NE(ScenarioInputText(s.get()).find("'' ; Initial condition file"), std::string::npos);
        EXPECT_TRUE(fakes::Texts("message").empty());
    }
}

TEST_F(WriterTest, ReleaseTablesWriteEveryOutputColumn)
{
    // 80 substances (more than a copied table may hold) and a release
    // without a table: every column is written, zeros where nothing is known.
    const std::string dir = TestDirectory("many_columns");
    ScenarioPtr s = Harbour(dir, "case.mdp");
    std::vector<float> masses;
    for (int i = 0; i < 80; ++i) {
        AddSubstance(s.get(), ("s" + std::to_string(i)).c_str());
        masses.push_back(static_cast<float>(i + 1));
    }
    Location *withTable = AddLocation(s->instantaneousReleases, "full", 0.0f, 0.0f);
    withTable->masses = RowTable(masses);
    std::strcpy(withTable->releaseTime, "20190315030000");
    std::strcpy(AddLocation(s->instantaneousReleases, "none", 0.0f, 0.0f)->releaseTime, "20190315030000");
    ASSERT_EQ(WriteInputFile(s.get(), &startup_), WRITE_OK);
    const std::string text = WithoutCr(ReadFile(dir + "/case.inp"));
    const size_t full = text.find(";released mass(kg)\n");
    const size_t none = text.find(";released mass(kg)\n", full + 1);
    ASSERT_NE(none, std::string::npos);
    std::string expectedFull, expectedNone;
    for (int i = 0; i < 80; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%12.3f        ; s%d\n", i + 1.0, i);
        expectedFull += line;
        std::snprintf(line, sizeof line, "%12.3f        ; s%d\n", 0.0, i);
        expectedNone += line;
    }
    EXPECT_EQ(text.substr(full + 19, expectedFull.size()), expectedFull);
    EXPECT_EQ(text.substr(none + 19, expectedNone.size()), expectedNone);
}

TEST_F(WriterTest, OneLayerReleasesGiveTheirDepthAndUserReleasesTheirStopLine)
{
    // With one layer (and no oil) a release's position line ends with its
    // depth under the surface; a user-defined release with option 1 has no
    // stop line.
    const std::string dir = TestDirectory("one_layer_releases");
    ScenarioPtr s = Harbour(dir, "case.mdp");
    AddSubstance(s.get(), "dye");
    Location *instantaneous = AddLocation(s->instantaneousReleases, "i", 100.0f, 200.0f);
    instantaneous->depth = 35.5f;
    std::strcpy(instantaneous->releaseTime, "20190315020000");
    AddLocation(s->continuousReleases, "c", 300.0f, 400.0f)->depth = 80.0f;
    Location *user = AddLocation(s->userDefinedReleases, "u", 0.0f, 0.0f);
    user->particleShare = 5.0f;
    std::strcpy(user->releaseTime, "20190315040000");
    user->userLayer = 1;
    user->userOption = 1;
    std::strcpy(user->userText, "txt");
    ASSERT_EQ(WriteInputFile(s.get(), &startup_), WRITE_OK);
    const std::string text = WithoutCr(ReadFile(dir + "/case.inp"));
    for (const char *expected :
         {"\n'i'\n      0  2  0  0                               ; release time (dd hh mm ss) \n"
          "          100.00         200.00        35.5000"
          " ; x-coord.       y-coord.        depth under surface(%)\n",
          "\n'c'\n          300.00         400.00        80.0000"
          " ; x-coord(m)      y-coord(m)      depth under surface(%)\n",
          "\n  1 \n                5.0000                 1.000   \n  0  4  0  0    1   \n  1 \n"
          "  'txt'  \n\n;                            Decay rates\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// --- Save and Save as from the menu -----------------------------------------

class CmdSaveTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        dir_ = TestDirectory(testing::UnitTest::GetInstance()->current_test_info()->name());
        ScenarioPtr s = Harbour(dir_, "");
        AddSubstance(s.get(), "dye");
        DisposeScenario(&g_scenario);
        g_scenario = *s;                 // g_scenario takes over what s owns
        std::memset(s.get(), 0, sizeof *s);
        g_startup = StartupRecord();
        ModifiedFlag = 1;
    }
    void TearDown() override
    {
        DisposeScenario(&g_scenario);
        WriterTest::TearDown();
    }
    std::string dir_;
};

TEST_F(CmdSaveTest, FailedChecksWriteNothing)
{
    const RUV_RECT rect = {0, 0, 100, 100};
    PageWindows[6] = fakes::CreateTestWindow(rect);
    PageWindows[11] = fakes::CreateTestWindow(rect);
    fakes::SetCheckResults(0, 1);
    std::strcpy(g_scenario.scenarioFile.name, "case.mdp");
    EXPECT_EQ(CmdSave(0), 0);
    fakes::SetCheckResults(1, 0);
    EXPECT_EQ(CmdSave(0), 0);
    EXPECT_TRUE(FilesIn(dir_).empty());
    EXPECT_EQ(ModifiedFlag, 1);
    const auto &calls = fakes::Calls();
    // The refused zoom grid's page is made current as its button would
    // make it; the settling check shows the table it names itself.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SwitchPage 11"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowSubPane 11 21 6"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "CheckSettlingTables"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "SwitchPage 6"), calls.end());
    ruv_vobj_destroy(PageWindows[6]);
    ruv_vobj_destroy(PageWindows[11]);
}

// Save refuses a broken rule before it asks for a name: no dialog, no
// file, the scenario still marked modified, the place of the rule shown.
TEST_F(CmdSaveTest, BrokenRuleRefusedBeforeTheDialog)
{
    std::strcpy(g_scenario.timeGroups[TIME_GROUP_HISTORY][TIME_STEP], "00000000001500");
    fakes::ScriptFileDialog(dir_ + "/chosen.mdp");
    EXPECT_EQ(CmdSaveAs(), 0);
    EXPECT_TRUE(FilesIn(dir_).empty());
    EXPECT_EQ(ModifiedFlag, 1);
    EXPECT_TRUE(fakes::Texts("ask").empty()) << "no file dialog";
    ASSERT_EQ(fakes::Texts("message").size(), 1u);
    EXPECT_EQ(fakes::Texts("message")[0].rfind("Input error:\nHistory file time step not a multiple of computational "
                                               "time step\n", 0),
              0u);
    const auto &calls = fakes::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowScenarioBreak 11 -1 -1"), calls.end());
}

TEST_F(CmdSaveTest, CancelledDialogKeepsTheName)
{
    std::strcpy(g_scenario.scenarioFile.name, "case.mdp");
    fakes::ScriptFileDialog("");
    EXPECT_EQ(CmdSaveAs(), 0);
    EXPECT_STREQ(g_scenario.scenarioFile.name, "case.mdp");
    EXPECT_TRUE(FilesIn(dir_).empty());
    EXPECT_EQ(ModifiedFlag, 1);
}

TEST_F(CmdSaveTest, SaveAsWritesTheChosenFileAndClearsTheMark)
{
    fakes::ScriptFileDialog(dir_ + "/chosen.mdp");
    EXPECT_EQ(CmdSave(0), WRITE_OK);  // no name yet: the dialog is shown
    EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"chosen.inp", "chosen.mdp"}));
    EXPECT_STREQ(g_scenario.scenarioFile.name, "chosen.mdp");
    EXPECT_EQ(std::string(g_startup.directoryText), dir_);
    EXPECT_EQ(ModifiedFlag, 0);
    EXPECT_EQ(fakes::Texts("ask"), std::vector<std::string>{"Save the current data [*.mdp save]"});
    // Named now, the scenario is offered Save.
    const auto &calls = fakes::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ruv_menu_set_item_enabled 1004 1"), calls.end());
}

// A name that leads to another file than the one read (here a second name
// of a file of someone else put in its place): Save refuses it, and Save
// as the same name, as the box advises, replaces it by the scenario's file
// and writes nothing into the other file; the next Save writes the
// scenario's file.
TEST_F(CmdSaveTest, SaveAsANameFoundLeadingElsewhereReplacesIt)
{
    const std::string victim = dir_ + "/victim.txt";
    WriteText(victim, "someone else's\n");
    fakes::ScriptFileDialog(dir_ + "/case.mdp");
    ASSERT_EQ(CmdSave(1), WRITE_OK);
    for (const char *name : {"case.inp", "case.mdp"}) {
        SCOPED_TRACE(name);
        fs::remove(dir_ + "/" + name);
        fs::create_hard_link(victim, dir_ + "/" + name);
        fakes::ClearRecord();
        std::strcpy(g_scenario.scenarioFile.name, "case.mdp");
        EXPECT_EQ(CmdSave(0), WRITE_CANNOT_WRITE);
        EXPECT_EQ(fakes::Texts("error").size(), 1u);
        fakes::ScriptFileDialog(dir_ + "/case.mdp");
        EXPECT_EQ(CmdSave(1), WRITE_OK) << testing::PrintToString(fakes::Texts("error"));
        EXPECT_EQ(ReadFile(victim), "someone else's\n");
        EXPECT_FALSE(fs::equivalent(victim, dir_ + "/" + name));
        EXPECT_EQ(ReadFile(dir_ + "/case.mdp").rfind("15  'case.inp'", 0), 0u);
        EXPECT_EQ(ReadFile(dir_ + "/case.inp").rfind("'V3.66.00        '", 0), 0u);
        fakes::ClearRecord();
        EXPECT_EQ(CmdSave(0), WRITE_OK);
        EXPECT_TRUE(fakes::Texts("error").empty());
    }
}

// Save as onto names the user did not open, the list's chosen and the
// input file's beside it, that lead elsewhere than a file of their own (a
// second name of a file of someone else, and where the system lets the
// test make one, a link to a file of another folder): the question says
// where each led; No writes nothing, Yes replaces the names by the
// scenario's own files and writes nothing into the other files.
TEST_F(CmdSaveTest, SaveAsOntoANameLeadingElsewhereSaysWhereAndReplacesIt)
{
    fs::create_directories(dir_ + "/outside");
    const std::string victim = dir_ + "/outside/victim.txt", other = dir_ + "/outside/victim2.txt";
    WriteText(victim, "someone else's\n");
    WriteText(other, "someone else's too\n");
    struct Case {
        const char *kind;
        std::function<bool(const std::string &to, const std::string &at)> plant;
        std::string said;   // what the question says of the name
    };
    const std::vector<Case> cases = {
        {"second names",
         [](const std::string &to, const std::string &at) {
             std::error_code ec;
             fs::create_hard_link(to, at, ec);
             return !ec;
         },
         "It is one of the 2 names of a file: the scenario's own file takes this name, and the file keeps its "
         "other names and what it holds.\n"},
        {"links",
         [this](const std::string &to, const std::string &at) {
             std::error_code ec;
             fs::create_symlink(fs::relative(to, dir_), at, ec);
             return !ec;
         },
         "It is a link to "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        fs::remove(dir_ + "/run.mdp");
        fs::remove(dir_ + "/run.inp");
        if (!c.plant(victim, dir_ + "/run.inp") || !c.plant(other, dir_ + "/run.mdp"))
            continue;   // (no symbolic link made by a program under Wine)
        for (int answer : {1, 0}) {
            fakes::ClearRecord();
            fakes::ScriptFileDialog(dir_ + "/run.mdp");
            fakes::ScriptAsk(0);
            fakes::ScriptAsk(answer);
            EXPECT_EQ(CmdSave(1), answer == 0 ? WRITE_OK : 0);
            const std::vector<std::string> asked = fakes::Texts("ask");
            ASSERT_EQ(asked.size(), 3u);
            EXPECT_EQ(asked[1].rfind("run.mdp already exists.\n" + c.said, 0), 0u) << asked[1];
            EXPECT_EQ(asked[2].rfind("run.inp already exists.\n" + c.said, 0), 0u) << asked[2];
            for (const std::string &question : {asked[1], asked[2]})
                EXPECT_NE(question.find("Do you want to replace it? [Yes/No]"), std::string::npos) << question;
            EXPECT_EQ(ReadFile(victim), "someone else's\n");
            EXPECT_EQ(ReadFile(other), "someone else's too\n");
        }
        EXPECT_FALSE(fs::is_symlink(dir_ + "/run.inp") || fs::equivalent(victim, dir_ + "/run.inp"));
        EXPECT_FALSE(fs::is_symlink(dir_ + "/run.mdp") || fs::equivalent(other, dir_ + "/run.mdp"));
        EXPECT_EQ(ReadFile(dir_ + "/run.mdp").rfind("15  'run.inp'", 0), 0u);
        EXPECT_EQ(ReadFile(dir_ + "/run.inp").rfind("'V3.66.00        '", 0), 0u);
    }
}

// A Save as of the scenario's own name that fails while a name leads to
// another file (here a second name of a file of someone else put in its
// place) keeps what the program knows of the names: with a folder at the
// list's name (the input file written, the list not, where the system
// refuses the folder no sooner), the next Save takes the input file the
// program wrote for its own; with a folder at the input file's name
// (neither written), the next Save, once the folder is gone, still
// refuses the list's name instead of writing into the other file.
TEST_F(CmdSaveTest, AFailedSaveAsKeepsWhatTheNamesLeadTo)
{
    const std::string victim = dir_ + "/victim.txt";
    WriteText(victim, "someone else's\n");
    fakes::ScriptFileDialog(dir_ + "/case.mdp");
    ASSERT_EQ(CmdSave(1), WRITE_OK);
    const auto failedSaveAs = [&](const char *linked, const char *folder) {
        fs::remove(dir_ + "/" + linked);
        fs::create_hard_link(victim, dir_ + "/" + linked);
        fs::remove(dir_ + "/" + folder);
        fs::create_directory(dir_ + "/" + folder);
        fakes::ScriptFileDialog(dir_ + "/case.mdp");
        EXPECT_EQ(CmdSave(1), WRITE_CANNOT_WRITE);
        fs::remove(dir_ + "/" + folder);
        fakes::ClearRecord();
    };
    failedSaveAs("case.inp", "case.mdp");
    // (Wine refuses the folder before the input file is written.)
    const bool inputWritten = !fs::equivalent(victim, dir_ + "/case.inp");
    EXPECT_EQ(CmdSave(0), inputWritten ? WRITE_OK : WRITE_CANNOT_WRITE)
        << testing::PrintToString(fakes::Texts("error"));
    EXPECT_EQ(ReadFile(victim), "someone else's\n");
    failedSaveAs("case.mdp", "case.inp");
    EXPECT_EQ(CmdSave(0), WRITE_CANNOT_WRITE);
    EXPECT_EQ(ReadFile(victim), "someone else's\n");
    ASSERT_EQ(fakes::Texts("error").size(), 1u);
    EXPECT_NE(fakes::Texts("error")[0].find("now leads to another file"), std::string::npos)
        << fakes::Texts("error")[0];
}

TEST_F(CmdSaveTest, FailedWriteKeepsTheModifiedMark)
{
    // A folder has the input file's name: it is not replaced.
    std::strcpy(g_scenario.scenarioFile.name, "case.mdp");
    fs::create_directory(dir_ + "/case.inp");
    EXPECT_EQ(CmdSave(0), WRITE_CANNOT_WRITE);
    EXPECT_EQ(ModifiedFlag, 1);
}

}  // namespace

} // namespace input_writer_test
