// What a change dropped or moved, held to the question (named_losses.h).
#include "named_losses.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace named_losses {

std::map<std::string, std::string> Sections(const std::string &text)
{
    std::map<std::string, std::string> sections;
    std::string heading, line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (line.size() > 20 && line[0] == ';' && line.compare(1, 20, std::string(20, ' ')) == 0) {
            const size_t first = line.find_first_not_of(' ', 1);
            heading = line.substr(first, line.find_last_not_of(" \r") + 1 - first);
            continue;
        }
        sections[heading] += line + "\n";
    }
    return sections;
}

namespace {

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// A line that starts with a duration "dd hh mm ss": its seconds, and the
// words after it with single spaces.
bool Timed(const std::string &line, long *seconds, std::string *rest)
{
    std::istringstream in(line);
    long d = 0, h = 0, m = 0, s = 0;
    if (!(in >> d >> h >> m >> s))
        return false;
    *seconds = ((d * 24 + h) * 60 + m) * 60 + s;
    rest->clear();
    std::string word;
    while (in >> word)
        *rest += " " + word;
    return true;
}

// The duration of the Timers line whose comment is `what`; -1 for none.
long Timer(const std::map<std::string, std::string> &sections, const std::string &what)
{
    const auto timers = sections.find("Timers");
    if (timers == sections.end())
        return -1;
    for (const std::string &line : Lines(timers->second)) {
        long seconds = 0;
        std::string rest;
        if (line.find(";" + what) != std::string::npos && Timed(line, &seconds, &rest))
            return seconds;
    }
    return -1;
}

// A section's line that holds the text.
std::string LineWith(const std::map<std::string, std::string> &sections, const std::string &section,
                     const std::string &text)
{
    const auto s = sections.find(section);
    if (s != sections.end())
        for (const std::string &line : Lines(s->second))
            if (line.find(text) != std::string::npos)
                return line;
    return "";
}

// The quoted names of a section's lines that start with a quote.
std::vector<std::string> Names(const std::string &section)
{
    std::vector<std::string> names;
    for (const std::string &line : Lines(section)) {
        const size_t open = line.find_first_not_of(' ');
        const size_t close = open == std::string::npos ? open : line.find('\'', open + 1);
        if (open != std::string::npos && line[open] == '\'' && close != std::string::npos)
            names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

// The period's ends in both files.
struct Ends {
    long oldStart, oldStop, start, stop;
    // A duration that is the same, or an end that followed its end.
    bool Follows(long a, long b) const { return a == b || (a == oldStart && b == start) || (a == oldStop && b == stop); }
};

// The section's lines in blocks under each quoted name ("" before the
// first).
std::map<std::string, std::vector<std::string>> Blocks(const std::string &section)
{
    std::map<std::string, std::vector<std::string>> blocks;
    std::string name;
    for (const std::string &line : Lines(section)) {
        const std::vector<std::string> quoted = Names(line);
        if (!quoted.empty() && line.find(';') == std::string::npos && blocks.count(quoted.front()) == 0) {
            name = quoted.front();
            continue;
        }
        blocks[name].push_back(line);
    }
    return blocks;
}

// Two blocks the same but for durations on the period's ends that
// followed them.
bool SameBlock(const std::vector<std::string> &a, const std::vector<std::string> &b, const Ends &ends)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        long x = 0, y = 0;
        std::string restA, restB;
        if (a[i] != b[i] &&
            !(Timed(a[i], &x, &restA) && Timed(b[i], &y, &restB) && restA == restB && ends.Follows(x, y)))
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> Unnamed(const std::string &question, const std::string &before, const std::string &after)
{
    std::vector<std::string> unnamed;
    const auto names = [&](const std::string &words) { return question.find(words) != std::string::npos; };
    const auto need = [&](bool changed, const std::string &words, const std::string &what) {
        if (changed && !names(words))
            unnamed.push_back(what);
    };
    const std::map<std::string, std::string> was = Sections(before), is = Sections(after);
    const auto section = [](const std::map<std::string, std::string> &s, const std::string &heading) {
        const auto found = s.find(heading);
        return found == s.end() ? std::string() : found->second;
    };
    need(LineWith(was, "Numerical parameters", "type of model") != LineWith(is, "Numerical parameters", "type of model"),
         " model", "the model");
    const std::vector<std::string> substances = Names(section(was, "Substances"));
    const std::vector<std::string> kept = Names(section(is, "Substances"));
    for (const std::string &name : substances)
        need(std::find(kept.begin(), kept.end(), name) == kept.end(), name, "the substance " + name);
    // Times and rows count from the reference time: another one moves them
    // all, which the question names as the file's.
    const bool sameReference =
        LineWith(was, "Timers", "reference date") == LineWith(is, "Timers", "reference date") &&
        before.substr(0, before.find("'T0:") + 25) == after.substr(0, after.find("'T0:") + 25);
    if (!sameReference)
        return unnamed;
    const Ends ends{Timer(was, "simulation start"), Timer(was, "simulation stop"), Timer(is, "simulation start"),
                    Timer(is, "simulation stop")};
    const auto follows = [&](long a, long b) { return ends.Follows(a, b); };
    for (const auto &file : {std::make_pair("map file", "map file"), std::make_pair("his file", "history file")}) {
        const std::string start = std::string(file.first) + " start", stop = std::string(file.first) + " stop";
        need(!follows(Timer(was, start), Timer(is, start)) || !follows(Timer(was, stop), Timer(is, stop)),
             std::string("the output times of the ") + file.second, std::string("the output times of the ") + file.second);
    }
    // Columns follow the substances: rows and releases are compared only
    // over the same ones.
    if (section(was, "Substances") != section(is, "Substances") ||
        LineWith(was, "Numerical parameters", "type of model") != LineWith(is, "Numerical parameters", "type of model"))
        return unnamed;
    // A row inside the period keeps its time and values, or its table is
    // named.
    static const std::pair<const char *, const char *> kTables[] = {
        {"Wind_parameters", "wind table"}, {"Decay rates", "decay rates"},
        {"Settling velocities", "settling velocities"}, {"Output parameters", "recovery table"}};
    for (const auto &table : kTables) {
        std::multiset<std::pair<long, std::string>> rows;
        for (const std::string &line : Lines(section(is, table.first))) {
            long seconds = 0;
            std::string rest;
            if (Timed(line, &seconds, &rest))
                rows.insert({seconds, rest});
        }
        for (const std::string &line : Lines(section(was, table.first))) {
            long seconds = 0;
            std::string rest;
            if (!Timed(line, &seconds, &rest) || seconds <= ends.oldStart || seconds >= ends.oldStop)
                continue;
            const auto found = rows.find({seconds, rest});
            if (found != rows.end())
                rows.erase(found);
            else
                need(true, table.second, "a row of the " + std::string(table.second) + ":" + line);
        }
    }
    // A release keeps all it holds but its times on the period's ends, or
    // is named.
    for (const char *releases : {"Instantaneous releases", "Continuous releases", "User defined releases"}) {
        const auto a = Blocks(section(was, releases)), b = Blocks(section(is, releases));
        for (const auto &block : a) {
            const auto other = b.find(block.first);
            const bool same = other != b.end() && SameBlock(block.second, other->second, ends);
            // The user-defined releases have no names of their own.
            if (block.first.empty() || std::string(releases) == "User defined releases")
                need(!same, std::string(releases) == "User defined releases" ? "user-defined release" : "release",
                     std::string("the ") + releases);
            else
                need(!same, block.first, "the release " + block.first);
        }
    }
    return unnamed;
}

}  // namespace named_losses
