/* Where a release lies in the water column when the hydrodynamics change
   to another number of layers.  Over one layer a release is given by its
   depth under the surface (in % of the water depth), over several by its
   layer (1 the surface layer): a depth becomes the layer that holds it, a
   layer the depth of its middle, by the relative thicknesses of the layers
   of each *.hyd file. */
#ifndef TRAZ_RELEASE_LAYERS_H
#define TRAZ_RELEASE_LAYERS_H

#include <string>
#include <vector>

#include "hyd_reader.h"
#include "scenario.h"

/* The relative thicknesses (summing to 1, from the surface down) of the
   `layers` layers of a description: those of its water-quality layers or
   else of its hydrodynamic layers, when it gives that many, all positive;
   otherwise equal layers.  Empty for fewer than one layer. */
std::vector<double> LayerThicknesses(const HydDescription &description, int layers);

/* A depth under the surface (%) as the layer (from 1) that holds it, and a
   layer as the depth of its middle; out-of-range values are taken at the
   nearer end. */
int LayerAtDepth(const std::vector<double> &thicknesses, double depth);
double DepthOfLayer(const std::vector<double> &thicknesses, int layer);

/* The layers the scenario was set up for, judged against a grid of
   `layers` layers: its grid's when one gave them; else as far as the file
   read tells them (releaseLayers): one, or several, which differ from one
   layer and from fewer layers than a release's; 0 where the file does not
   tell whether they are the grid's (nothing told, or several over a grid
   of several that holds every release's layer). */
int32_t LayersWrittenFor(const ScenarioRecord &scenario, int32_t layers);

/* The instantaneous and continuous releases given their place over the
   layers of the thicknesses `to` that was theirs over those of `from`: a
   layer, or (over one layer) a depth; a user-defined release, given by its
   layer over any layers, the layer that holds the middle of its old one
   (layer 1 over one layer).  Nothing moves when the layer count stays. */
void MoveReleasesToLayers(ScenarioRecord &scenario, const std::vector<double> &from, const std::vector<double> &to);

#endif
