// Every number of the scenario as the input file holds it: every real and
// every table value of the record (the field tables of scenario_fields.h)
// saved and read back as held, and one number more or less anywhere in a
// valid file refused by the reader or saved as it was read.  The edited
// texts are read without a file each, as the file that holds them is read.
#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "file_numbers.h"
#include "input_reader.h"
#include "input_writer.h"
#include "read_lines.h"
#include "reader_fixture.h"
#include "scenario.h"
#include "scenario_copy.h"
#include "scenario_fields.h"
#include "scenario_fixtures.h"
#include "xyseries.h"

// The file's own names: the area's test files compile together.
namespace saved_numbers_test {

namespace {

using namespace reader_fixture;

using scenario_fields::Field;
using scenario_fields::InFile;

// The numbers put into every real field and every value of every table:
// magnitudes from 1e-7 to 1e9 with many digits, both signs, the values a
// user types that the layouts of the file cut, and the extremes of a
// float: the largest, the smallest normal one, a denormal and -0.
std::vector<float> ValuesToSave()
{
    std::vector<float> values = {0.0f,    0.0004f, 0.00005f, 0.00149f, 0.0015f,  0.1234f,  0.7525f,
                                 7.1234f, 25.555f, 118.821f, 250.125f, 1025.125f, 1234.5f, 12345.0f,
                                 FLT_MAX, -FLT_MAX, FLT_MIN,  -FLT_TRUE_MIN, -0.0f};
    for (int e = -7; e <= 9; ++e) {
        const float scale = static_cast<float>(std::pow(10.0, e));
        values.push_back(e % 2 == 0 ? 1.2345678f * scale : -scale / 3.0f);
    }
    return values;
}

// The tables of fields of one record, where the scenario holds the record
// (the first of a list), and the fields of it that the file holds there.
struct Place {
    const char *what;
    std::vector<Field> (*fields)();
    std::function<char *(ScenarioRecord &)> reach;
    std::vector<std::string> members;
};

// A scenario read from a writer golden, with what it lacks added, and the
// places of its fields that the file holds.
struct Base {
    const char *golden;
    int layers;
    std::function<void(ScenarioRecord &)> complete;
    std::vector<Place> places;
};

char *FirstOf(GE_List *list) { return reinterpret_cast<char *>(scenario_fields::First(list)); }

// One release of each kind and an observation point, the radius given,
// sedimentation and erosion on: every field of a one-layer tracer file.
void AddOneOfEach(ScenarioRecord &s)
{
    using scenario_fixtures::AddLocation;
    for (GE_List *list : {s.instantaneousReleases, s.continuousReleases, s.userDefinedReleases, s.observationPoints})
        AddLocation(list, "Spot", 10.0f, 20.0f);
    for (GE_List *list : {s.instantaneousReleases, s.continuousReleases}) {
        Location *r = scenario_fields::First(list);
        r->masses = scenario_fixtures::RowTable({1.0f});
        std::snprintf(r->releaseTime, sizeof r->releaseTime, "%s", s.timeGroups[TIME_GROUP_SIMULATION][TIME_START]);
    }
    Location *outfall = scenario_fields::First(s.continuousReleases);
    outfall->releaseRates = CreateXYSeries(XYS_LINEAR, 1, 1);
    scenario_fixtures::AddRow(outfall->releaseRates, 120.0, {1.0f});
    scenario_fixtures::AddRow(outfall->releaseRates, 840.0, {2.0f});
    Location *user = scenario_fields::First(s.userDefinedReleases);
    std::snprintf(user->releaseTime, sizeof user->releaseTime, "%s", s.timeGroups[TIME_GROUP_SIMULATION][TIME_START]);
    user->userOption = 1;
    user->userLayer = 1;
    s.processParameters->sedimentationErosion = 1;
}

std::vector<Base> Bases()
{
    using namespace scenario_fields;
    const auto process = [](ScenarioRecord &s) { return reinterpret_cast<char *>(s.processParameters); };
    return {
        {"tracer_one_layer", 1, AddOneOfEach,
         {{"instantaneous release", LocationFields, [](ScenarioRecord &s) { return FirstOf(s.instantaneousReleases); },
           {"x", "y", "depth", "radius", "particleShare", "masses"}},
          {"continuous release", LocationFields, [](ScenarioRecord &s) { return FirstOf(s.continuousReleases); },
           {"x", "y", "depth", "radius", "particleShare", "loadScale", "masses", "releaseRates"}},
          {"user-defined release", LocationFields, [](ScenarioRecord &s) { return FirstOf(s.userDefinedReleases); },
           {"particleShare", "loadScale"}},
          {"observation point", LocationFields, [](ScenarioRecord &s) { return FirstOf(s.observationPoints); },
           {"x", "y"}},
          {"process parameters", ProcessFields, process,
           {"settlingExponent", "chezy", "criticalShearSedimentation", "criticalShearErosion", "decayRates",
            "settling"}},
          {"physical parameters", PhysicalFields,
           [](ScenarioRecord &s) { return reinterpret_cast<char *>(s.processParameters->physical); },
           {"roughness", "dispersionA", "dispersionB", "windDrag", "waterDensity", "wind"}},
          {"numerical parameters", NumericalFields,
           [](ScenarioRecord &s) { return reinterpret_cast<char *>(s.numericalParameters); },
           {"scale", "dispersionCoefficient"}},
          {"zoom grid", ZoomFields,
           [](ScenarioRecord &s) { return reinterpret_cast<char *>(s.outputOptions->zoomGrid); },
           {"xStart", "xEnd", "yStart", "yEnd"}},
          {"output options", OutputFields, [](ScenarioRecord &s) { return reinterpret_cast<char *>(s.outputOptions); },
           {"recovery"}}}},
        {"oil", 2,
         [](ScenarioRecord &s) {
             for (int i = 0; i < GE_ListCount(s.substances); ++i)
                 if (Substance *sub = scenario_fields::SubstanceAt(s, i); sub->oilFraction)
                     sub->oilFraction->dispersionOption = 0;
         },
         {{"oil fraction", OilFields,
           [](ScenarioRecord &s) { return reinterpret_cast<char *>(scenario_fields::SubstanceAt(s, 0)->oilFraction); },
           {"evaporation", "dispersionRate", "stickyProbability", "volatileFraction", "emulsificationC1",
            "maxWaterContentC2", "emulsificationStart", "density", "viscosity"}},
          {"process parameters", ProcessFields, process, {"minimumOilThickness", "coriolisAngle"}}}},
        {"red_tide", 1, nullptr, {{"process parameters", ProcessFields, process, {"redTide"}}}},
        {"temperature_full", 1, nullptr, {{"process parameters", ProcessFields, process, {"temperature", "intakes"}}}},
        {"temperature_two_layer", 1, nullptr, {{"process parameters", ProcessFields, process, {"intakes"}}}},
    };
}

// The field of a table (a copy); one without a member when there is none.
Field FieldNamed(std::vector<Field> (*table)(), const std::string &member)
{
    for (const Field &f : table())
        if (member == f.member)
            return f;
    return Field{nullptr, 0, 0, nullptr, nullptr, InFile::kOther};
}

// The tables a table field holds (one, or an array of them).
std::vector<XYSeries *> TablesAt(char *record, const Field &f)
{
    std::vector<XYSeries *> tables(f.size / sizeof(XYSeries *));
    std::memcpy(tables.data(), record + f.offset, f.size);
    return tables;
}

void Put(char *record, const Field &f, float value)
{
    if (f.inFile == InFile::kReal) {
        for (size_t at = 0; at < f.size; at += sizeof value)
            std::memcpy(record + f.offset + at, &value, sizeof value);
        return;
    }
    for (XYSeries *table : TablesAt(record, f))
        for (int r = 0; table && r < table->values->count; ++r)
            for (int k = 0; k < table->seriesCount; ++k)
                static_cast<float *>(GrowArrayAt(table->values, r))[k] = value;
}

// The field's values, as bytes: the reals, or every table's rows.
std::string Held(char *record, const Field &f)
{
    if (f.inFile == InFile::kReal)
        return std::string(record + f.offset, f.size);
    std::string bytes;
    for (XYSeries *table : TablesAt(record, f))
        for (int r = 0; table && r < table->values->count; ++r)
            bytes.append(static_cast<const char *>(GrowArrayAt(table->values, r)),
                         static_cast<size_t>(table->values->elementSize));
    return bytes;
}

class SavedNumbersTest : public HarbourTest {};

// Every real and every table column of the record that the file holds, as
// the field tables list them: saved and read back, each holds the value it
// held, to the last bit, and no line of the file is longer than the model
// reads.  The places named hold every such field of the
// tables.
TEST_F(SavedNumbersTest, EveryRealOfTheRecordReadsBackAsHeld)
{
    using namespace scenario_fields;
    std::map<void *, std::set<std::string>> held;   // table function -> members placed
    for (const Base &base : Bases())
        for (const Place &place : base.places)
            for (const std::string &member : place.members) {
                const Field f = FieldNamed(place.fields, member);
                ASSERT_NE(f.member, nullptr) << member;
                EXPECT_NE(f.inFile, InFile::kOther) << place.what << ": " << member;
                held[reinterpret_cast<void *>(place.fields)].insert(member);
            }
    for (auto table : {RecordFields, LocationFields, SubstanceFields, OilFields, ProcessFields, PhysicalFields,
                       NumericalFields, InitialFields, ZoomFields, OutputFields})
        for (const Field &f : table())
            if (f.inFile != InFile::kOther) {
                EXPECT_EQ(held[reinterpret_cast<void *>(table)].count(f.member), 1u)
                    << f.member << " is held by the file, but placed in no scenario";
            }

    const std::vector<float> values = ValuesToSave();
    for (const Base &base : Bases()) {
        SCOPED_TRACE(base.golden);
        MakeHarbour(base.layers);
        WriteFile(dir_ + "/base.inp", Golden(std::string("writer/") + base.golden + ".inp"));
        ASSERT_EQ(Read("base.inp"), READ_OK) << testing::PrintToString(Errors());
        if (base.complete)
            base.complete(g_scenario);
        for (float value : values) {
            SCOPED_TRACE(value);
            for (const Place &place : base.places)
                for (const std::string &member : place.members)
                    Put(place.reach(g_scenario), FieldNamed(place.fields, member), value);
            ScenarioRecord before{};
            ASSERT_TRUE(CopyScenario(g_scenario, &before));
            const std::string text = ScenarioInputText(&g_scenario);
            // No line holds more than the model reads of it.
            EXPECT_EQ(read_lines::LineLongerThan(text, FILE_LINE_LIMIT), "");
            ASSERT_EQ(ReadText(text), READ_OK) << testing::PrintToString(Errors());
            for (const Place &place : base.places)
                for (const std::string &member : place.members) {
                    const Field f = FieldNamed(place.fields, member);
                    EXPECT_EQ(Held(place.reach(g_scenario), f), Held(place.reach(before), f))
                        << place.what << ": " << member << " in\n" << text;
                }
            before.activeGrid = nullptr;
            before.x = before.y = before.segmentDepths = nullptr;
            DisposeScenarioCopy(&before);
            if (HasFailure())
                return;
        }
    }
}

// --- One number more or less, anywhere --------------------------------------

// A number of the file: where it stands, and its value.
struct Number {
    size_t at, length;
    double value;
};

// The numbers a reader sees in a file, in order: the words outside quoted
// texts and comments that are numbers.
std::vector<Number> NumbersOf(const std::string &text)
{
    std::vector<Number> numbers;
    bool quoted = false, comment = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            quoted = comment = false;
            ++i;
        } else if (comment || (!quoted && std::isspace(static_cast<unsigned char>(c)))) {
            ++i;
        } else if (c == '\'') {
            quoted = !quoted;
            ++i;
        } else if (quoted) {
            ++i;
        } else if (c == ';') {
            comment = true;
            ++i;
        } else {
            size_t end = i;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != ';' &&
                   text[end] != '\'')
                ++end;
            const std::string word = text.substr(i, end - i);
            char *stop = nullptr;
            const double value = std::strtod(word.c_str(), &stop);
            if (!word.empty() && *stop == '\0')
                numbers.push_back({i, end - i, value});
            i = end;
        }
    }
    return numbers;
}

// The values of the numbers, as the record holds them (floats).
std::vector<float> ValuesOf(const std::string &text)
{
    std::vector<float> values;
    for (const Number &n : NumbersOf(text))
        values.push_back(static_cast<float>(n.value));
    return values;
}

class OneNumberTest : public HarbourTest, public testing::WithParamInterface<WriterGolden> {};

// One number dropped from a valid file, or one more put after any of its
// numbers: the reader refuses the file, or a save of what it read writes
// the numbers of the file it read, in their order.  No number is lost or
// taken as another without a word.
TEST_P(OneNumberTest, IsRefusedOrSavedWithTheSameNumbers)
{
    const WriterGolden &w = GetParam();
    MakeHarbour(w.layers);
    const std::string golden = Golden(std::string("writer/") + w.name + ".inp");
    const std::vector<Number> numbers = NumbersOf(golden);
    ASSERT_GT(numbers.size(), 50u);
    int refused = 0;
    for (const Number &n : numbers)
        for (const std::string &edited : {golden.substr(0, n.at) + golden.substr(n.at + n.length),
                                          golden.substr(0, n.at + n.length) + " 7" + golden.substr(n.at + n.length)}) {
            if (ReadTextInMemory(edited) != READ_OK) {
                ++refused;
                continue;
            }
            const std::string saved = ScenarioInputText(&g_scenario);
            EXPECT_EQ(ValuesOf(saved), ValuesOf(edited)) << "read and saved:\n" << edited << "\nas\n" << saved;
            if (HasFailure())
                return;
        }
    EXPECT_GT(refused, 0);
}

// The texts above are read without a file of their own: a text read so
// is read as the file that holds it, refused or taken with the same
// values, numbers saved and words told.
TEST_P(OneNumberTest, ATextReadWithoutItsFileIsReadAsTheFile)
{
    const WriterGolden &w = GetParam();
    MakeHarbour(w.layers);
    const std::string golden = Golden(std::string("writer/") + w.name + ".inp");
    const std::vector<Number> numbers = NumbersOf(golden);
    ASSERT_GT(numbers.size(), 50u);
    std::vector<std::string> texts = {golden, "; a comment first\r\n" + golden + "; and last, no line end"};
    for (const Number &n : {numbers.front(), numbers[numbers.size() / 2], numbers.back()}) {
        texts.push_back(golden.substr(0, n.at) + golden.substr(n.at + n.length));
        texts.push_back(golden.substr(0, n.at + n.length) + " 7" + golden.substr(n.at + n.length));
    }
    for (const std::string &text : texts) {
        int16_t fileObsolete = -1, textObsolete = -1;
        const int32_t fromFile = ReadText(text, &fileObsolete);
        const std::string savedFromFile = ScenarioInputText(&g_scenario);
        const std::vector<std::string> fileErrors = Errors();
        const int32_t fromText = ReadTextInMemory(text, &textObsolete);
        EXPECT_EQ(fromText, fromFile) << text;
        EXPECT_EQ(textObsolete, fileObsolete);
        EXPECT_EQ(ScenarioInputText(&g_scenario), savedFromFile) << text;
        EXPECT_EQ(Errors(), fileErrors) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Goldens, OneNumberTest, testing::ValuesIn(kWriterGoldens),
                         [](const testing::TestParamInfo<WriterGolden> &info) { return info.param.name; });

}  // namespace

}  // namespace saved_numbers_test
