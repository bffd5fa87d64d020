/* Numbers as the model input file holds them (written_numbers.h). */
#include "written_numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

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

bool ReadsBackAs(const char *text, float value)
{
    return static_cast<float>(std::strtod(text, nullptr)) == value;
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

std::string WrittenTableNumber(float value)
{
    const double size = std::fabs(static_cast<double>(value));
    const bool exponent = size > 1000.0 || (size > static_cast<double>(FLT_MIN) && size < 0.001);
    return WrittenNumber(NumberLayout{12, 3, exponent ? 'e' : 'f'}, value);
}
