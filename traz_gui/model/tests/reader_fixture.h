// The reader's tests share: a scenario directory of their own for each
// test with the fixtures of data/old copied in, File Open's reset and read
// of a file or a text, a save of the scenario, the writer's goldens and the
// harbour model they name.
#ifndef TRAZ_MODEL_READER_FIXTURE_H
#define TRAZ_MODEL_READER_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../gridfiles/tests/grid_fixture.h"
#include "editor_services.h"
#include "fakes.h"
#include "ge_list.h"
#include "input_reader.h"
#include "input_writer.h"
#include "scenario.h"

namespace reader_fixture {

namespace fs = std::filesystem;

inline const std::string kSourceData = std::string(TRAZ_TEST_SOURCE_DIR) + "/traz_gui/model/tests/data/";

// Copies the files of a directory tree into an existing directory (a
// recursive fs::copy into an existing directory fails with MinGW).
inline void CopyTree(const fs::path &from, const fs::path &to)
{
    for (const auto &entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
}

inline std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string WithoutCr(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

inline void WriteFile(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string Slashed(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Replaces the first occurrence of from (which must be there) by to.
inline std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "not found: " << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Every test works in its own copy of the fixtures; the scenario and the
// editor start as after the program's start: the page's model kind is the
// scenario's.
class ReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        fakes::Reset();
        fakes::SetModelKindSource([] { return static_cast<int>(g_scenario.modelKind); });
        cwd_ = fs::current_path();
        const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = Slashed(fs::absolute(fs::path(TRAZ_TEST_BINARY_DIR) / "input_reader_test" / name).string());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        CopyTree(kSourceData + "old", dir_);
        MainWindow = fakes::CreateTestWindow(RUV_RECT{0, 0, 600, 800});
        SetScenarioDefaults(&g_startup, &g_scenario);
        fakes::SetProjectDirectory(dir_);
        fakes::ClearRecord();
        fakes::ClearCalls();
    }

    void TearDown() override
    {
        EXPECT_EQ(fs::current_path(), cwd_) << "current directory restored";
        FreeGrid();
        fs::current_path(cwd_);
    }

    // The grid arrays a test's reads left, freed before the next test.
    static void FreeGrid()
    {
        GE_Free(g_scenario.activeGrid);
        GE_Free(g_scenario.x);
        GE_Free(g_scenario.y);
        GE_Free(g_scenario.segmentDepths);
        g_scenario.activeGrid = nullptr;
        g_scenario.x = g_scenario.y = g_scenario.segmentDepths = nullptr;
    }

    void UseFile(const std::string &name)
    {
        std::snprintf(g_scenario.scenarioFile.dir.path, sizeof g_scenario.scenarioFile.dir.path, "%s", dir_.c_str());
        std::snprintf(g_scenario.scenarioFile.name, sizeof g_scenario.scenarioFile.name, "%s", name.c_str());
    }

    // The scenario reset as File Open resets it, named name in the test's
    // directory.
    void ResetFor(const std::string &name)
    {
        FreeGrid();
        ResetScenario(&g_scenario);
        fakes::ClearRecord();
        fakes::ClearCalls();
        UseFile(name);
    }

    // Reset and read name from the test's directory.
    int32_t Read(const std::string &name, int16_t *obsolete = nullptr)
    {
        ResetFor(name);
        int16_t flag = -1;
        const int32_t result = ReadInputFile(&flag);
        if (obsolete)
            *obsolete = flag;
        return result;
    }

    int32_t ReadText(const std::string &text, int16_t *obsolete = nullptr)
    {
        WriteFile(dir_ + "/case.inp", text);
        return Read("case.inp", obsolete);
    }

    // Reset and read text as the text of the input file case.inp, with no
    // file written or opened for it, for the tests that read thousands of
    // texts (under Wine each file opened, with its checks, costs much);
    // ReadText takes the way through the file.
    int32_t ReadTextInMemory(const std::string &text, int16_t *obsolete = nullptr)
    {
        ResetFor("case.inp");
        int16_t flag = -1;
        const int32_t result = ReadInputTextForTests(text, &flag);
        if (obsolete)
            *obsolete = flag;
        return result;
    }

    // Writes the scenario as name (.mdp) and returns the input file written.
    std::string Write(const std::string &name)
    {
        UseFile(name + ".mdp");
        StartupRecord startup = g_startup;
        startup.mode = STARTUP_STAND_ALONE;
        EXPECT_EQ(WriteInputFile(&g_scenario, &startup), WRITE_OK);
        return WithoutCr(ReadFile(dir_ + "/" + name + ".inp"));
    }

    std::string Golden(const std::string &relative) { return WithoutCr(ReadFile(kSourceData + relative)); }

    std::vector<std::string> Errors() { return fakes::Texts("error"); }

    fs::path cwd_;
    std::string dir_;
};

// --- The writer's golden files and the model they name -------------------------

struct WriterGolden {
    const char *name;
    int layers;
};

inline const WriterGolden kWriterGoldens[] = {
    {"tracer_one_layer", 1}, {"tracer_three_layers", 3}, {"oil", 2}, {"temperature_full", 1},
    {"temperature_two_layer", 1}, {"red_tide", 1}, {"sedimentation", 1},
};

class HarbourTest : public ReaderTest {
protected:
    // The harbour model the goldens name: hyd/harbour.hyd over a grid of
    // the golden's layers, reference time 2019-03-15.
    void MakeHarbour(int layers)
    {
        fs::create_directories(dir_ + "/hyd");
        WriteFile(dir_ + "/hyd/harbour.hyd",
                  "reference-time          '20190315000000'\n"
                  "conversion-start-time   '20190315020000'\n"
                  "conversion-stop-time    '20190315140000'\n"
                  "conversion-timestep     '00000000001000'\n"
                  "grid-indices-file       'harbour.lga'\n"
                  "grid-coordinates-file   'harbour.cco'\n"
                  "total-grid-file         'com-harbour.lga'\n"
                  "volumes-file            'harbour.vol'\n"
                  "flows-file              'harbour.flo'\n");
        gridfix::Grid g = gridfix::SampleGrid();
        g.layers = layers;
        ASSERT_EQ(gridfix::WriteGridFiles(dir_ + "/hyd/harbour", recio::Form::kUnformatted, g), recio::kOk);
    }
};

}  // namespace reader_fixture

#endif
