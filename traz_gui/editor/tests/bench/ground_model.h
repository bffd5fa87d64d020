// The example model over a grid of side x side cells written here, for the
// benchmarks of big grids: the example's scenario made to hold one location
// of each kind (big_scenario.h), its *.hyd naming the grid table,
// coordinates and depths "ground.*" of a regular grid over the example's
// ground (about 10 km square), every cell active, its depths a smooth
// channel across it.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "big_scenario.h"
#include "grid_fixture.h"

namespace ground_model {

// The ground of every grid (m), about the example's.
constexpr double kWest = 19000.0, kSouth = 40000.0, kSide = 10000.0;

inline gridfix::Grid GroundGrid(int32_t side)
{
    gridfix::Grid g = gridfix::RegularGrid(side, side);
    for (int32_t j = 0; j < side; ++j)
        for (int32_t i = 0; i < side; ++i) {
            const size_t c = static_cast<size_t>(j) * static_cast<size_t>(side) + static_cast<size_t>(i);
            const double u = static_cast<double>(i) / side, v = static_cast<double>(j) / side;
            g.x[c] = static_cast<float>(kWest + u * kSide);
            g.y[c] = static_cast<float>(kSouth + v * kSide);
            g.depths[c] = static_cast<float>(2.0 + 18.0 * v + 4.0 * std::sin(6.0 * u));
        }
    return g;
}

// The example's *.hyd text with its grid's size and files replaced.
inline std::string HydOver(const std::string &example, int32_t side)
{
    std::istringstream in(example);
    std::string out, line;
    const std::string cells = std::to_string(side);
    while (std::getline(in, line)) {
        const std::string key = line.substr(0, line.find(' '));
        if (key == "grid-cells-first-direction" || key == "grid-cells-second-direction")
            line = key + "  " + cells;
        else if (key == "grid-indices-file")
            line = key + "  'ground.lga'";
        else if (key == "grid-coordinates-file")
            line = key + "  'ground.cco'";
        else if (key == "depths-file")
            line = key + "  'ground.dps'";
        out += line + "\n";
    }
    return out;
}

// The example model in folder, its trazest.hyd over a grid of side x side
// cells; false with a reason in *why.
inline bool Write(const std::filesystem::path &example, const std::filesystem::path &folder, int32_t side,
                  std::string *why)
{
    if (!big_scenario::WriteModel(example.string(), folder.string(), { 1, 1, 1 }, why))
        return false;
    std::ifstream hyd(example / "trazest.hyd", std::ios::binary);
    std::stringstream text;
    text << hyd.rdbuf();
    std::ofstream(folder / "trazest.hyd", std::ios::binary) << HydOver(text.str(), side);
    if (!hyd || gridfix::WriteGridFiles((folder / "ground").string(), recio::Form::kUnformatted, GroundGrid(side)) !=
                    recio::kOk) {
        *why = "cannot write the model of " + std::to_string(side) + " x " + std::to_string(side) + " cells";
        return false;
    }
    return true;
}

}  // namespace ground_model
