// What the model reads of the lines of an input file: each line without
// its comment (from the first ";" outside a quoted text) and the blanks
// around it, of which it reads no more than 100 characters.
#ifndef TRAZ_MODEL_READ_LINES_H
#define TRAZ_MODEL_READ_LINES_H

#include <cstddef>
#include <string>

namespace read_lines {

// The characters the model reads of one line (without its line end).
inline size_t ReadLength(const std::string &line)
{
    size_t end = line.size();
    bool quoted = false;
    for (size_t at = 0; at < line.size() && end == line.size(); ++at) {
        if (line[at] == '\'')
            quoted = !quoted;
        else if (line[at] == ';' && !quoted)
            end = at;
    }
    const size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos || begin >= end)
        return 0;
    return line.find_last_not_of(" \t\r", end - 1) - begin + 1;
}

// The first line of text whose read part is longer than limit, "" when
// none is.
inline std::string LineLongerThan(const std::string &text, size_t limit)
{
    for (size_t from = 0; from < text.size();) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(from, end - from);
        if (ReadLength(line) > limit)
            return line;
        from = end + 1;
    }
    return std::string();
}

}  // namespace read_lines

#endif
