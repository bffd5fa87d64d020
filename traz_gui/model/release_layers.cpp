// Where a release lies in the water column over another number of layers
// (release_layers.h).
#include "release_layers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "file_numbers.h"
#include "ge_list.h"

namespace {

// The thicknesses a description gives for one kind of layers: its count
// slot and the slot of its first value.
bool GivenThicknesses(const HydDescription &d, int countSlot, int startSlot, int layers, std::vector<double> *out)
{
    const int count = d.integers[countSlot];
    const int start = d.integers[startSlot];
    if (count != layers || start < 0 || start > HYD_VALUE_SLOTS - layers)
        return false;
    double sum = 0.0;
    for (int k = 0; k < layers; ++k) {
        const double t = d.values[start + k];
        if (!(t > 0.0) || !std::isfinite(t))
            return false;
        sum += t;
    }
    out->clear();
    for (int k = 0; k < layers; ++k)
        out->push_back(d.values[start + k] / sum);
    return true;
}

// A release's place: a depth over one layer, a layer over several.
struct Place {
    bool byDepth;
    double depth;
    int layer;
};

// A layer beyond the old grid counts as its nearer end layer.
Place PlaceOf(const Location &r, const std::vector<double> &from)
{
    if (from.size() <= 1)
        return {true, r.depth, 1};
    return {false, 0.0, r.layer};
}

Place PlaceOver(const Place &old, const std::vector<double> &from, const std::vector<double> &to)
{
    const double depth = old.byDepth ? old.depth : DepthOfLayer(from, old.layer);
    if (to.size() <= 1)
        return {true, old.byDepth ? old.depth : depth, 1};
    return {false, 0.0, LayerAtDepth(to, depth)};
}

// Each instantaneous and continuous release.
template <typename Each>
void ForEachRelease(const ScenarioRecord &s, Each each)
{
    for (GE_List *list : {s.instantaneousReleases, s.continuousReleases}) {
        Location *r = nullptr;
        for (int i = 0; GE_ListGet(list, i, &r); ++i)
            if (r != nullptr)
                each(*r);
    }
}

// A user-defined release is given by its layer over any layers: over one
// layer it lies in layer 1, over several in the layer that holds the
// middle of its old layer.
template <typename Each>
void ForEachUserDefinedRelease(const ScenarioRecord &s, Each each)
{
    Location *r = nullptr;
    for (int i = 0; GE_ListGet(s.userDefinedReleases, i, &r); ++i)
        if (r != nullptr)
            each(*r);
}

int UserLayerOver(int layer, const std::vector<double> &from, const std::vector<double> &to)
{
    if (to.size() <= 1)
        return 1;
    const int within = layer < 1 ? 1 : (layer > static_cast<int>(from.size()) ? static_cast<int>(from.size()) : layer);
    return LayerAtDepth(to, DepthOfLayer(from, within));
}

}  // namespace

std::vector<double> LayerThicknesses(const HydDescription &description, int layers)
{
    std::vector<double> thicknesses;
    if (layers < 1)
        return thicknesses;
    if (GivenThicknesses(description, HYD_WATER_QUALITY_LAYERS, HYD_WATER_QUALITY_THICKNESS_START, layers,
                         &thicknesses) ||
        GivenThicknesses(description, HYD_HYDRODYNAMIC_LAYERS, HYD_HYDRODYNAMIC_THICKNESS_START, layers,
                         &thicknesses))
        return thicknesses;
    return std::vector<double>(static_cast<size_t>(layers), 1.0 / layers);
}

int LayerAtDepth(const std::vector<double> &thicknesses, double depth)
{
    const int layers = static_cast<int>(thicknesses.size());
    double bottom = 0.0;
    for (int k = 0; k < layers; ++k) {
        bottom += thicknesses[static_cast<size_t>(k)] * 100.0;
        if (depth < bottom)
            return k + 1;
    }
    return layers > 0 ? layers : 1;
}

double DepthOfLayer(const std::vector<double> &thicknesses, int layer)
{
    const int layers = static_cast<int>(thicknesses.size());
    if (layers < 1)
        return 0.0;
    if (layer < 1)
        layer = 1;
    if (layer > layers)
        layer = layers;
    double top = 0.0;
    for (int k = 0; k < layer - 1; ++k)
        top += thicknesses[static_cast<size_t>(k)] * 100.0;
    return top + thicknesses[static_cast<size_t>(layer - 1)] * 50.0;
}

int32_t LayersWrittenFor(const ScenarioRecord &scenario, int32_t layers)
{
    if (scenario.hydLayers > 0)
        return scenario.hydLayers;
    const int32_t told = scenario.releaseLayers;
    if (told <= 1 || layers <= 1)
        return told;
    int highest = 1;
    ForEachRelease(scenario, [&](const Location &r) { highest = std::max(highest, static_cast<int>(r.layer)); });
    return highest <= layers ? 0 : told;
}

namespace {

// A depth as the file holds it (four decimals) and a read gives it back,
// so that a save and reopen keeps the record.
float AsWritten(double depth)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(static_cast<float>(depth)));
    float value = 0.0f;
    ReadFileReal(text, &value);
    return value;
}

}  // namespace

void MoveReleasesToLayers(ScenarioRecord &scenario, const std::vector<double> &from, const std::vector<double> &to)
{
    if (from.empty() || to.empty() || from.size() == to.size())
        return;
    ForEachRelease(scenario, [&](Location &r) {
        const Place after = PlaceOver(PlaceOf(r, from), from, to);
        // As a read of the file written over these layers gives it.
        r.layer = after.layer;
        r.layerIndex = after.layer - 1;
        r.depth = after.byDepth ? AsWritten(after.depth) : 0.0f;
    });
    ForEachUserDefinedRelease(scenario, [&](Location &r) {
        // Its index with it, as a read of the file gives both.
        r.userLayer = UserLayerOver(r.userLayer, from, to);
        r.layerIndex = r.userLayer - 1;
    });
}
