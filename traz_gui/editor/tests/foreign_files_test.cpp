// Scenario files that other writers made (older versions, every model kind,
// odd spacing and comments, tables that end early or start late, wind,
// decay, settling and release-rate tables of one row, times between steps,
// a layer the grid does not have, a table of 1,000 rows): each opens with
// the breaks of the rules it is known to bring, is saved unchanged as the
// golden of its first save (data/foreign_saved, each number checked by
// hand against the file's own: a table of one row holds its values over
// the period), reads back with the same breaks, and a second save gives
// the same bytes; field by field, what was read back is what was read.  A
// file that a save's own checks (the zoom grid, the settling tables)
// refuse is named with the check.  Read with its *.hyd missing, or its
// grid unreadable, it holds the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../model/tests/scenario_fixtures.h"
#include "editor_services.h"
#include "fakes.h"
#include "general_page_rules.h"
#include "input_reader.h"
#include "input_writer.h"
#include "scenario.h"
#include "scenario_check.h"
#include "scenario_copy.h"
#include "scenario_diff.h"
#include "folder_states.h"
#include "work_files.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(TRAZ_TEST_SOURCE_DIR) + "/traz_gui/model/tests/data/";

std::string WithoutCr(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

using work_files::CopyFiles;
using work_files::ReadFile;

// The rules a scenario breaks: each rule with the table or location it
// concerns (the settling table, the release), and the sub-pane.
std::vector<std::string> Breaks(const ScenarioRecord &s)
{
    std::vector<std::string> breaks;
    for (const ScenarioBreak &b : CheckScenario(s))
        breaks.push_back(b.rule + " " + std::to_string(b.item) + " " + std::to_string(b.subPane));
    return breaks;
}

struct ForeignFile {
    const char *name;
    const char *refusedBy;   // the save check that refuses it, nullptr for none
    std::vector<std::string> breaks;  // rule, item, sub-pane
};

// Each table of a file whose tables all end early (or start late): the
// wind (physical pane, 5), the decay rates (0), the six settling tables
// (4) and Outfall's rates.
std::vector<std::string> EveryTable(const std::string &end)
{
    std::vector<std::string> breaks = {"wind." + end + " -1 5", "decay." + end + " -1 0"};
    for (int k = 0; k < SETTLING_TABLE_COUNT; ++k)
        breaks.push_back("settling." + end + " " + std::to_string(k) + " 4");
    breaks.push_back("release.rates." + end + " 0 -1");
    return breaks;
}

const ForeignFile kFiles[] = {
    {"v360_tracer", nullptr, {}},
    {"v362_tracer", nullptr, {}},
    {"v363_oil", nullptr, {}},
    {"v364_oil", nullptr, {}},
    {"v364_tracer_layers", nullptr, {}},
    {"v366_tracer_one_layer", nullptr, {}},
    // Recovery rows over a zoom grid of no area.
    {"v366_tracer_three_layers", "zoom grid", {}},
    {"v366_oil", nullptr, {}},
    {"v366_red_tide", nullptr, {}},
    {"v366_sedimentation", nullptr, {}},
    {"v366_temperature_full_one", nullptr, {}},
    {"v366_temperature_full_two", nullptr, {}},
    {"v366_temperature_two_layer", nullptr, {}},
    // Tables of one row: each holds its values from 02:00 to 14:00 and
    // breaks nothing.
    {"tables_one_row", nullptr, {}},
    {"wind_one_row", nullptr, {}},
    {"decay_one_row", nullptr, {}},
    {"settling_one_row", nullptr, {}},
    {"rates_one_row", nullptr, {}},
    // Tables ending at 12:00 and starting at 03:00 under 02:00..14:00.
    {"tables_end_early", nullptr, EveryTable("last-before-stop")},
    {"tables_start_late", nullptr, EveryTable("first-after-start")},
    // Under a step of 10 minutes: Spill A at 03:00:50, the history file
    // from 02:05 to 14:00, the map file every 25 minutes.
    {"times_between_steps", nullptr,
     {"release.time.multiple 0 -1", "history.start.multiple -1 -1", "history.stop.multiple -1 -1",
      "map.step.multiple -1 -1"}},
    // Outfall in layer 3 of a grid of two.
    {"layer_beyond_grid", nullptr, {"location.layer 0 -1"}},
    // 1,000 wind rows 40 s apart from 02:00: the last at 13:06.
    {"wind_1000_rows", nullptr, {"wind.last-before-stop -1 5"}},
};

class ForeignFileTest : public testing::TestWithParam<ForeignFile> {
protected:
    void SetUp() override
    {
        fakes::Reset();
        fakes::SetModelKindSource([] { return static_cast<int>(g_scenario.modelKind); });
        cwd_ = fs::current_path();
        dir_ = fs::absolute(fs::path(TRAZ_TEST_BINARY_DIR) / "foreign_files_test" / GetParam().name).string();
        std::replace(dir_.begin(), dir_.end(), '\\', '/');
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        CopyFiles(kData + "old/hyd", dir_ + "/hyd");
        CopyFiles(kData + "foreign", dir_);
        MainWindow = fakes::CreateTestWindow(RUV_RECT{0, 0, 600, 800});
        SetScenarioDefaults(&g_startup, &g_scenario);
        fakes::SetProjectDirectory(dir_);
    }

    void TearDown() override
    {
        scenario_fixtures::FreeGridArrays(&g_scenario);
        fs::current_path(cwd_);
    }

    void Use(const std::string &name)
    {
        std::snprintf(g_scenario.scenarioFile.dir.path, sizeof g_scenario.scenarioFile.dir.path, "%s", dir_.c_str());
        std::snprintf(g_scenario.scenarioFile.name, sizeof g_scenario.scenarioFile.name, "%s", name.c_str());
    }

    int32_t Read(const std::string &name)
    {
        scenario_fixtures::FreeGridArrays(&g_scenario);
        ResetScenario(&g_scenario);
        fakes::ClearRecord();
        Use(name);
        int16_t obsolete = -1;
        return ReadInputFile(&obsolete);
    }

    // The save's own checks, as File Save runs them before it writes.
    std::string SaveCheck() const
    {
        if (!ZoomGridMessage(g_scenario.outputOptions).empty())
            return "zoom grid";
        if (!SettlingTablesMessage(g_scenario.processParameters).empty())
            return "settling tables";
        return "";
    }

    // Saves as name.mdp and gives the input file written.
    std::string Save(const std::string &name)
    {
        Use(name + ".mdp");
        StartupRecord startup = g_startup;
        startup.mode = STARTUP_STAND_ALONE;
        EXPECT_EQ(WriteInputFile(&g_scenario, &startup), WRITE_OK) << testing::PrintToString(fakes::Texts("error"))
                                                                    << testing::PrintToString(fakes::Texts("message"));
        return ReadFile(dir_ + "/" + name + ".inp");
    }

    void ExpectReadWithoutItsGrid(const ScenarioRecord &there);

    fs::path cwd_;
    std::string dir_;
};

// Read with its *.hyd missing, or with a grid that cannot be read (the
// states a user's folder is often in), a file is read whole and holds what
// it holds with its *.hyd there (`there`), but for what the *.hyd and its
// grid give (the grid and its layers, the times and file names of the
// hydrodynamics); the breaks it brings of the rules a save enforces are
// its own, judged on its times as they are, whatever gives them.
void ForeignFileTest::ExpectReadWithoutItsGrid(const ScenarioRecord &there)
{
    const ForeignFile &f = GetParam();
    const std::string name = std::string(f.name) + ".inp";
    const auto kept = [](const ScenarioRecord &s) {
        std::vector<std::string> breaks;
        for (const ScenarioBreak &b : CheckScenario(s))
            if (KeepableBreak(b) && b.rule != "location.layer") {
                EXPECT_TRUE(ScenarioBreakKept(s, b)) << b.rule;
                breaks.push_back(b.rule + " " + std::to_string(b.item));
            }
        return breaks;
    };
    const std::vector<std::string> breaks = kept(there);
    static const std::set<std::string> kTheHydsOwn = {"the grid", "the number of layers",
                                                      "the times of the hydrodynamics", "the spare times",
                                                      "the *.hyd file", "the hydrodynamic files"};
    // A layout before V3.64 gives a release both a layer and a depth: read
    // over several layers the depth goes, without the grid's layers both
    // are kept.
    const bool layerAndDepth = std::string(f.name).rfind("v36", 0) == 0 && std::string(f.name) < "v366";
    for (const folder_states::State &state : folder_states::States()) {
        if (state.atOpen == folder_states::AtOpen::HydThere)
            continue;
        SCOPED_TRACE(state.name);
        folder_states::PutHydFiles(state.atOpen, kData + "old/hyd", dir_ + "/hyd");
        ASSERT_EQ(Read(name), READ_OK) << testing::PrintToString(fakes::Texts("error"));
        EXPECT_EQ(g_scenario.hydLayers, 0);
        std::vector<std::string> changed;
        for (const std::string &line : ScenarioDifferences(there, g_scenario))
            if (!kTheHydsOwn.count(line) && !(layerAndDepth && line.rfind("the layer of ", 0) == 0))
                changed.push_back(line);
        EXPECT_EQ(changed, std::vector<std::string>());
        EXPECT_EQ(kept(g_scenario), breaks);
    }
}

TEST_P(ForeignFileTest, SavedUnchangedItReadsBackTheSameAndSavesTheSameBytes)
{
    const ForeignFile &f = GetParam();
    ASSERT_EQ(Read(std::string(f.name) + ".inp"), READ_OK) << testing::PrintToString(fakes::Texts("error"));
    ASSERT_GT(g_scenario.hydLayers, 0);
    EXPECT_EQ(SaveCheck(), f.refusedBy ? f.refusedBy : "");
    const std::vector<std::string> read = Breaks(g_scenario);
    EXPECT_EQ(read, f.breaks);

    ScenarioRecord asRead{}, there{};
    ASSERT_TRUE(CopyScenario(g_scenario, &asRead));
    ASSERT_TRUE(CopyScenario(g_scenario, &there));
    const std::string first = Save("first");
    EXPECT_EQ(WithoutCr(first), WithoutCr(ReadFile(kData + "foreign_saved/" + f.name + ".inp")));
    ASSERT_EQ(Read("first.inp"), READ_OK) << testing::PrintToString(fakes::Texts("error"));
    // Every field as it was read, but for what names the file and its
    // version (an older file is saved as the current one).  The grid is the
    // *.hyd file's, read anew with the file.
    asRead.activeGrid = g_scenario.activeGrid;
    asRead.x = g_scenario.x;
    asRead.y = g_scenario.y;
    asRead.segmentDepths = g_scenario.segmentDepths;
    std::vector<std::string> changed;
    for (const std::string &line : ScenarioDifferences(asRead, g_scenario))
        if (line != "the scenario file" && line != "the input file" && line != "the version")
            changed.push_back(line);
    EXPECT_EQ(changed, std::vector<std::string>());
    DisposeScenarioCopy(&asRead);
    // What the file brought is written back as it was: the scenario read
    // back breaks the same rules.
    EXPECT_EQ(Breaks(g_scenario), read);
    EXPECT_EQ(Save("second"), first);
    // The grid is the scenario's, which the reads below take away.
    there.activeGrid = nullptr;
    there.x = there.y = there.segmentDepths = nullptr;
    ExpectReadWithoutItsGrid(there);
    DisposeScenarioCopy(&there);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ForeignFileTest, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<ForeignFile> &info) { return info.param.name; });

} // namespace
