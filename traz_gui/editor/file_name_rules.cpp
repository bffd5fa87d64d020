// Rules for the names a file dialog takes (file_name_rules.h): window-free,
// so that they are tested natively as well.
#include "file_name_rules.h"

#include <cstdio>

std::wstring NameAsTaken(const std::wstring &typed)
{
    const bool quoted = typed.size() >= 2 && typed.front() == L'"' && typed.back() == L'"';
    const std::wstring name = quoted ? typed.substr(1, typed.size() - 2) : typed;
    // A last part of dots alone names a folder ("..", "."): the dialog's.
    const size_t separator = name.find_last_of(L"\\/");
    const size_t last = separator == std::wstring::npos ? 0 : separator + 1;
    // An empty last part is caught here too, so an empty text, or one ending in a separator, comes
    // back unchanged.
    if (name.find_first_not_of(L". ", last) == std::wstring::npos)
        return typed;
    // The blanks before the whole text, and before the name itself when it
    // is typed with its folder (as a name pasted from elsewhere is).
    size_t begin = 0, end = name.size();
    while (begin < last && name[begin] == L' ')
        ++begin;
    size_t leaf = last;
    while (leaf < end && name[leaf] == L' ')
        ++leaf;
    while (end > leaf && (name[end - 1] == L' ' || name[end - 1] == L'.'))
        --end;
    const std::wstring kept = name.substr(begin, last - begin) + name.substr(leaf, end - leaf);
    return quoted ? L'"' + kept + L'"' : kept;
}

// The first offending character decides the text. A colon passes only at index 1 with a separator
// at index 2, so "C:\a" passes while "c:name", "C:" and "a:b" are refused. The size test runs
// before name[2] is read.
std::string RefusedCharacterText(const std::wstring &typed)
{
    const bool quoted = typed.size() >= 2 && typed.front() == L'"' && typed.back() == L'"';
    const std::wstring name = quoted ? typed.substr(1, typed.size() - 2) : typed;
    for (size_t at = 0; at < name.size(); ++at) {
        const wchar_t c = name[at];
        if (c < 32) {
            const char *called = c == L'\t' ? ", a tab" : c == L'\n' ? ", a line feed" : c == L'\r' ? ", a return" : "";
            char text[160];
            std::snprintf(text, sizeof text,
                          "The name holds a control character (code %u%s), which a file name cannot hold.\n"
                          "Please choose another name.",
                          static_cast<unsigned>(c), called);
            return text;
        }
        if (c == L'"' || c == L'<' || c == L'>' || c == L'|' ||
            (c == L':' && (at != 1 || at + 1 >= name.size() || (name[2] != L'\\' && name[2] != L'/'))))
            return "A file name cannot hold the characters \" < > |, nor a colon but the one after its drive (as in "
                   "C:\\name).\nPlease choose another name.";
    }
    return std::string();
}

bool NameStandsAlone(const std::wstring &typed)
{
    const bool quoted = typed.size() >= 2 && typed.front() == L'"' && typed.back() == L'"';
    const std::wstring name = quoted ? typed.substr(1, typed.size() - 2) : typed;
    // Any second character ':' counts here, so "C:x" stands alone, though RefusedCharacterText
    // refuses it.
    return (!name.empty() && (name[0] == L'\\' || name[0] == L'/')) || (name.size() > 1 && name[1] == L':');
}

// With folder "C:\data", name "a.mdp" and extension length 4: 7 + 1 + 5 + 4 + 1 = 18. A name
// "D:\x" drops the folder and separator: 4 + 4 + 1 = 9.
size_t JoinedLength(const std::wstring &folder, const std::wstring &name, size_t extensionLength)
{
    return (NameStandsAlone(name) ? 0 : folder.size() + 1) + name.size() + extensionLength + 1;
}

// With extension length 4 this gives 255, exactly the folder, separator and name that keep
// JoinedLength at kDialogPathRoom.
size_t LongestNameWithFolder(size_t extensionLength)
{
    return kDialogPathRoom - 1 - extensionLength;
}

std::string TooLongNameText(size_t extensionLength)
{
    char text[160];
    std::snprintf(text, sizeof text,
                  "The name is too long: with its folder a file name has at most %d characters.\n"
                  "Please choose a shorter name.",
                  static_cast<int>(LongestNameWithFolder(extensionLength)));
    return text;
}
