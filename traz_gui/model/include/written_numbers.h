/* Numbers as the model input file holds them: one rule for every value the
   writer puts into the file and every table cell that shows one.  A value
   is written in its field's layout when that text reads back to the value
   held; otherwise with the fewest digits that do, in the same column width
   where it fits.  A file whose values fit their layouts is thus written as
   the layouts alone would write it, and no value comes back as another. */
#ifndef TRAZ_WRITTEN_NUMBERS_H
#define TRAZ_WRITTEN_NUMBERS_H

#include <string>

/* A field's layout: a printf conversion of one real ('f', 'e' or 'g') in a
   width, with its precision (-1: the conversion's own, 6). */
struct NumberLayout {
    int width;
    int precision;
    char conversion;
};

/* True when text reads back to value as the reader reads a number of the
   file (as a double, then taken to the float the record holds). */
bool ReadsBackAs(const char *text, float value);

/* The value in its layout when that text reads back to it; else the fewest
   digits that do, right-aligned in the layout's width.  An 'f' layout takes
   the decimals it lacks (0.0015 in "%12.3f" is "      0.0015"), or for a
   value it writes as 0 an exponent with its decimals or more (0.0004 is
   "   4.000e-04"); a 'g' or 'e' layout takes more significant digits
   (1025.125 in "%12g" is "    1025.125").  A value that is no number is
   written in its layout. */
std::string WrittenNumber(const NumberLayout &layout, float value);

/* A value of a time, release or parameter table: "%12.3e" above 1000 in
   size and for small values (below 0.001, but for 0 and values below the
   smallest normal float), else "%12.3f", as WrittenNumber writes it. */
std::string WrittenTableNumber(float value);

#endif
