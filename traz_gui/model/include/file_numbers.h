/* Numbers as the model input file holds them: the one reading of a number
   that decides whether a text is one (the reader of the file, the writer's
   check that what it writes reads back, the editor's fields and table
   cells), and the one rule for every value the writer puts into the file
   and every table cell that shows one.

   A number of the file is written as printf writes it: an integer is
   decimal digits with a sign; a real is decimal digits with a sign, a
   point and an exponent ("12", "-0.5", ".5", "5.", "1.5e-04"), never
   hexadecimal, "inf" or "nan".  It runs to a blank or the end of its
   text: "12kg" is no number.  An integer fits an int32; a real is one that
   a float holds: its value rounds to a finite float (3.4028235e+38, the
   largest float written with nine digits, is one; 3.5e38 is not).  A
   number has at most FILE_LINE_LIMIT characters.

   A value is written in its field's layout when that text reads back to
   the value held; otherwise with the fewest digits that do, in the same
   column width where it fits.  A file whose values fit their layouts is
   thus written as the layouts alone would write it, and no value comes
   back as another. */
#ifndef TRAZ_FILE_NUMBERS_H
#define TRAZ_FILE_NUMBERS_H

#include <cstddef>
#include <cstdint>
#include <string>

/* The most characters of a line that the model reads (its text without the
   blanks around it and its comment): a number has no more, and the writer
   makes no longer line of numbers. */
enum { FILE_LINE_LIMIT = 100 };

/* The number that begins text after the blanks before it: *value, and in
   *used the characters taken (the blanks before it too).  False, with
   nothing stored, when no number of the file stands there. */
bool ScanFileInt(const char *text, int32_t *value, size_t *used);
/* A real as written (a double: a value computed from it keeps the digits
   the file gives); the float the record holds is static_cast<float> of
   it. */
bool ScanFileReal(const char *text, double *value, size_t *used);

/* The whole text, blanks around it aside, one number of the file: what a
   field or a cell takes. */
bool ReadFileInt(const std::string &text, int32_t *value);
bool ReadFileReal(const std::string &text, float *value);
/* The real as written, for a value computed from it. */
bool ReadFileDouble(const std::string &text, double *value);

/* True when text reads back to value as a number of the file, its sign
   too (a -0 written "0.000" does not). */
bool ReadsBackAs(const char *text, float value);

/* A field's layout: a printf conversion of one real ('f', 'e' or 'g') in a
   width, with its precision (-1: the conversion's own, 6). */
struct NumberLayout {
    int width;
    int precision;
    char conversion;
};

/* The value in its layout when that text reads back to it; else the fewest
   digits that do, right-aligned in the layout's width.  An 'f' layout takes
   the decimals it lacks (0.0015 in "%12.3f" is "      0.0015"), or for a
   value it writes as 0 an exponent with its decimals or more (0.0004 is
   "   4.000e-04"); a 'g' or 'e' layout takes more significant digits
   (1025.125 in "%12g" is "    1025.125").  A value that is no number is
   written in its layout. */
std::string WrittenNumber(const NumberLayout &layout, float value);

/* The value with the fewest significant digits that read back to it, in
   no width ("3.4028235e+38"): for a line that the layouts of its values
   would make longer than the model reads. */
std::string ShortestNumber(float value);

/* A value of a time, release or parameter table: "%12.3e" above 1000 in
   size and for small values (below 0.001, but for 0 and values below the
   smallest normal float), else "%12.3f", as WrittenNumber writes it. */
std::string WrittenTableNumber(float value);

#endif
