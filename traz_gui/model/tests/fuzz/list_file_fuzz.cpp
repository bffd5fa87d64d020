// Fuzz target of the file list's first line, the line File Open reads to
// find the input file a list names: the bytes become the list "case.mdp"
// in a scratch scenario folder that also holds an input file "named.inp",
// a folder "hyd" and the work file an earlier read left.  The name the
// line gives is checked against the line (taken between its first quote
// and the next, with a quote written twice read as one, without the blanks
// after it); File Open's read of the list then finds the same name or
// none, ends in the folder it started in, and writes no file but the work
// file: the list and the input file keep their bytes, and no temporary
// file is left.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "../../../gridfiles/tests/fuzz/fuzz_files.h"
#include "../scenario_fixtures.h"
#include "fakes.h"
#include "input_reader.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

std::string g_dir;
std::string g_cwd;
std::string g_list, g_named;
const char kNamedText[] = "'V3.66.00        '\nnot a scenario\n";

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string ReadFileText(const std::string &path)
{
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return text;
    char buffer[16384];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    close(fd);
    return text;
}

bool InStartDirectory()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) != nullptr && g_cwd == buffer;
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The name as the writer puts it between quotes: each quote twice.
std::string Doubled(const std::string &name)
{
    std::string text;
    for (char c : name) {
        text += c;
        if (c == '\'')
            text += '\'';
    }
    return text;
}

bool TemporaryFileLeft()
{
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(g_dir, ec))
        if (entry.path().filename().string().find(".~sav") != std::string::npos)
            return true;
    return false;
}

void RemoveScratch()
{
    std::error_code ec;
    fs::remove_all(g_dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::error_code ec;
    g_cwd = fs::current_path(ec).string();
    char name[40];
    std::snprintf(name, sizeof name, "traz_list_file_fuzz_%07ld", static_cast<long>(getpid()));
    g_dir = (fuzzfiles::ScratchBase() / name).string();
    fs::remove_all(g_dir, ec);
    fs::create_directories(g_dir + "/hyd");
    g_list = g_dir + "/case.mdp";
    g_named = g_dir + "/named.inp";
    fuzzfiles::Write(g_named, reinterpret_cast<const uint8_t *>(kNamedText), sizeof kNamedText - 1);
    std::atexit(RemoveScratch);
    fakes::Reset();
    SetScenarioDefaults(&g_startup, &g_scenario);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    // The name stays in the scratch folder: a path could name a device or
    // a file of the machine, whose read may never end.
    const std::string_view first = text.substr(0, text.find('\n'));
    if (first.find_first_of("/\\:") != std::string_view::npos)
        return 0;
    fuzzfiles::Write(g_list, data, size);
    struct EndOfRun {
        ~EndOfRun()
        {
            scenario_fixtures::FreeGridArrays(&g_scenario);
            ResetScenario(&g_scenario);
            fakes::Reset();
        }
    } end_of_run;

    char resolved[SCEN_FILE_NAME_LEN];
    std::memset(resolved, 'x', sizeof resolved);
    const int16_t found = ResolveInputName(resolved, sizeof resolved, g_list.c_str());
    Check(found == 0 || found == 1);
    Check(std::memchr(resolved, '\0', sizeof resolved) != nullptr);
    const std::string name = resolved;
    if (found == 0) {
        Check(name.empty());
    } else {
        Check(!name.empty() && !Blank(name.back()));
        const size_t open = first.find('\'');
        Check(open != std::string_view::npos);
        const std::string_view quoted = first.substr(open + 1);
        Check(quoted.substr(0, Doubled(name).size()) == Doubled(name));
    }

    scenario_fixtures::FreeGridArrays(&g_scenario);
    ResetScenario(&g_scenario);
    std::snprintf(g_scenario.scenarioFile.dir.path, sizeof g_scenario.scenarioFile.dir.path, "%s", g_dir.c_str());
    std::snprintf(g_scenario.scenarioFile.name, sizeof g_scenario.scenarioFile.name, "%s", "case.mdp");
    int16_t obsolete = -1;
    const int32_t result = ReadInputFile(&obsolete);
    Check(result == 0 || result == 1 || result == 2 || result == 4);
    Check(found == 1 || result == READ_CANNOT_OPEN);
    Check(InStartDirectory());
    Check(ReadFileText(g_list) == text);
    Check(ReadFileText(g_named) == kNamedText);
    Check(!TemporaryFileLeft());
    return 0;
}
