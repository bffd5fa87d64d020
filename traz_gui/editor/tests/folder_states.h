// The states a user's folder is often in when a scenario is opened, as a
// list the tests walk: the scenario's *.hyd there, missing (the folder
// moved, the file sent by a colleague), or there over grid files that
// cannot be read (grid files are platform dependent).  And the *.hyd files
// a user then picks: the file's own at another place, another one, one
// whose grid cannot be read.  A test puts the *.hyd files of a folder where
// the state has them, opens the scenario and makes the pick.
#ifndef TRAZ_EDITOR_TESTS_FOLDER_STATES_H
#define TRAZ_EDITOR_TESTS_FOLDER_STATES_H

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "work_files.h"

namespace folder_states {

enum class AtOpen { HydThere, HydMissing, GridUnreadable };

struct State {
    AtOpen atOpen;
    const char *name;
};

inline const std::vector<State> &States()
{
    static const std::vector<State> states = {{AtOpen::HydThere, "its *.hyd there"},
                                              {AtOpen::HydMissing, "its *.hyd missing"},
                                              {AtOpen::GridUnreadable, "its grid unreadable"}};
    return states;
}

// Every grid table of a folder made a file that no grid reader takes.
inline void SpoilGridTables(const std::string &folder)
{
    namespace fs = std::filesystem;
    for (const auto &e : fs::directory_iterator(folder))
        if (e.path().extension() == ".lga")
            std::ofstream(e.path(), std::ios::binary) << "not a grid table\n";
}

// The *.hyd files and grids of `from` put into `folder` (the one the
// scenario names) as the state has them: all of them, none, or with grid
// tables that cannot be read.
inline void PutHydFiles(AtOpen state, const std::string &from, const std::string &folder)
{
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    if (state == AtOpen::HydMissing)
        return;
    work_files::CopyFiles(from, folder);
    if (state == AtOpen::GridUnreadable)
        SpoilGridTables(folder);
}

// The *.hyd files a user picks after Open, from a folder of their own
// (`elsewhere`, made from `from`): the scenario's own file at another
// place, or another one; "unreadable_grid.hyd" is `other` over a grid
// table that cannot be read.
struct Pick {
    std::string name;   // the file picked in `elsewhere`
    bool gridRead;      // its grid can be read
};

inline std::vector<Pick> Picks(const std::string &own, const std::vector<std::string> &others)
{
    std::vector<Pick> picks = {{own, true}};
    for (const std::string &other : others)
        if (other != own)
            picks.push_back({other, true});
    picks.push_back({"unreadable_grid.hyd", false});
    return picks;
}

inline void PutPicks(const std::string &from, const std::string &elsewhere, const std::string &other)
{
    namespace fs = std::filesystem;
    fs::remove_all(elsewhere);
    work_files::CopyFiles(from, elsewhere);
    const std::string base = other.substr(0, other.rfind('.'));
    std::string text = work_files::ReadFile(elsewhere + "/" + other);
    const std::string table = "'" + base + ".lga'";
    const size_t at = text.find(table);
    if (at != std::string::npos)
        text.replace(at, table.size(), "'unreadable.lga'");
    std::ofstream(elsewhere + "/unreadable_grid.hyd", std::ios::binary) << text;
    std::ofstream(elsewhere + "/unreadable.lga", std::ios::binary) << "not a grid table\n";
}

}  // namespace folder_states

#endif
