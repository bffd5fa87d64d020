// Fuzz target of the numbers a save writes: a random record (every model
// kind, one to three layers, substances, oil fractions, releases of each
// kind, observation points and tables of rows the input chooses) whose
// every real and table value the file holds is taken from the input: the
// extremes (the largest float, the smallest normal one, denormals, -0,
// 1e-7, 1e9, values at the edges of the table layouts) or any finite
// float.  It is written as Save writes it and read back as Open reads it:
// the record read back holds every number it held, to the last bit, the
// text it writes is the first one's bytes, and no line of the text holds
// more than the 100 characters the model reads of it (its comment and the
// blanks around it aside).
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include "../../../gridfiles/tests/fuzz/fuzz_files.h"
#include "editor_services.h"
#include "fakes.h"
#include "file_numbers.h"
#include "ge_list.h"
#include "input_reader.h"
#include "input_writer.h"
#include "load_hydrodynamics.h"
#include "scenario.h"
#include "xyseries.h"
#include "../read_lines.h"
#include "../scenario_fixtures.h"
#include "bay_model.h"

namespace fs = std::filesystem;

namespace {

std::string g_dir;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// The values a user or a file gives that the layouts of the file meet at
// their edges.
const float kExtremes[] = {FLT_MAX,     -FLT_MAX,       FLT_MIN,        -FLT_MIN,       FLT_TRUE_MIN,
                           -FLT_TRUE_MIN, 0x1.fffffcp-127f, 0.0f,        -0.0f,          1e-7f,
                           -1e-7f,      1e9f,           -1e9f,          0.001f,         0.0009999f,
                           1000.0f,     1000.0001f,     999.9995f,      -1.2345678e-4f, 1.2345678e-4f,
                           16777217.0f, 0.1f,           3.4028235e38f,  123456.789f,    -0.0005f};

float NextValue(FuzzedDataProvider &in)
{
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return kExtremes[in.ConsumeIntegralInRange<size_t>(0, sizeof kExtremes / sizeof kExtremes[0] - 1)];
    case 1: {
        const uint32_t bits = in.ConsumeIntegral<uint32_t>();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? value : FLT_MAX;
    }
    default:
        return static_cast<float>(in.ConsumeIntegralInRange(-1000000, 1000000)) /
               static_cast<float>(std::pow(10.0, in.ConsumeIntegralInRange(0, 7)));
    }
}

// A name of letters, digits and blanks, now and then with a quote.
std::string NextName(FuzzedDataProvider &in, size_t longest)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-.'";
    std::string name(1, 'N');
    const size_t length = in.ConsumeIntegralInRange<size_t>(1, longest);
    int quotes = 0;
    while (name.size() < length) {
        char c = kLetters[in.ConsumeIntegralInRange<size_t>(0, sizeof kLetters - 2)];
        if (c == '\'' && ++quotes > 2)
            c = 'q';
        name += c;
    }
    return name;
}

// The shape of the record: what the input chose.
struct Shape {
    int kind;          // 0 tracer, 1 temperature, 2 two-layer temperature, 3 red tide, 4 oil
    int layers;
    int oilFractions, others;
    int rows;          // rows of the time tables
    int recoveryRows, intakeRows;
    int instantaneous, continuous, userDefined, observation;
    bool sedimentation;
};

Shape NextShape(FuzzedDataProvider &in)
{
    Shape s{};
    s.kind = in.ConsumeIntegralInRange(0, 4);
    s.layers = s.kind == 2 ? 1 : in.ConsumeIntegralInRange(1, 3);
    s.oilFractions = s.kind == 4 ? in.ConsumeIntegralInRange(1, 2) : 0;
    s.others = in.ConsumeIntegralInRange(s.kind == 4 ? 0 : 1, 3);
    s.rows = in.ConsumeIntegralInRange(2, 4);
    s.recoveryRows = in.ConsumeIntegralInRange(0, 3);
    s.intakeRows = s.kind == 1 || s.kind == 2 ? in.ConsumeIntegralInRange(0, 2) : 0;
    s.instantaneous = in.ConsumeIntegralInRange(0, 2);
    s.continuous = in.ConsumeIntegralInRange(0, 2);
    s.userDefined = in.ConsumeIntegralInRange(0, 1);
    s.observation = in.ConsumeIntegralInRange(0, 2);
    s.sedimentation = in.ConsumeBool();
    return s;
}

void SetTime(char *slot, const char *time) { std::snprintf(slot, sizeof(DateTimeString), "%s", time); }

// A table of rows at 2 h and on every 12 h after it (with a time column),
// or of rows without one, each of `series` zeros.
XYSeries *ZeroTable(int series, int rows, bool times)
{
    XYSeries *table = CreateXYSeries(XYS_LINEAR, times ? 1 : 0, series);
    for (int r = 0; r < rows; ++r)
        scenario_fixtures::AddRow(table, times ? 120.0 + 720.0 * r : 0.0, std::vector<float>(series, 0.0f));
    return table;
}

void Replace(XYSeries **slot, XYSeries *table)
{
    DestroyXYSeries(*slot);
    *slot = table;
}

// The record of the shape, over the bay model of its layers: the base
// that the values are put into.
void MakeRecord(FuzzedDataProvider &in, const Shape &shape)
{
    using namespace scenario_fixtures;
    ScenarioRecord &s = g_scenario;
    FreeGridArrays(&s);
    ResetScenario(&s);
    std::snprintf(s.scenarioFile.dir.path, sizeof s.scenarioFile.dir.path, "%s", g_dir.c_str());
    std::snprintf(s.scenarioFile.name, sizeof s.scenarioFile.name, "case.inp");
    const std::string hyd = g_dir + "/hyd/bay" + std::to_string(shape.layers) + ".hyd";
    Check(LoadHydrodynamics("", hyd.c_str()) == 0 && s.hydLayers == shape.layers);
    for (auto &title : s.titles)
        std::snprintf(title, sizeof title, "%s", NextName(in, SCEN_TITLE_CHARS).c_str());
    for (auto *group : {s.timeGroups[TIME_GROUP_SIMULATION], s.timeGroups[TIME_GROUP_MAP],
                        s.timeGroups[TIME_GROUP_HISTORY]}) {
        SetTime(group[TIME_START], "20190315020000");
        SetTime(group[TIME_STOP], "20190315140000");
        SetTime(group[TIME_STEP], "00000000001000");
    }
    SetTime(s.takeOverTime, "00000001000000");
    SetTime(s.outputReferenceDate, "20190315000000");

    s.modelKind = shape.kind == 0 ? MODEL_TRACER : shape.kind <= 2 ? MODEL_TEMPERATURE
                                                   : shape.kind == 3 ? MODEL_RED_TIDE : MODEL_OIL;
    s.temperatureVariant = shape.kind == 2 ? 0 : 1;
    ProcessParameters *p = s.processParameters;
    p->sedimentationErosion = shape.sedimentation ? 1 : 0;
    for (int i = 0; i < shape.oilFractions; ++i) {
        OilFraction *oil = AddOilFraction(&s, NextName(in, 14).c_str());
        oil->dispersionOption = in.ConsumeBool() ? 1 : 0;
    }
    for (int i = 0; i < shape.others; ++i)
        AddSubstance(&s, NextName(in, 14).c_str());
    const int substances = shape.oilFractions + shape.others;
    const int outputColumns = substances + 2 * shape.oilFractions;
    const int settlingColumns = substances + shape.oilFractions;

    Replace(&p->physical->wind, ZeroTable(2, shape.rows, true));
    Replace(&p->decayRates, ZeroTable(outputColumns, shape.rows, true));
    for (XYSeries *&table : p->settling)
        Replace(&table, ZeroTable(settlingColumns, shape.rows, true));
    Replace(&s.outputOptions->recovery, ZeroTable(1, shape.recoveryRows, true));
    Replace(&p->intakes, ZeroTable(shape.kind == 2 ? SCEN_INTAKE_SERIES_TWO_LAYER : SCEN_INTAKE_SERIES,
                                   shape.intakeRows, false));
    s.outputOptions->zoomGrid->cellsX = in.ConsumeIntegralInRange(1, 500);
    s.outputOptions->zoomGrid->cellsY = in.ConsumeIntegralInRange(1, 500);

    const auto release = [&](GE_List *list) {
        Location *r = AddLocation(list, NextName(in, SCEN_LOCATION_NAME_CHARS).c_str(), 0.0f, 0.0f);
        SetTime(r->releaseTime, "20190315020000");
        r->layer = in.ConsumeIntegralInRange(1, shape.layers);
        r->layerIndex = r->layer - 1;
        r->radiusOption = in.ConsumeBool() ? 1 : 0;
        r->radius = r->radiusOption ? 100.0f : 0.0f;
        r->interpolation = in.ConsumeBool() ? 1 : 0;
        r->masses = RowTable(std::vector<float>(substances, 0.0f));
        return r;
    };
    for (int i = 0; i < shape.instantaneous; ++i)
        release(s.instantaneousReleases);
    for (int i = 0; i < shape.continuous; ++i)
        release(s.continuousReleases)->releaseRates = ZeroTable(1, shape.rows, true);
    for (int i = 0; i < shape.userDefined; ++i) {
        Location *r = AddLocation(s.userDefinedReleases, "UD-1", 0.0f, 0.0f);
        SetTime(r->releaseTime, "20190315020000");
        r->userLayer = 1;
        r->layerIndex = 0;
        r->userOption = 1;
        std::snprintf(r->userText, sizeof r->userText, "%s", NextName(in, 40).c_str());
    }
    for (int i = 0; i < shape.observation; ++i)
        AddLocation(s.observationPoints, NextName(in, SCEN_LOCATION_NAME_CHARS).c_str(), 0.0f, 0.0f);
}

Location *At(GE_List *list, int i)
{
    Location *location = nullptr;
    GE_ListGet(list, i, &location);
    return location;
}

// Every real and every table of the record that the file holds, in one
// order: the reals by their places, the tables as they are.
void Numbers(ScenarioRecord &s, std::vector<float *> *reals, std::vector<XYSeries *> *tables)
{
    ProcessParameters *p = s.processParameters;
    PhysicalParameters *phys = p->physical;
    const bool oil = s.modelKind == MODEL_OIL;
    const bool byDepth = !oil && s.hydLayers == 1;
    *reals = {&s.numericalParameters->scale, &s.numericalParameters->dispersionCoefficient,
              &phys->roughness, &phys->dispersionA, &phys->dispersionB, &phys->windDrag, &phys->waterDensity,
              &p->settlingExponent};
    *tables = {phys->wind, p->decayRates, s.outputOptions->recovery};
    for (XYSeries *table : p->settling)
        tables->push_back(table);
    if (p->sedimentationErosion)
        reals->insert(reals->end(), {&p->criticalShearSedimentation, &p->criticalShearErosion, &p->chezy});
    if (s.modelKind == MODEL_TEMPERATURE) {
        for (float &value : p->temperature)
            reals->push_back(&value);
        tables->push_back(p->intakes);
    }
    if (s.modelKind == MODEL_RED_TIDE)
        for (float &value : p->redTide)
            reals->push_back(&value);
    if (oil) {
        for (int i = 0; i < GE_ListCount(p->oilFractions); ++i) {
            OilFraction *f = nullptr;
            GE_ListGet(p->oilFractions, i, &f);
            reals->insert(reals->end(), {&f->evaporation, &f->stickyProbability, &f->volatileFraction,
                                         &f->emulsificationC1, &f->maxWaterContentC2, &f->emulsificationStart,
                                         &f->density, &f->viscosity});
            if (f->dispersionOption == 0)
                reals->push_back(&f->dispersionRate);
        }
        reals->push_back(&p->minimumOilThickness);
        if (s.hydLayers > 1)
            reals->push_back(&p->coriolisAngle);
    }
    ZoomGrid *z = s.outputOptions->zoomGrid;
    reals->insert(reals->end(), {&z->xStart, &z->xEnd, &z->yStart, &z->yEnd});
    for (GE_List *list : {s.instantaneousReleases, s.continuousReleases}) {
        for (int i = 0; i < GE_ListCount(list); ++i) {
            Location *r = At(list, i);
            reals->insert(reals->end(), {&r->x, &r->y, &r->particleShare});
            if (byDepth)
                reals->push_back(&r->depth);
            if (r->radiusOption == 0 || list == s.continuousReleases)
                reals->push_back(&r->radius);
            tables->push_back(r->masses);
            if (list == s.continuousReleases) {
                reals->push_back(&r->loadScale);
                tables->push_back(r->releaseRates);
            }
        }
    }
    for (int i = 0; i < GE_ListCount(s.userDefinedReleases); ++i) {
        Location *r = At(s.userDefinedReleases, i);
        reals->insert(reals->end(), {&r->particleShare, &r->loadScale});
    }
    for (int i = 0; i < GE_ListCount(s.observationPoints); ++i) {
        Location *r = At(s.observationPoints, i);
        reals->insert(reals->end(), {&r->x, &r->y});
    }
}

// The bytes of the numbers: every real, and each table's rows, times and
// values.
std::string Held(ScenarioRecord &s)
{
    std::vector<float *> reals;
    std::vector<XYSeries *> tables;
    Numbers(s, &reals, &tables);
    std::string bytes;
    for (const float *value : reals)
        bytes.append(reinterpret_cast<const char *>(value), sizeof *value);
    for (XYSeries *table : tables) {
        const int rows = table != nullptr ? table->values->count : -1;
        bytes.append(reinterpret_cast<const char *>(&rows), sizeof rows);
        for (int r = 0; r < rows; ++r) {
            bytes.append(static_cast<const char *>(GrowArrayAt(table->times, r)),
                         static_cast<size_t>(table->times->elementSize));
            bytes.append(static_cast<const char *>(GrowArrayAt(table->values, r)),
                         static_cast<size_t>(table->values->elementSize));
        }
    }
    return bytes;
}

// Every number that the file holds taken from the input; the second
// position of a location is its first, as a read makes it.
void PutValues(FuzzedDataProvider &in, ScenarioRecord &s)
{
    std::vector<float *> reals;
    std::vector<XYSeries *> tables;
    Numbers(s, &reals, &tables);
    for (float *value : reals)
        *value = NextValue(in);
    for (XYSeries *table : tables)
        for (int r = 0; table && r < table->values->count; ++r)
            for (int k = 0; k < table->seriesCount; ++k)
                static_cast<float *>(GrowArrayAt(table->values, r))[k] = NextValue(in);
    for (GE_List *list : {s.instantaneousReleases, s.continuousReleases, s.observationPoints})
        for (int i = 0; i < GE_ListCount(list); ++i) {
            Location *r = At(list, i);
            r->x2 = r->x;
            r->y2 = r->y;
        }
    ZoomGrid *z = s.outputOptions->zoomGrid;
    z->xStart2 = z->xStart;
    z->xEnd2 = z->xEnd;
    z->yStart2 = z->yStart;
    z->yEnd2 = z->yEnd;
}

int32_t ReadBack(const std::string &text)
{
    scenario_fixtures::FreeGridArrays(&g_scenario);
    ResetScenario(&g_scenario);
    std::snprintf(g_scenario.scenarioFile.dir.path, sizeof g_scenario.scenarioFile.dir.path, "%s", g_dir.c_str());
    std::snprintf(g_scenario.scenarioFile.name, sizeof g_scenario.scenarioFile.name, "case.inp");
    int16_t obsolete = -1;
    return ReadInputTextForTests(text, &obsolete);
}

void RemoveScratch()
{
    std::error_code ec;
    fs::remove_all(g_dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char name[40];
    std::snprintf(name, sizeof name, "traz_saved_numbers_fuzz_%07ld", static_cast<long>(getpid()));
    g_dir = (fuzzfiles::ScratchBase() / name).string();
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    bay_model::MakeBayModel(g_dir);
    std::atexit(RemoveScratch);
    fakes::Reset();
    fakes::SetModelKindSource([] { return static_cast<int>(g_scenario.modelKind); });
    SetScenarioDefaults(&g_startup, &g_scenario);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // What the run made is freed with it, for the leak check.
    struct EndOfRun {
        ~EndOfRun()
        {
            scenario_fixtures::FreeGridArrays(&g_scenario);
            ResetScenario(&g_scenario);
            fakes::ClearRecord();
        }
    } end_of_run;
    FuzzedDataProvider in(data, size);
    const Shape shape = NextShape(in);
    MakeRecord(in, shape);
    // The record as a read makes it (its names, columns and defaults).
    const std::string base = ScenarioInputText(&g_scenario);
    Check(!base.empty() && ReadBack(base) == READ_OK);
    Check(ScenarioInputText(&g_scenario) == base);

    PutValues(in, g_scenario);
    const std::string held = Held(g_scenario);
    const std::string text = ScenarioInputText(&g_scenario);
    Check(read_lines::LineLongerThan(text, FILE_LINE_LIMIT).empty());
    Check(ReadBack(text) == READ_OK);
    Check(Held(g_scenario) == held);
    Check(ScenarioInputText(&g_scenario) == text);
    return 0;
}
