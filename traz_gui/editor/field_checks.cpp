// Field checks of the editor without windows: number, date-time and
// time-step rules with their messages, and the shared small rules and
// formatters of the pages.
#include "field_checks.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datetime.h"
#include "editor_services.h"
#include "file_numbers.h"


// Formats in two passes. The first vsnprintf, given no buffer, only counts the characters. The
// second writes into a string sized n + 1 so the terminator fits, and the string is then cut back
// to n. A count of zero or below, meaning empty output or a formatting error, gives an empty
// string.
std::string CheckTextF(const char *format, ...)
{
    va_list args, again;
    va_start(args, format);
    // The first vsnprintf uses up args, so the second pass needs this copy; reusing args would be
    // undefined behaviour.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&text[0], text.size(), format, again);
        text.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return text;
}

namespace {


// Strips blanks, tabs, newlines and carriage returns from both ends; a null text gives an empty
// string. For example, "  12\r\n" becomes "12".
std::string Trimmed(const char *text)
{
    if (text == nullptr)
        return std::string();
    const char *begin = text;
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r')
        ++begin;
    const char *end = begin + std::strlen(begin);
    // The end > begin test stops at begin, so a text of blanks only trims to empty.
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        --end;
    return std::string(begin, end);
}

// The whole text one integer of the input file (ReadFileInt).
bool ReadInteger(const std::string &text, int *value)
{
    int32_t v = 0;
    if (!ReadFileInt(text, &v))
        return false;
    *value = v;
    return true;
}

// The whole text one real of the input file (ReadFileReal): the float the
// record holds.
bool ReadFloat(const std::string &text, double *value)
{
    // The value goes through a float, so the range checks judge the value the record will hold.
    // For example, "0.1" reaches them as float 0.1, not as double 0.1.
    float v = 0.0f;
    if (!ReadFileReal(text, &v))
        return false;
    *value = v;
    return true;
}

constexpr const char *kEmpty = "Empty value !";

// Steps shared by the number checks: empty, not a number, then the range
// test of the value (a message, "" when it is inside).
template <typename Range>
std::string IntegerCheck(const char *text, Range range)
{
    // The order is empty text, then a failed read, then the range. The range callback gets the
    // trimmed text to quote in its message.
    const std::string t = Trimmed(text);
    if (t.empty())
        return kEmpty;
    int v = 0;
    if (!ReadInteger(t, &v))
        return CheckTextF("Input error:\nInput %s is not a valid integer number", t.c_str());
    return range(t, v);
}

template <typename Range>
std::string FloatCheck(const char *text, Range range)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return kEmpty;
    double v = 0;
    if (!ReadFloat(t, &v))
        return CheckTextF("Input error:\nInput %s is not a valid floating point number", t.c_str());
    return range(t, v);
}

// The six fields of an edit-form text when it has the shape of one:
// 19 characters after trimming and six numbers read.
bool ReadEditFields(const char *text, std::string *trimmed, int f[6])
{
    *trimmed = Trimmed(text);
    // Exactly 19 characters after trimming, and all six conversions must succeed; a shorter or
    // longer text is refused before any number is read.
    if (trimmed->size() != 19)
        return false;
    return std::sscanf(trimmed->c_str(), "%2d%2d%4d%2d%2d%2d", &f[0], &f[1], &f[2], &f[3], &f[4],
                       &f[5]) == 6;
}

} // namespace

std::string IntegerRangeMessage(const char *text, int min, int max)
{
    return IntegerCheck(text, [&](const std::string &, int v) {
        // Both bounds are inclusive. With min 1 and max 10, "10" passes and "11" gives "Value must
        // be between 1 and 10".
        return min <= v && v <= max ? std::string()
                                    : CheckTextF("Input error:\nValue must be between %d and %d", min, max);
    });
}

std::string FloatNonNegativeMessage(const char *text)
{
    return FloatCheck(text, [](const std::string &t, double v) {
        return v >= 0 ? std::string()
                      : CheckTextF("Input error:\nValue %s must be greater than or equal to %g", t.c_str(), 0.0);
    });
}

std::string IntegerPositiveMessage(const char *text)
{
    return IntegerCheck(text, [](const std::string &t, int v) {
        return v > 0 ? std::string() : CheckTextF("Input error:\nValue %s must be greater than %d", t.c_str(), 0);
    });
}

std::string FloatIntervalMessage(const char *text, double lo, double hi)
{
    return FloatCheck(text, [&](const std::string &t, double v) {
        // The value is a float: so are the bounds it is held to.
        const double low = static_cast<float>(lo), high = static_cast<float>(hi);
        // The message still prints the double bounds. Example: hi 0.1 and text "0.1" read as float
        // 0.1000000015. Against the double 0.1 it would be refused; against the float-rounded
        // bound it passes.
        return low <= v && v <= high
                   ? std::string()
                   : CheckTextF("Input error:\nValue %s must be in interval [%6.2f,%6.2f]", t.c_str(), lo, hi);
    });
}

std::string FloatPositiveMessage(const char *text)
{
    return FloatCheck(text, [](const std::string &t, double v) {
        return v > 0 ? std::string() : CheckTextF("Input error:\nValue %s must be greater than %g", t.c_str(), 0.0);
    });
}

std::string FloatMessage(const char *text)
{
    return FloatCheck(text, [](const std::string &, double) { return std::string(); });
}

std::string IntegerMessage(const char *text)
{
    return IntegerCheck(text, [](const std::string &, int) { return std::string(); });
}

std::string IntervalMultipleMessage(const char *text, int32_t stepSeconds)
{
    return IntegerCheck(text, [&](const std::string &, int interval) {
        // Seconds are rounded to the nearest whole minute. For example, 90 s gives 2 min and 29 s
        // gives 0 min. With step 2, "10" passes and "15" is refused.
        const long long step = (static_cast<long long>(stepSeconds) + 30) / 60;
        // A step that rounds to 0 minutes takes only interval 0, and this also avoids a modulo by
        // zero.
        const bool multiple = step == 0 ? interval == 0 : interval % step == 0;
        return multiple ? std::string()
                        : CheckTextF("Input error:\nInterval %d is not a multiple of simulation time step (%lld min.)",
                                 interval, step);
    });
}

int16_t IsValidDateTimeText(const char *text)
{
    std::string t;
    int f[6];
    if (!ReadEditFields(text, &t, f))
        return 0;
    const int day = f[0], month = f[1], year = f[2];
    // The month is checked before it indexes kDays, so kDays[month - 1] stays within its 12
    // entries.
    if (year < 1000 || month < 1 || month > 12)
        return 0;
    static const int kDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // February has 29 days only when IsLeapYear holds for the year read.
    const int length = month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
    // Day 0 is no date: the stored form has no such day.
    if (day < 1 || day > length)
        return 0;
    // Hours must be 0 to 23, minutes and seconds 0 to 59.
    if (f[3] < 0 || f[3] > 23 || f[4] < 0 || f[4] > 59 || f[5] < 0 || f[5] > 59)
        return 0;
    // The text is only valid when it is stored as it reads.
    return DmyToDateTime(t.c_str())[0] != '\0' ? 1 : 0;
}

int16_t IsValidTimeStepText(const char *text)
{
    std::string t;
    int f[6];
    if (!ReadEditFields(text, &t, f))
        return 0;
    // A step uses the six positions of a date-time text. The second and third, the month and year
    // positions, must be zero.
    if (f[2] != 0 || f[1] != 0)
        return 0;
    if (f[0] < 0 || f[3] < 0 || f[4] < 0 || f[5] < 0)
        return 0;
    // A step of all zeros is refused, so a step of zero length never passes.
    if (f[0] == 0 && f[3] == 0 && f[4] == 0 && f[5] == 0)
        return 0;
    // The step must also convert: an empty result of DmyToDuration refuses a text that passed
    // every test above.
    return DmyToDuration(t.c_str())[0] != '\0' ? 1 : 0;
}

std::string DateTimeFieldMessage(const char *text)
{
    if (IsValidDateTimeText(text))
        return std::string();
    // The message quotes the trimmed text, not the raw field text.
    return CheckTextF("Input error:\nJust entered date-time %s is invalid\nPrevious input reset", Trimmed(text).c_str());
}

std::string TimeStepFieldMessage(const char *text)
{
    if (IsValidTimeStepText(text))
        return std::string();
    return CheckTextF("Input error:\nJust entered time step %s is invalid\nPrevious input reset", Trimmed(text).c_str());
}

void PreviousInputs::Save(const void *window, int32_t id, const std::string &text)
{
    // Saving again for the same window and control replaces the earlier text.
    texts_[{ window, id }] = text;
}

const std::string *PreviousInputs::Find(const void *window, int32_t id) const
{
    const auto it = texts_.find({ window, id });
    // nullptr means nothing was saved for this window and control.
    return it == texts_.end() ? nullptr : &it->second;
}

void PreviousInputs::Forget(const void *window)
{
    // erase returns the next iterator, so each entry of the window is removed in a single pass.
    for (auto it = texts_.begin(); it != texts_.end();)
        it = it->first.first == window ? texts_.erase(it) : std::next(it);
}

std::string LimitedText(const std::string &text, size_t max)
{
    return text.size() > max ? text.substr(0, max) : text;
}

TypedText LimitTypedText(const std::string &text, int caret, int max, bool refuseQuotes)
{
    // Quotes are dropped first, and the caret moves left once for each quote before it. The text
    // is then cut to max and the caret clamped. Example: "ab'c", caret 4, max 2 gives "abc" with
    // caret 3, then "ab" with caret 2.
    TypedText out{std::string(), caret};
    for (size_t i = 0; i < text.size(); ++i) {
        if (refuseQuotes && text[i] == '\'') {
            if (static_cast<int>(i) < caret)
                --out.caret;
            continue;
        }
        out.text += text[i];
    }
    if (max >= 0)
        out.text = LimitedText(out.text, static_cast<size_t>(max));
    const int length = static_cast<int>(out.text.size());
    out.caret = out.caret < 0 ? 0 : out.caret > length ? length : out.caret;
    return out;
}

std::string TracksMessage(int16_t flag, int particles)
{
    // The warning is given only when tracking is on and there are more than 1000 particles.
    // Exactly 1000 gives nothing.
    if (!flag || particles <= 1000)
        return std::string();
    return "Number of particles for particle tracking exceeds 1000\n As all particles are written to the "
           "tracking file,\n this may result in a very large file\n Please, reconsider number of particles";
}

bool SettlingFieldsEnabled(double velocity)
{
    // Any velocity whose magnitude exceeds 1e-6 enables the fields, negative values included;
    // smaller values count as zero.
    return std::fabs(velocity) > 1e-6;
}

std::string FloatFieldText(double value)
{
    // The fewest significant digits (at least six) that read back to the
    // same float: a shown value that is stored again stays what it was.
    const float stored = static_cast<float>(value);
    std::string text;
    // Example: 1234567.0f at 6 digits prints "1.23457e+06", which reads back as 1234570, so 7
    // digits give "1234567". If no precision matches, the 9-digit text is kept. An infinite or NaN
    // value stops at 6 digits.
    for (int digits = 6; digits <= 9; ++digits) {
        text = CheckTextF("%.*g", digits, value);
        if (!std::isfinite(value) || ReadsBackAs(text.c_str(), stored))
            break;
    }
    return text;
}

std::string IntFieldText(int value)
{
    return CheckTextF("%d", value);
}

std::string PadTextToWidth(const std::string &text, int clientWidth,
                           const std::function<int(const std::string &)> &measure)
{
    // A text that already fills the width or exceeds it comes back unchanged.
    const int difference = clientWidth - measure(text);
    if (difference <= 0)
        return text;
    std::string blanks;
    // A font whose blank has no width would never fill the difference.
    while (measure(blanks) < difference && blanks.size() <= static_cast<size_t>(difference))
        blanks += ' ';
    // The loop stops at the first blank run as wide as the gap. Dropping one blank keeps the text
    // inside. Example: gap 30 with 4-pixel blanks gives 8 blanks (32 pixels), cut to 7 (28
    // pixels).
    if (!blanks.empty())
        blanks.pop_back();
    return blanks + text;
}

void PrintStatus(long status, const char *text)
{
    // Writes to standard output; a null text prints as empty.
    std::printf("Status: %ld - %s\n", status, text ? text : "");
}

const char *TraceMessage(const char *format, ...)
{
    return format;
}
