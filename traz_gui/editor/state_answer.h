// The program's state as a text for the GUI test driver's questions
// (TRAZ_GUI_TEST_STATE and TRAZ_GUI_TEST_SAVED of gui_test_protocol.h).
#ifndef TRAZ_EDITOR_STATE_ANSWER_H
#define TRAZ_EDITOR_STATE_ANSWER_H

#include <string>

std::string DriverStateText();
// What Save would write now, as the driver's look check compares it
// (TRAZ_GUI_TEST_SAVED of gui_test_protocol.h): a line with the count of
// the user's edits not yet stored and of the controls marked edited (and
// their names), then the input file's text.
std::string DriverSavedText();

#endif
