// The one reading of a number of the input file: the forms it takes and
// those it refuses, and every layout of the writer reading back at the
// extremes of a float through it.
#include "file_numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

// The file's own names: the area's test files compile together.
namespace file_numbers_test {

namespace {

// The bits of a float: -0 is not 0.
uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A text as a field or a cell takes it: as an integer, as a real, or
// neither; the value expected, worked out by hand.
TEST(FileNumbers, TheFormsOfANumber)
{
    const std::string longest = std::string(96, '0') + "1025";   // 100 characters
    const std::string tooLong = "0" + longest;                   // 101
    const struct {
        std::string text;
        bool whole;
        int32_t integer;
        bool real;
        float value;
    } cases[] = {
        {"12", true, 12, true, 12.0f},
        {"  -7  ", true, -7, true, -7.0f},
        {"+5", true, 5, true, 5.0f},
        {"-0", true, 0, true, -0.0f},
        {"2147483647", true, INT32_MAX, true, 2147483647.0f},
        {"-2147483648", true, INT32_MIN, true, -2147483648.0f},
        {"2147483648", false, 0, true, 2147483648.0f},
        {"0.5", false, 0, true, 0.5f},
        {".5", false, 0, true, 0.5f},
        {"5.", false, 0, true, 5.0f},
        {"-1.5e-04", false, 0, true, -1.5e-4f},
        {"1E3", false, 0, true, 1000.0f},
        // The largest float as written with nine and with eight digits, and
        // a text just below where a float's rounding gives up.
        {"3.40282347e+38", false, 0, true, FLT_MAX},
        {"3.4028235e+38", false, 0, true, FLT_MAX},
        {"-3.4028235e38", false, 0, true, -FLT_MAX},
        {"3.4028235677e38", false, 0, true, FLT_MAX},
        {"3.40282357e38", false, 0, false, 0.0f},
        {"3.5e38", false, 0, false, 0.0f},
        {"1e39", false, 0, false, 0.0f},
        // Denormals, and what is below the smallest of them.
        {"1.4e-45", false, 0, true, FLT_TRUE_MIN},
        {"1.17549435e-38", false, 0, true, FLT_MIN},
        {"1e-46", false, 0, true, 0.0f},
        {longest, true, 1025, true, 1025.0f},
        {tooLong, false, 0, false, 0.0f},
        // No number of the file.
        {"0x10", false, 0, false, 0.0f},
        {"0X1p3", false, 0, false, 0.0f},
        {"inf", false, 0, false, 0.0f},
        {"-infinity", false, 0, false, 0.0f},
        {"nan", false, 0, false, 0.0f},
        {"12kg", false, 0, false, 0.0f},
        {"1,5", false, 0, false, 0.0f},
        {"1.5d0", false, 0, false, 0.0f},
        {"1 2", false, 0, false, 0.0f},
        {"e5", false, 0, false, 0.0f},
        {"-", false, 0, false, 0.0f},
        {".", false, 0, false, 0.0f},
        {"", false, 0, false, 0.0f},
        {"   ", false, 0, false, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        int32_t integer = -99;
        EXPECT_EQ(ReadFileInt(c.text, &integer), c.whole);
        EXPECT_EQ(integer, c.whole ? c.integer : -99);
        float value = -99.0f;
        EXPECT_EQ(ReadFileReal(c.text, &value), c.real);
        EXPECT_EQ(Bits(value), Bits(c.real ? c.value : -99.0f));
    }
}

// A number within a line: after the blanks before it, to a blank.
TEST(FileNumbers, ANumberWithinALine)
{
    size_t used = 0;
    double value = 0.0;
    EXPECT_TRUE(ScanFileReal("   0.25   7", &value, &used));
    EXPECT_EQ(value, 0.25);
    EXPECT_EQ(used, 7u);
    int32_t integer = 0;
    EXPECT_TRUE(ScanFileInt("\t12\n", &integer, &used));
    EXPECT_EQ(integer, 12);
    EXPECT_EQ(used, 3u);
    EXPECT_FALSE(ScanFileInt("12.5", &integer, &used));
    EXPECT_FALSE(ScanFileReal("1.5'", &value, &used));
}

// Every value a layout of the writer meets at the edges of a float is
// written so that it reads back, its sign too, and never longer than the
// model reads of a line.
TEST(FileNumbers, EveryLayoutReadsBackAtTheExtremes)
{
    const NumberLayout layouts[] = {{6, 2, 'f'},  {6, -1, 'g'},  {12, -1, 'g'}, {20, 4, 'f'}, {20, -1, 'g'},
                                    {20, 7, 'f'}, {22, 2, 'f'},  {12, 2, 'f'},  {12, 4, 'f'}, {12, 3, 'f'},
                                    {20, 3, 'f'}, {12, 4, 'e'}};
    const float values[] = {FLT_MAX,  -FLT_MAX, FLT_MIN, -FLT_MIN, FLT_TRUE_MIN, -FLT_TRUE_MIN, 0x1.fffffcp-127f,
                            0.0f,     -0.0f,    1e-7f,   -1e-7f,   1e9f,         -1e9f,         16777217.0f,
                            0.0005f, 999.9995f, 1000.0001f};
    for (const NumberLayout &layout : layouts)
        for (float value : values) {
            const std::string text = WrittenNumber(layout, value);
            SCOPED_TRACE(std::string(1, layout.conversion) + std::to_string(layout.width) + ": " + text);
            EXPECT_TRUE(ReadsBackAs(text.c_str(), value));
            float read = 1.0f;
            ASSERT_TRUE(ReadFileReal(text, &read));
            EXPECT_EQ(Bits(read), Bits(value));
            EXPECT_LE(text.size(), static_cast<size_t>(FILE_LINE_LIMIT));
        }
    for (float value : values) {
        const std::string table = WrittenTableNumber(value), shortest = ShortestNumber(value);
        EXPECT_TRUE(ReadsBackAs(table.c_str(), value)) << table;
        EXPECT_TRUE(ReadsBackAs(shortest.c_str(), value)) << shortest;
        EXPECT_LE(shortest.size(), 15u) << shortest;
    }
    EXPECT_EQ(ShortestNumber(FLT_MAX), "3.4028235e+38");
    EXPECT_FALSE(ReadsBackAs("0.000", -0.0f));
}

}  // namespace

}  // namespace file_numbers_test
