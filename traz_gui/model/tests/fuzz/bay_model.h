// Shared by the model's fuzz targets that read scenarios: the bay model of
// one to three layers (hyd/bay1.hyd to hyd/bay3.hyd with their grid files)
// in a scratch directory.
#ifndef TRAZ_MODEL_FUZZ_BAY_MODEL_H
#define TRAZ_MODEL_FUZZ_BAY_MODEL_H

#include <filesystem>
#include <fstream>
#include <string>

#include "../../../gridfiles/tests/grid_fixture.h"

namespace bay_model {

inline void MakeBayModel(const std::string &dir)
{
    std::filesystem::create_directories(dir + "/hyd");
    for (int layers = 1; layers <= 3; ++layers) {
        const std::string base = "bay" + std::to_string(layers);
        std::ofstream(dir + "/hyd/" + base + ".hyd")
            << "reference-time          '20190315000000'\n"
               "conversion-start-time   '20190315020000'\n"
               "conversion-stop-time    '20190315140000'\n"
               "conversion-timestep     '00000000001000'\n"
               "grid-indices-file       '" << base << ".lga'\n"
               "grid-coordinates-file   '" << base << ".cco'\n";
        gridfix::Grid g = gridfix::SampleGrid();
        g.layers = layers;
        gridfix::WriteGridFiles(dir + "/hyd/" + base, recio::Form::kUnformatted, g);
    }
}

}  // namespace bay_model

#endif
