// File selection: every file dialog of the program, through PostFileDialog,
// and SelectFile and ToForwardSlashes, declared for the scenario model in
// editor_services.h.
#ifndef TRAZ_EDITOR_FILE_SELECTION_H
#define TRAZ_EDITOR_FILE_SELECTION_H

#include <cstdint>

#include "editor_services.h"

// The toolkit's open (open != 0) or save dialog over the specification,
// with the program's checks of what the user types or picks in it; the
// toolkit's answer (0 failed, 1 cancelled, 2 chosen).  A name chosen is
// the one the system takes (its trailing dots and blanks dropped).
int32_t PostFileDialog(RUV_FILE_SPEC *spec, const char *prompt, int open);

#endif
