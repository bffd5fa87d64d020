// A release's place in the water column over another number of layers:
// the layer thicknesses a *.hyd description gives, a depth as the layer
// that holds it and a layer as the depth of its middle, and the releases
// moved, as the list of differences names them.
#include "release_layers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scenario_copy.h"
#include "scenario_diff.h"
#include "scenario_fixtures.h"

using scenario_fixtures::AddLocation;
using scenario_fixtures::NewScenario;
using scenario_fixtures::ScenarioPtr;

namespace {

// The releases of scenario moved from the layers `from` to `to`, and the
// lines that name what moved.
std::vector<std::string> Moved(ScenarioRecord *scenario, const std::vector<double> &from,
                               const std::vector<double> &to)
{
    ScenarioRecord before{};
    EXPECT_TRUE(CopyScenario(*scenario, &before));
    before.hydLayers = static_cast<int32_t>(from.size());
    scenario->hydLayers = static_cast<int32_t>(to.size());
    MoveReleasesToLayers(*scenario, from, to);
    std::vector<std::string> lines = ScenarioDifferences(before, *scenario);
    DisposeScenarioCopy(&before);
    // The layer count is the change itself.
    if (!lines.empty() && lines.back() == "the number of layers")
        lines.pop_back();
    return lines;
}

std::vector<double> Parsed(const std::string &text, int layers)
{
    HydDescription d;
    std::memset(&d, 0, sizeof d);
    SetHydStartValues(&d);
    EXPECT_EQ(ParseHydText(text.data(), text.size(), &d), HYD_READ_OK) << text;
    return LayerThicknesses(d, layers);
}

TEST(ReleaseLayers, ThicknessesOfTheLayersADescriptionGives)
{
    const std::string both = "number-hydrodynamic-layers 2\nnumber-water-quality-layers 2\n"
                             "hydrodynamic-layers\n 1.0\n 3.0\nend-hydrodynamic-layers\n"
                             "water-quality-layers\n 0.4\n 0.6\nend-water-quality-layers\n";
    const std::string hydrodynamic = "number-hydrodynamic-layers 2\nhydrodynamic-layers\n 1.0\n 3.0\n"
                                     "end-hydrodynamic-layers\n";
    const struct {
        const char *what;
        std::string text;
        int layers;
        std::vector<double> thicknesses;
    } cases[] = {
        {"the water-quality layers first", both, 2, {0.4, 0.6}},
        {"else the hydrodynamic ones, made relative", hydrodynamic, 2, {0.25, 0.75}},
        {"another count: equal layers", both, 3, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        {"none given: equal layers", "task full-coupling\n", 4, {0.25, 0.25, 0.25, 0.25}},
        {"a thickness of 0: equal layers", "number-hydrodynamic-layers 2\nhydrodynamic-layers\n 1.0\n 0.0\n"
                                           "end-hydrodynamic-layers\n", 2, {0.5, 0.5}},
        {"no layer", both, 0, {}},
    };
    for (const auto &c : cases) {
        const std::vector<double> got = Parsed(c.text, c.layers);
        ASSERT_EQ(got.size(), c.thicknesses.size()) << c.what;
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.thicknesses[k], 1e-6) << c.what;
    }
}

TEST(ReleaseLayers, ADepthIsTheLayerThatHoldsItALayerTheDepthOfItsMiddle)
{
    const std::vector<double> twoFive = {0.4, 0.6};
    const struct {
        double depth;
        int layer;
    } depths[] = {{0.0, 1}, {20.0, 1}, {39.9, 1}, {40.0, 2}, {60.0, 2}, {75.0, 2}, {100.0, 2}, {-5.0, 1}, {120.0, 2}};
    for (const auto &d : depths)
        EXPECT_EQ(LayerAtDepth(twoFive, d.depth), d.layer) << d.depth;
    EXPECT_NEAR(DepthOfLayer(twoFive, 1), 20.0, 1e-9);
    EXPECT_NEAR(DepthOfLayer(twoFive, 2), 70.0, 1e-9);
    EXPECT_NEAR(DepthOfLayer(twoFive, 3), 70.0, 1e-9);   // beyond the grid: the lowest layer
    EXPECT_NEAR(DepthOfLayer({1.0 / 3, 1.0 / 3, 1.0 / 3}, 3), 250.0 / 3, 1e-9);
}

// One layer to two of 40 % and 60 %, two to one, and three equal ones to
// those two: each release in its new form, named when it moves.
TEST(ReleaseLayers, ReleasesMoveIntoTheNewLayers)
{
    const std::vector<double> one = {1.0}, two = {0.4, 0.6}, three = {1.0 / 3, 1.0 / 3, 1.0 / 3};
    ScenarioPtr s = NewScenario();
    Location *spill = AddLocation(s->instantaneousReleases, "Spill", 0, 0);
    Location *early = AddLocation(s->instantaneousReleases, "Early", 0, 0);
    Location *outfall = AddLocation(s->continuousReleases, "Outfall", 0, 0);
    spill->depth = 75.0f;
    early->depth = 20.0f;
    outfall->depth = 60.0f;
    EXPECT_EQ(Moved(s.get(), one, two),
              (std::vector<std::string>{"the layer of the instantaneous release Spill, from 75 % depth to layer 2",
                                        "the layer of the instantaneous release Early, from 20 % depth to layer 1",
                                        "the layer of the continuous release Outfall, from 60 % depth to layer 2"}));
    EXPECT_EQ(spill->layer, 2);
    EXPECT_EQ(spill->layerIndex, 1);
    EXPECT_EQ(spill->depth, 0.0f);
    EXPECT_EQ(early->layer, 1);
    EXPECT_EQ(outfall->layer, 2);

    EXPECT_EQ(Moved(s.get(), two, one),
              (std::vector<std::string>{"the layer of the instantaneous release Spill, from layer 2 to 70 % depth",
                                        "the layer of the instantaneous release Early, from layer 1 to 20 % depth",
                                        "the layer of the continuous release Outfall, from layer 2 to 70 % depth"}));
    EXPECT_EQ(spill->layer, 1);
    EXPECT_NEAR(spill->depth, 70.0f, 1e-4);
    EXPECT_NEAR(early->depth, 20.0f, 1e-4);

    // Three to two: only a layer that changes is named (a depth the file
    // does not hold over several layers is no place); a layer beyond the
    // old grid counts as its lowest.
    spill->layer = 3;
    early->layer = 1;
    outfall->layer = 5;
    EXPECT_EQ(Moved(s.get(), three, two),
              (std::vector<std::string>{"the layer of the instantaneous release Spill, from layer 3 to layer 2",
                                        "the layer of the continuous release Outfall, from layer 5 to layer 2"}));
    EXPECT_EQ(spill->layer, 2);
    EXPECT_EQ(early->layer, 1);
    EXPECT_EQ(outfall->layer, 2);
    // Three to one: the middle of the lowest third, held as the file
    // writes and reads it back (four decimals), not with more digits.
    spill->layer = 3;
    MoveReleasesToLayers(*s, three, one);
    EXPECT_EQ(spill->depth, static_cast<float>(83.3333));
    // The same layer count moves nothing.
    EXPECT_TRUE(Moved(s.get(), two, two).empty());
}

// A user-defined release is given by its layer: one layer holds it in
// layer 1, more the layer that holds the middle of its old one (a layer
// beyond the old grid counts as its lowest).
TEST(ReleaseLayers, UserDefinedReleasesTakeTheirLayerToo)
{
    const std::vector<double> one = {1.0}, two = {0.4, 0.6}, three = {1.0 / 3, 1.0 / 3, 1.0 / 3};
    const struct {
        int layer;
        const std::vector<double> *from, *to;
        int moved;
    } cases[] = {
        {2, &two, &one, 1}, {1, &two, &one, 1}, {1, &one, &three, 2},
        {1, &two, &three, 1}, {2, &two, &three, 3}, {4, &three, &two, 2},
    };
    for (const auto &c : cases) {
        ScenarioPtr s = NewScenario();
        Location *user = AddLocation(s->userDefinedReleases, "Map", 0, 0);
        user->userLayer = c.layer;
        user->layerIndex = c.layer - 1;
        const std::vector<std::string> expected =
            c.moved == c.layer ? std::vector<std::string>{}
                               : std::vector<std::string>{"the layer of the user-defined release Map, from layer " +
                                                          std::to_string(c.layer) + " to layer " +
                                                          std::to_string(c.moved)};
        EXPECT_EQ(Moved(s.get(), *c.from, *c.to), expected) << c.layer << " of " << c.from->size();
        EXPECT_EQ(user->userLayer, c.moved) << c.layer << " of " << c.from->size();
        EXPECT_EQ(user->layerIndex, c.moved - 1) << c.layer << " of " << c.from->size();
    }
}

}  // namespace
