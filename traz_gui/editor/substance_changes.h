// The Substances page's changes that drop values, without windows: another
// model kind, the selected substance deleted, the selected oil fraction's
// "sticky" un-ticked.  Each is made on a copy of the scenario, asked for
// with what it drops and installed whole on Yes (ChangeScenario); the page
// record follows the scenario installed.  The page's handlers call these,
// and so do the tests.
#ifndef TRAZ_EDITOR_SUBSTANCE_CHANGES_H
#define TRAZ_EDITOR_SUBSTANCE_CHANGES_H

#include "scenario_change.h"
#include "substance_set.h"

// The page's scenario becomes one of `kind` (4: tracer) with the kind's
// default substances (ChangeModelKind).  The question lists the model
// change and every difference it makes, every old substance going and
// every new one coming; it is asked when the switch drops anything but the
// old kind's own untouched substances (a substance of the user's, a value
// in a table column, model parameters of the temperature or red tide
// model, intake rows, a release's place or radius).
ChangeResult SwitchModelKind(SubstancePage *page, int kind);

// The selected substance deleted with its columns, oil fraction and
// values; always asked, naming it and every table of it that holds a value
// other than 0.  The last oil fraction stays ("At least one oil fraction
// should remain!").
ChangeResult DeleteSelectedSubstance(SubstancePage *page);

// The selected sticky fraction un-ticked (SetSubstanceSticky): asked when
// it drops a value, naming every difference but the mark, the number of
// fractions and the page marks that the un-tick sets.  The last fraction
// stays ("At least one oil fraction should remain!").
ChangeResult UntickSelectedFraction(SubstancePage *page);

#endif
