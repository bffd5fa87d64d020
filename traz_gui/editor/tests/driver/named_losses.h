// What a change dropped or moved, read from what Save wrote before and
// after it, held to the question the user answered Yes: a table row that
// went or took another time (but for rows on the period's ends, which
// follow them), an output file's times, a release changed, a substance
// gone, another model.  Text only: the monkey knows no more than the two
// files and the question.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace named_losses {

// The sections of an input file by their headings (";  Wind_parameters"):
// heading, then the lines up to the next heading.
std::map<std::string, std::string> Sections(const std::string &text);

// A line for each value that differs between the two input file texts and
// that the question does not name; empty when it names them all.  Rows and
// times are compared only where both files count them from the same
// reference time.
std::vector<std::string> Unnamed(const std::string &question, const std::string &before, const std::string &after);

}  // namespace named_losses
