/* Numbers as the model input file holds them (file_numbers.h). */
#include "file_numbers.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

/* A number runs to a blank or the end of its text. */
bool EndsANumber(char c) { return c == '\0' || IsBlank(c); }

/* Halfway between the largest float and 2^128: a value below it in size
   rounds to a finite float, one at it or above to an infinite one. */
const double kBeyondFloat = 0x1.ffffffp+127;

/* Nine significant digits tell every float from its neighbours. */
const int kMostDigits = 9;

std::string Formatted(char conversion, int width, int precision, float value)
{
    char format[16];
    if (precision < 0)
        std::snprintf(format, sizeof format, "%%*%c", conversion);
    else
        std::snprintf(format, sizeof format, "%%*.*%c", conversion);
    char text[512];
    if (precision < 0)
        std::snprintf(text, sizeof text, format, width, static_cast<double>(value));
    else
        std::snprintf(text, sizeof text, format, width, precision, static_cast<double>(value));
    return text;
}

}  // namespace

bool ScanFileInt(const char *text, int32_t *value, size_t *used)
{
    const char *p = text;
    while (IsBlank(*p))
        ++p;
    const char *start = p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!IsDigit(*p))
        return false;
    long long v = 0;
    while (IsDigit(*p)) {
        v = v * 10 + (*p++ - '0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN || !EndsANumber(*p) || p - start > FILE_LINE_LIMIT)
        return false;
    *value = static_cast<int32_t>(v);
    *used = static_cast<size_t>(p - text);
    return true;
}

bool ScanFileReal(const char *text, double *value, size_t *used)
{
    const char *p = text;
    while (IsBlank(*p))
        ++p;
    /* Decimal forms only, the same on every platform: strtod would take
       "nan", "inf" and "0x1p3" too. */
    const char *q = p;
    if (*q == '+' || *q == '-')
        ++q;
    if (!IsDigit(*q) && !(*q == '.' && IsDigit(q[1])))
        return false;
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X'))
        return false;
    char *end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p || !std::isfinite(v) || std::fabs(v) >= kBeyondFloat || !EndsANumber(*end) ||
        end - p > FILE_LINE_LIMIT)
        return false;
    *value = v;
    *used = static_cast<size_t>(end - text);
    return true;
}

namespace {

/* The whole text one number that scan reads, blanks around it aside. */
template <typename T, typename Scan>
bool ReadWhole(const std::string &text, T *value, Scan scan)
{
    T v{};
    size_t used = 0;
    if (!scan(text.c_str(), &v, &used))
        return false;
    for (size_t at = used; at < text.size(); ++at)
        if (!IsBlank(text[at]))
            return false;
    *value = v;
    return true;
}

}  // namespace

bool ReadFileInt(const std::string &text, int32_t *value) { return ReadWhole(text, value, ScanFileInt); }

bool ReadFileDouble(const std::string &text, double *value) { return ReadWhole(text, value, ScanFileReal); }

bool ReadFileReal(const std::string &text, float *value)
{
    double v = 0.0;
    if (!ReadFileDouble(text, &v))
        return false;
    *value = static_cast<float>(v);
    return true;
}

bool ReadsBackAs(const char *text, float value)
{
    float read = 0.0f;
    return ReadFileReal(text, &read) && read == value && std::signbit(read) == std::signbit(value);
}

std::string WrittenNumber(const NumberLayout &layout, float value)
{
    const std::string text = Formatted(layout.conversion, layout.width, layout.precision, value);
    if (!std::isfinite(value) || ReadsBackAs(text.c_str(), value))
        return text;
    const int given = layout.precision < 0 ? 6 : layout.precision;
    /* A fixed layout that keeps some of the value's digits takes the
       decimals it lacks; one that writes it as 0 (a small value) gives it an
       exponent, with the layout's decimals or more.  The others write more
       significant digits (%g counts them all, %e those after the point). */
    char conversion = layout.conversion;
    int digits = given + 1, most = kMostDigits - 1;
    if (layout.conversion == 'f' && text.find_first_of("123456789") != std::string::npos) {
        most = given + kMostDigits + 4;
    } else if (layout.conversion == 'f') {
        conversion = 'e';
        digits = given;
    } else if (layout.conversion == 'g') {
        most = kMostDigits;
    }
    std::string exact = text;
    for (; digits <= most; ++digits) {
        exact = Formatted(conversion, layout.width, digits, value);
        if (ReadsBackAs(exact.c_str(), value))
            break;
    }
    return exact;
}

std::string ShortestNumber(float value)
{
    return WrittenNumber(NumberLayout{0, -1, 'g'}, value);
}

std::string WrittenTableNumber(float value)
{
    const double size = std::fabs(static_cast<double>(value));
    const bool exponent = size > 1000.0 || (size > static_cast<double>(FLT_MIN) && size < 0.001);
    return WrittenNumber(NumberLayout{12, 3, exponent ? 'e' : 'f'}, value);
}
