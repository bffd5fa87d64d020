// Cell lookup on curvilinear grids of 100 x 100 and 1000 x 1000 nodes: the
// mean time of the indexed lookup and of the scan, printed as ratios from
// one run; and the first lookup on a grid of 2000 x 2000 nodes (the index
// built) against a copy of its nodes into fresh memory, with the memory
// the index adds (run by hand, not a test).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "visarea.h"

namespace {

struct Grid {
    std::vector<float> x, y;
    std::vector<int32_t> status;
};

Grid Curved(int32_t mmax, int32_t nmax)
{
    Grid g;
    for (int32_t j = 0; j < nmax; ++j)
        for (int32_t i = 0; i < mmax; ++i) {
            const double r = 1000.0 + j * 1000.0 / nmax, a = i * 1.5 / mmax;
            g.x.push_back(static_cast<float>(r * std::cos(a)));
            g.y.push_back(static_cast<float>(r * std::sin(a)));
        }
    g.status.assign(static_cast<size_t>(mmax + 1) * (nmax + 1), 0);
    for (int32_t j = 1; j < nmax; ++j)
        for (int32_t i = 1; i < mmax; ++i)
            g.status[static_cast<size_t>(j) * (mmax + 1) + i] = 1;
    return g;
}

// The curved grid of mmax x nmax nodes, handed to the map.
Grid Shown(int32_t mmax, int32_t nmax)
{
    Grid g = Curved(mmax, nmax);
    GE_GridInput input{};
    input.mmax = mmax;
    input.nmax = nmax;
    input.x = g.x.data();
    input.y = g.y.data();
    input.cellStatus = g.status.data();
    input.coordinateSystem = 1;
    input.missingValue = -1.0f;
    GE_SetGrid(&input, "");
    return g;
}

// Mean seconds per lookup over points inside the grid's cells.
double Mean(int32_t mmax, int32_t nmax, bool scan, int count)
{
    const Grid g = Shown(mmax, nmax);
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> um(0, mmax - 2), un(0, nmax - 2);
    std::vector<std::pair<float, float>> points;
    for (int k = 0; k < count; ++k) {
        const size_t a = static_cast<size_t>(un(random)) * mmax + um(random);
        points.emplace_back((g.x[a] + g.x[a + mmax + 1]) / 2, (g.y[a] + g.y[a + mmax + 1]) / 2);
    }
    int32_t m, n;
    GE_FindCell(nullptr, 0, 0, mmax - 1, nmax - 1, 1, points[0].first, points[0].second, &m, &n);  // builds the index
    const auto start = std::chrono::steady_clock::now();
    for (const auto &p : points) {
        if (scan)
            GE_ScanCell(0, 0, mmax - 1, nmax - 1, 1, p.first, p.second, &m, &n);
        else
            GE_FindCell(nullptr, 0, 0, mmax - 1, nmax - 1, 1, p.first, p.second, &m, &n);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    GE_FreeAll();
    return took.count() / count;
}

// The process's resident bytes.
double Resident()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0;
}

// Seconds of the first lookup on a grid of side x side nodes (the index
// built) and of a copy of its coordinates into fresh memory, and the
// resident bytes the index adds, the median of five rounds each.
void FirstLookup(int32_t side, double *first, double *copy, double *held)
{
    const Grid g = Shown(side, side);
    std::vector<double> firsts, copies, helds;
    for (int round = 0; round < 5; ++round) {
        GE_InvalidateCellIndex();
        const double before = Resident();
        int32_t m, n;
        auto start = std::chrono::steady_clock::now();
        GE_FindGridCell(g.x[side + 1], g.y[side + 1], &m, &n);
        firsts.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        helds.push_back(Resident() - before);
        start = std::chrono::steady_clock::now();
        {
            std::vector<float> x(g.x), y(g.y);
            std::vector<int32_t> valid(g.x.size(), 1);
            volatile float sink = x[x.size() / 2] + y[y.size() / 3] + static_cast<float>(valid.back());
            (void)sink;
        }
        copies.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    for (std::vector<double> *v : {&firsts, &copies, &helds})
        std::sort(v->begin(), v->end());
    *first = firsts[2];
    *copy = copies[2];
    *held = helds[2];
    GE_FreeAll();
}

}  // namespace

int main()
{
    GE_Init(1);
    double first = 0, copy = 0, held = 0;
    FirstLookup(2000, &first, &copy, &held);
    std::printf("first lookup on 2000 x 2000: %.1f ms (index %.1f bytes a node); copy of its nodes %.1f ms\n",
                first * 1e3, held / (2000.0 * 2000.0), copy * 1e3);
    std::printf("first lookup / copy of the nodes on 2000 x 2000 = %.2f\n", first / copy);
    const double small = Mean(100, 100, false, 200000), large = Mean(1000, 1000, false, 200000);
    const double scanSmall = Mean(100, 100, true, 2000), scanLarge = Mean(1000, 1000, true, 20);
    std::printf("indexed lookup: 100 x 100 %.1f ns, 1000 x 1000 %.1f ns\n", small * 1e9, large * 1e9);
    std::printf("indexed lookup: 1000 x 1000 / 100 x 100 = %.2f\n", large / small);
    std::printf("scan:           1000 x 1000 / 100 x 100 = %.2f\n", scanLarge / scanSmall);
    std::printf("scan / indexed lookup on 1000 x 1000   = %.0f\n", scanLarge / large);
    return 0;
}
