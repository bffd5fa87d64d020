// Rules for the names a file dialog takes (file_name_rules.h): window-free,
// so that they are tested natively as well.
#include "file_name_rules.h"

#include <cstdio>

std::wstring NameAsSaved(const std::wstring &typed)
{
    const bool quoted = typed.size() >= 2 && typed.front() == L'"' && typed.back() == L'"';
    const std::wstring name = quoted ? typed.substr(1, typed.size() - 2) : typed;
    // A last part of dots alone names a folder ("..", "."): the dialog's.
    const size_t separator = name.find_last_of(L"\\/");
    const size_t last = separator == std::wstring::npos ? 0 : separator + 1;
    if (name.find_first_not_of(L". ", last) == std::wstring::npos)
        return typed;
    size_t begin = 0, end = name.size();
    while (begin < end && name[begin] == L' ')
        ++begin;
    while (end > begin && (name[end - 1] == L' ' || name[end - 1] == L'.'))
        --end;
    const std::wstring kept = name.substr(begin, end - begin);
    return quoted ? L'"' + kept + L'"' : kept;
}

size_t JoinedLength(const std::wstring &folder, const std::wstring &name, size_t extensionLength)
{
    const bool absolute = (!name.empty() && (name[0] == L'\\' || name[0] == L'/')) ||
                          (name.size() > 1 && name[1] == L':');
    return (absolute ? 0 : folder.size() + 1) + name.size() + extensionLength + 1;
}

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
