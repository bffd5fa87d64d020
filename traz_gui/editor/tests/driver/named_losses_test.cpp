// The monkey's reading of what a change dropped or moved: the example's
// input file before, an edit of it after, and the question answered Yes.
#include "named_losses.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Checks named_losses::Unnamed against the example's input file read raw as `before` and edited
// copies of it as `after`. Each case applies its edits in order, passes its question and expects
// either no unnamed line or a first line that starts with the given words. The cases show a loss
// being reported, the same loss named by the question, values that follow a period end moving with
// it, and a new reference time that skips the row checks.
std::string Example()
{
    std::ifstream in(std::string(TRAZ_TEST_SOURCE_DIR) + "/examples/estuary/trazest.inp", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with `from` replaced by `to` (which must be there).
std::string Edited(std::string text, const std::string &from, const std::string &to)
{
    // A missing `from` fails the test and names the missing text, but the text comes back
    // unchanged so the remaining edits and cases still run; only the first occurrence is replaced.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Ends every line with a newline, so a failure message lists each unnamed line; an empty list
// joins to "" and matches the no-loss expectation directly.
std::string Joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

struct Case {
    const char *what;
    std::vector<std::pair<std::string, std::string>> edits;
    const char *question;  // the lines the box showed
    const char *unnamed;   // the first word of what the check finds unnamed ("" for none)
};

TEST(NamedLosses, EveryDroppedOrMovedValueNeedsItsName)
{
    // Moving the stop from 23 h (82800 s) to 20 h (72000 s) makes Ends::Follows(82800, 72000)
    // true, so the output stops and the release rate row moved with it count as following the end;
    // table rows at exactly 82800 lie outside the strict old period and are not compared.
    const std::string kStop23 = "          0 23  0  0      ;simulation stop time";
    const std::string kStop20 = "          0 20  0  0      ;simulation stop time";
    const std::string kMapStop23 = "          0 23  0  0      ;map file stop time";
    const std::string kMapStop20 = "          0 20  0  0      ;map file stop time";
    const std::string kHisStop23 = "          0 23  0  0      ;his file stop time";
    const std::string kHisStop20 = "          0 20  0  0      ;his file stop time";
    // The trailing "\r\n" is there so removing the row drops the whole line; the edits expect the
    // fixture's own line ends. At 12 h (43200 s) the row lies inside the period, so it is
    // compared.
    const std::string kWindRow = "   0 12  0  0           8.000      270.000 \r\n";
    const Case cases[] = {
        {"nothing changed", {}, "", ""},
        {"a wind row inside the period dropped", {{kWindRow, ""}}, "the decay rates", "a row of the wind table"},
        {"the same, named", {{kWindRow, ""}}, "2 rows of the wind table", ""},
        {"a wind row given another value", {{kWindRow, "   0 12  0  0           9.000      270.000 \r\n"}}, "",
         "a row of the wind table"},
        {"the stop earlier: the rows and output stops on it follow",
         {{kStop23, kStop20}, {kMapStop23, kMapStop20}, {kHisStop23, kHisStop20},
          {"   0 23  0  0           6.000      300.000 ", "   0 20  0  0           6.000      300.000 "},
          {"   0 23  0  0         2.000", "   0 20  0  0         2.000"},
          {"   0 23  0  0           0.200        0.000 ", "   0 20  0  0           0.200        0.000 "}},
         "",
         ""},
        {"a map file stop cut off its end", {{kMapStop23, kMapStop20}}, "the wind table",
         "the output times of the map file"},
        {"the same, named", {{kMapStop23, kMapStop20}}, "the output times of the map file", ""},
        {"a release time moved", {{"      0  3  0  0                               ; release time",
                                   "      0  4  0  0                               ; release time"}},
         "the output times of the map file", "the release Spill"},
        {"the same, named", {{"      0  3  0  0                               ; release time",
                              "      0  4  0  0                               ; release time"}},
         "the release time of the instantaneous release Spill", ""},
        {"a continuous release's rate row", {{"   0 23  0  0         2.000", "   0 22  0  0         2.000"}}, "",
         "the release Outfall"},
        {"a substance gone", {{" 'salt'\r\n", ""}, {"       2   ; no_of_substances", "       1   ; no_of_substances"}},
         "the substance dye", "the substance salt"},
        {"another model", {{"      1      0      0      0  ; type of model", "      4      0      0      0  ; type of model"}},
         "", "the model"},
        {"another reference time: the rows are not compared",
         {{" 2026  6  1  0  0  0      ;reference date", " 2026  6  2  0  0  0      ;reference date"}, {kWindRow, ""}},
         "",
         ""},
    };
    // The example is read once, and each case edits its own copy, so one case's edits never reach
    // another.
    const std::string before = Example();
    for (const Case &c : cases) {
        std::string after = before;
        for (const auto &edit : c.edits)
            after = Edited(after, edit.first, edit.second);
        const std::vector<std::string> unnamed = named_losses::Unnamed(c.question, before, after);
        // An empty expectation requires no unnamed lines at all; otherwise only the first line's
        // prefix is checked, through rfind at position 0.
        if (*c.unnamed == '\0')
            EXPECT_EQ(Joined(unnamed), "") << c.what;
        else
            EXPECT_TRUE(!unnamed.empty() && unnamed.front().rfind(c.unnamed, 0) == 0)
                << c.what << ": " << Joined(unnamed);
    }
}

}  // namespace
