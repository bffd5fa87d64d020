// Rules for the names a file dialog takes, apart from the dialog's window:
// the name a typed text stands for in every dialog (the blanks and dots
// the system would drop or misread removed), the characters no file name
// holds, and the length the dialog makes of a name with its folder against
// the longest path.
#ifndef TRAZ_EDITOR_FILE_NAME_RULES_H
#define TRAZ_EDITOR_FILE_NAME_RULES_H

#include <cstddef>
#include <string>

// The longest path the file dialogs join a folder and a name in,
// terminator included.
constexpr size_t kDialogPathRoom = 260;

// The name a text typed into a file dialog stands for, the same in the
// open and the save dialogs, as files are named: without the blanks before
// it (before the whole text, and before the name itself when typed with its
// folder) and the dots and blanks after it (inside the double quotes of a
// quoted name).  A name of dots alone ("..", a folder up) and one of blanks
// alone stay as typed.
std::wstring NameAsTaken(const std::wstring &typed);

// The text of the box that refuses a typed name for a character no file
// name holds (a control character, named by its code; " < > |; a colon but
// the one after a drive, as in C:\name, which the platform's dialog took
// for another name or ended the program with); "" for a name without one.
// A name in double quotes, as the dialog takes one, holds them around it
// alone; wildcards stay the dialog's (they filter its list).
std::string RefusedCharacterText(const std::wstring &typed);

// True for a name typed with a drive or a leading separator (inside the
// double quotes of a quoted name): it does not go into the dialog's
// folder.
bool NameStandsAlone(const std::wstring &typed);

// The characters the dialog makes of its folder and a name: the folder, a
// separator, the name, the default extension it may add (extensionLength
// characters with its dot; counted for every name, as the dialog looks at
// the name's extension only after the join) and the terminator (a name
// with a drive or a leading separator stands alone).
size_t JoinedLength(const std::wstring &folder, const std::wstring &name, size_t extensionLength);

// The most characters a name with its folder may have in a dialog whose
// default extension has extensionLength characters: what JoinedLength
// accepts, and the number the box that refuses a longer name gives.
size_t LongestNameWithFolder(size_t extensionLength);

// The text of the box that refuses a name too long for the dialog.
std::string TooLongNameText(size_t extensionLength);

#endif
