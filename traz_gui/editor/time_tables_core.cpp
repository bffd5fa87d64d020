// The window-free part of the time tables (time_tables_core.h).
#include "time_tables_core.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datetime.h"
#include "default_tables.h"
#include "ge_list.h"
#include "file_numbers.h"
#include "table_control_core.h"

namespace time_tables {

namespace {

// Formats printf-style into a 256-byte buffer, so vsnprintf cuts a longer result to 255
// characters.
std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char *format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Makes a linear series with the given column count and selects all its series, so the rows
// inserted next fill every column. This file passes modeFlag 1 for tables with time rows and 0
// otherwise.
XYSeries *NewSeries(int modeFlag, int columns)
{
    XYSeries *series = CreateXYSeries(XYS_LINEAR, modeFlag, columns);
    if (series)
        SelectXYSeries(series, XYS_ALL);
    return series;
}

// Inserts one row at index row, holding its time (minutes or a row number) and one value per
// column. values must hold as many floats as the series has columns.
void InsertRow(XYSeries *series, int row, double time, const float *values)
{
    XYSeriesEdit edit = {series, XYS_INSERT_AT_TIME, row, time, values, nullptr};
    EditXYSeriesRows(edit);
}

// Reads row r (all series selected); false when it cannot be read.
bool ReadRow(XYSeries *series, int r, double *time, std::vector<float> &values)
{
    // values must already be sized to the series count, because the row is written through
    // values.data().
    return EvaluateXYSeries(series, XYS_ROW, r, time, values.data(), nullptr) == XYS_OK;
}

}  // namespace

// Intakes show row numbers, masses and concentrations have no first column, and every other slot
// shows time breakpoints.
FirstColumn SlotFirstColumn(int slot)
{
    if (slot == kIntakes)
        return kRowNumbers;
    if (slot == kMasses || slot == kConcentrations)
        return kNoFirstColumn;
    return kTimeRows;
}

// Writes the value as the input file writes numbers and drops that text's leading spaces, so the
// cell shows no left padding.
std::string FormatValue(double value)
{
    const std::string text = WrittenTableNumber(static_cast<float>(value));
    return text.substr(text.find_first_not_of(' '));
}

// Reads the row count with every series selected, then restores the caller's selection so later
// calls see the same series; a null series gives 0.
int SeriesRows(XYSeries *series)
{
    if (!series)
        return 0;
    const int previous = SelectXYSeries(series, XYS_ALL);
    const int rows = GetXYSeriesInfo(series, XYS_INFO_ROWS);
    SelectXYSeries(series, previous);
    return rows;
}

// Counts the series the same way as SeriesRows and also restores the caller's selection; null
// gives 0.
int SeriesCount(XYSeries *series)
{
    if (!series)
        return 0;
    const int previous = SelectXYSeries(series, XYS_ALL);
    const int count = GetXYSeriesInfo(series, XYS_INFO_SERIES);
    SelectXYSeries(series, previous);
    return count;
}

// Copies every row and its time into a new series of count columns, where -1 or the source's own
// count keeps the source width. map[k] names the source column for copy column k, and an index
// outside the source fills 0. For example, map {1, -1} over three columns copies source column 1,
// then zeros. A failed read destroys the partial copy and returns null. The caller's selection is
// restored on every path.
XYSeries *CopySeries(XYSeries *series, int count, const int *map)
{
    if (!series)
        return nullptr;
    const int previous = SelectXYSeries(series, XYS_ALL);
    const int rows = GetXYSeriesInfo(series, XYS_INFO_ROWS);
    const int source = GetXYSeriesInfo(series, XYS_INFO_SERIES);
    XYSeries *copy = nullptr;
    const int columns = (count == -1 || count == source) ? source : count;
    if (rows < 0 || rows > 1000000) {
        std::printf("CopyXYSeries : Invalid number of rows !\n");
    } else if (source < 1 || source > kMaxSeries || columns < 1 || columns > kMaxSeries) {
        std::printf("CopyXYSeries : Invalid number of series !\n");
    } else if ((copy = NewSeries(0, columns)) != nullptr) {
        std::vector<float> in(static_cast<size_t>(source)), out(static_cast<size_t>(columns));
        for (int r = 0; r < rows; ++r) {
            double time = 0.0;
            if (!ReadRow(series, r, &time, in)) {
                std::printf("CopyXYSeries : Unable to get data from XYSeries !\n");
                DestroyXYSeries(copy);
                copy = nullptr;
                break;
            }
            for (int k = 0; k < columns; ++k) {
                const int from = map ? map[k] : k;
                out[static_cast<size_t>(k)] = (from >= 0 && from < source) ? in[static_cast<size_t>(from)] : 0.0f;
            }
            InsertRow(copy, r, time, out.data());
        }
    }
    SelectXYSeries(series, previous);
    return copy;
}

// Returns 0 whenever the scenario is not an oil one, whatever the per-substance flags say.
int SubstanceColumns::oilCount() const
{
    if (!oilScenario)
        return 0;
    int n = 0;
    for (bool b : oil)
        n += b ? 1 : 0;
    return n;
}

// Takes the substance count from the scenario list, capped at SCEN_MAX_SUBSTANCES. Names and mass
// units come from the startup record's fixed-width fields, read up to SCEN_SUBSTANCE_TABLE_LEN so
// they need no terminator. A null concentration unit becomes an empty text.
SubstanceColumns ScenarioSubstances(const ScenarioRecord &scenario, const StartupRecord &startup,
                                    const char *concentrationUnit)
{
    SubstanceColumns subs;
    int count = GE_ListCount(scenario.substances);
    if (count > SCEN_MAX_SUBSTANCES)
        count = SCEN_MAX_SUBSTANCES;
    subs.oilScenario = scenario.modelKind == MODEL_OIL;
    for (int i = 0; i < count; ++i) {
        subs.names.emplace_back(startup.substanceNames[i],
                                strnlen(startup.substanceNames[i], SCEN_SUBSTANCE_TABLE_LEN));
        subs.massUnits.emplace_back(startup.massUnits[i], strnlen(startup.massUnits[i], SCEN_SUBSTANCE_TABLE_LEN));
        subs.oil.push_back(subs.oilScenario && startup.oilFlags[i] != 0);
    }
    subs.concentrationUnit = concentrationUnit ? concentrationUnit : "";
    return subs;
}

// Gives the least number of value columns for a slot, or -1 for a slot it does not know. Decay
// adds two columns per oil substance (dispersed, sticky) and settling adds one: three substances
// with one oil give 5 and 4.
int SlotColumns(int slot, const SubstanceColumns &subs, const ScenarioRecord &scenario)
{
    const int n = subs.count();
    switch (slot) {
    case kDecay:
        return n + 2 * subs.oilCount();
    case kIntakes:
        // The temperature variant adds the Z column.
        return scenario.temperatureVariant ? 10 : 9;
    case kWind:
        return 2;
    case kMasses:
    case kConcentrations:
        return n;
    case kReleaseRates:
    case kRecovery:
        return 1;
    default:
        return IsSettlingSlot(slot) ? n + subs.oilCount() : -1;
    }
}

// A table never shows fewer columns than its slot needs, and shows more when the stored series is
// wider. Intakes without the temperature variant show 9, or the series width once that reaches 10.
int ShownColumns(int slot, int seriesColumns, const SubstanceColumns &subs, const ScenarioRecord &scenario)
{
    if (slot == kIntakes && !scenario.temperatureVariant)
        return seriesColumns < 10 ? 9 : seriesColumns;
    const int least = SlotColumns(slot, subs, scenario);
    return seriesColumns > least ? seriesColumns : least;
}

// Masses always show exactly one row. Intakes, concentrations and recovery show at least one, and
// the other time tables at least two: the simulation start and stop.
int ShownRows(int slot, int seriesRows)
{
    if (slot == kMasses)
        return 1;
    const int least = (slot == kIntakes || slot == kConcentrations || slot == kRecovery) ? 1 : 2;
    return seriesRows > least ? seriesRows : least;
}

std::string FirstColumnHeader(int slot)
{
    switch (SlotFirstColumn(slot)) {
    case kTimeRows:
        return " time breakpoints\n dd mm yyyy hh mm ss ";
    case kRowNumbers:
        return "no.";
    default:
        return "";
    }
}

// Builds the headers of the value columns only. The result is cut or padded with empty texts to
// columns, so a table wider than its substances shows blank headers.
std::vector<std::string> ValueHeaders(int slot, int columns, const SubstanceColumns &subs,
                                      const ScenarioRecord &scenario)
{
    (void)scenario;
    std::vector<std::string> h;
    const int n = subs.count();
    switch (slot) {
    case kDecay:
        for (int i = 0; i < n; ++i) {
            h.push_back(subs.names[i] + "\n [1/day]");
            if (subs.oil[i]) {
                h.push_back(subs.names[i] + " disp.\n [1/day]");
                h.push_back(subs.names[i] + " sticky\n [1/day]");
            }
        }
        break;
    case kIntakes:
        h = {" temp\n [degree C]", " flow\n [m3/s]", " X", " Y"};
        // The ten-column intake table adds Z and indents its radius headers one space further.
        if (columns == 10) {
            h.push_back(" Z");
            for (int r = 10; r <= 50; r += 10)
                h.push_back(Format(" R%d\n  [m]", r));
        } else {
            for (int r = 10; r <= 50; r += 10)
                h.push_back(Format("R%d\n [m]", r));
        }
        break;
    case kWind:
        h = {" wind speed\n [m/s]", " wind direction\n [degrees]"};
        break;
    case kMasses:
        for (int i = 0; i < n; ++i)
            h.push_back(subs.names[i] + "\n" + Format(" [%s]", subs.massUnits[i].c_str()));
        break;
    case kReleaseRates:
        h = {" Release rates\n [m3/s]"};
        break;
    case kConcentrations:
        for (int i = 0; i < n; ++i) {
            const std::string &mass = subs.massUnits[i];
            std::string unit;
            // The unit follows the mass unit. "m3" is dimensionless, a unit beginning "m3 degr"
            // takes the scenario's concentration unit, and any other unit X becomes X/m3, so "kg"
            // gives " [kg/m3]".
            if (mass == "m3")
                unit = " [-]";
            else if (mass.compare(0, 7, "m3 degr") == 0)
                unit = Format(" [%s]", subs.concentrationUnit.c_str());
            else
                unit = Format(" [%s/m3]", mass.c_str());
            h.push_back(subs.names[i] + "\n" + unit);
        }
        break;
    case kRecovery:
        h = {" recovery\n  factor"};
        break;
    default:
        if (IsSettlingSlot(slot))
            for (int i = 0; i < n; ++i) {
                h.push_back(subs.names[i]);
                if (subs.oil[i])
                    h.push_back(subs.names[i] + " dispersed");
            }
        break;
    }
    h.resize(static_cast<size_t>(columns > 0 ? columns : 0));
    return h;
}

std::string MinutesToText(const char *reference, double minutes)
{
    return DateTimeToDmy(AddSecondsToDateTime(reference, MinutesToSeconds(minutes)));
}

// Returns false for an empty or invalid converted date-time, or when the difference from reference
// cannot be worked out.
bool TextToMinutes(const char *reference, const char *text, double *minutes)
{
    const char *stored = DmyToDateTime(text);
    if (!stored[0] || !IsValidDateTime(stored))
        return false;
    DateTimeString copy;
    std::snprintf(copy, sizeof copy, "%s", stored);
    return DateTimeDiffMinutes(reference, copy, minutes) != 0;
}

// Both outputs are set to 0 first, so a failed difference leaves 0; the result is true only when
// both ends are worked out.
bool SimulationMinutes(const ScenarioRecord &scenario, double *start, double *stop)
{
    const auto &sim = scenario.timeGroups[TIME_GROUP_SIMULATION];
    *start = 0.0;
    *stop = 0.0;
    const bool a = DateTimeDiffMinutes(scenario.hydReferenceTime, sim[TIME_START], start) != 0;
    const bool b = DateTimeDiffMinutes(scenario.hydReferenceTime, sim[TIME_STOP], stop) != 0;
    return a && b;
}

// Builds rows x (first column + columns) texts, row by row. Rows the series holds show their time
// and values. Missing or unreadable rows show the simulation start on row 0 and the stop on later
// rows, or the number r + 1. Their values, and columns past the series width, show "0.0", or "1.0"
// for recovery. An empty two-row wind table gives start, 0.0, 0.0 and stop, 0.0, 0.0.
std::vector<std::string> MakeCells(int slot, XYSeries *series, int rows, int columns,
                                   const ScenarioRecord &scenario)
{
    const FirstColumn mode = SlotFirstColumn(slot);
    const int first = mode == kNoFirstColumn ? 0 : 1;
    const int width = first + columns;
    std::vector<std::string> cells(static_cast<size_t>(rows) * static_cast<size_t>(width > 0 ? width : 0));
    const int seriesRows = SeriesRows(series);
    const int seriesColumns = SeriesCount(series);
    const int previous = series ? SelectXYSeries(series, XYS_ALL) : 0;
    // At least one float is kept, so data() is valid when there is no series.
    std::vector<float> values(static_cast<size_t>(seriesColumns > 0 ? seriesColumns : 1));
    double start = 0.0, stop = 0.0;
    // The result is ignored: on failure both ends stay 0 and the texts show the reference time.
    SimulationMinutes(scenario, &start, &stop);
    const std::string startText = MinutesToText(scenario.hydReferenceTime, start);
    const std::string stopText = MinutesToText(scenario.hydReferenceTime, stop);
    const char *pad = slot == kRecovery ? "1.0" : "0.0";
    for (int r = 0; r < rows; ++r) {
        double time = 0.0;
        const bool present = r < seriesRows && ReadRow(series, r, &time, values);
        std::string *row = &cells[static_cast<size_t>(r) * static_cast<size_t>(width)];
        if (mode == kTimeRows)
            row[0] = present ? MinutesToText(scenario.hydReferenceTime, time) : (r == 0 ? startText : stopText);
        else if (mode == kRowNumbers)
            row[0] = Format("%d", present ? static_cast<int>(std::lround(time)) : r + 1);
        for (int k = 0; k < columns; ++k)
            row[first + k] = (present && k < seriesColumns) ? FormatValue(values[static_cast<size_t>(k)]) : pad;
    }
    if (series)
        SelectXYSeries(series, previous);
    return cells;
}

// True for a null or empty text and for one made only of spaces and tabs.
bool IsBlank(const char *text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

namespace {

// The text with its surrounding blanks removed.
std::string Trimmed(const char *text)
{
    std::string s = text ? text : "";
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return "";
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A cell's text as a number of the input file (ReadFileInt, ReadFileReal).
bool ParseInteger(const char *text, long *value)
{
    int32_t v = 0;
    if (!ReadFileInt(text ? text : "", &v))
        return false;
    *value = v;
    return true;
}

bool ParseFloat(const char *text, double *value)
{
    float v = 0.0f;
    if (!ReadFileReal(text ? text : "", &v))
        return false;
    *value = v;
    return true;
}

}  // namespace

// A date-time cell is trimmed and converted relative to reference. Integer and real cells are read
// as the input file reads them.
bool CellValid(CellKind kind, const char *text, const char *reference)
{
    // A text longer than a cell holds is refused, never cut to one.
    if (IsBlank(text) || std::strlen(text) > table_core::kTextMax)
        return false;
    double d = 0.0;
    long l = 0;
    switch (kind) {
    case kDateTimeCell:
        return TextToMinutes(reference, Trimmed(text).c_str(), &d);
    case kIntegerCell:
        return ParseInteger(text, &l);
    default:
        return ParseFloat(text, &d);
    }
}

// row and column arrive already counted from 1.
std::string CellError(CellKind kind, const char *text, int row, int column)
{
    const char *what = kind == kDateTimeCell ? "date-time" : kind == kIntegerCell ? "integer number"
                                                                                   : "floating point number";
    return Format("Input error:\nInput %s in row %d, column %d is not a valid %s", text ? text : "", row, column,
                  what);
}

std::string EmptyCellError(int row, int column)
{
    return Format("Input error:\nEmpty value in row %d, column %d", row, column);
}

// Returns an empty text for a valid cell. row and column are 0-based here and shown 1-based, so
// row 0, column 2 reads "row 1, column 3".
std::string CellMessage(CellKind kind, const char *text, const char *reference, int row, int column)
{
    if (IsBlank(text))
        return EmptyCellError(row + 1, column + 1);
    return CellValid(kind, text, reference) ? std::string() : CellError(kind, text, row + 1, column + 1);
}

// cells is row-major with columns texts per row.
bool BlankRow(const std::vector<std::string> &cells, int row, int columns)
{
    for (int c = 0; c < columns; ++c)
        if (!IsBlank(cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(c)].c_str()))
            return false;
    return true;
}

// Reads table texts into a new series; columns here includes the first column. Blank rows are
// skipped. Any other row must have every cell valid, or refusal gets the message with its 0-based
// cell and null is returned. Time rows give minutes after reference, and row-number rows give the
// typed number. A table without a first column numbers its kept rows 1, 2, ... Time tables other
// than recovery need two kept rows.
XYSeries *CellsToSeries(int slot, FirstColumn mode, const std::vector<std::string> &cells, int rows, int columns,
                        const char *reference, TableRefusal *refusal)
{
    *refusal = TableRefusal{};
    const int first = mode == kNoFirstColumn ? 0 : 1;
    const int values = columns - first;
    // A malformed shape returns null with an empty refusal.
    if (rows < 0 || values < 1 || values > kMaxSeries ||
        cells.size() < static_cast<size_t>(rows) * static_cast<size_t>(columns))
        return nullptr;
    struct Row {
        double time;
        std::vector<float> values;
    };
    std::vector<Row> kept;
    kept.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        if (BlankRow(cells, r, columns))
            continue;
        const std::string *row = &cells[static_cast<size_t>(r) * static_cast<size_t>(columns)];
        // Every cell of a row that holds anything is checked as it would
        // be when left: no empty cell is read as 0.
        for (int c = 0; c < columns; ++c) {
            const CellKind kind = c < first ? (mode == kTimeRows ? kDateTimeCell : kIntegerCell) : kFloatCell;
            const std::string message = CellMessage(kind, row[c].c_str(), reference, r, c);
            if (!message.empty()) {
                *refusal = TableRefusal{message, r, c};
                return nullptr;
            }
        }
        // The cells passed the check above, so the parses below cannot fail and their results are
        // ignored.
        Row out{0.0, std::vector<float>(static_cast<size_t>(values), 0.0f)};
        if (mode == kTimeRows) {
            TextToMinutes(reference, Trimmed(row[0].c_str()).c_str(), &out.time);
        } else if (mode == kRowNumbers) {
            long number = 0;
            ParseInteger(row[0].c_str(), &number);
            out.time = static_cast<double>(number);
        } else {
            // Numbering from the kept rows leaves no gaps: filled rows 1 and 3 get times 1 and 2.
            out.time = static_cast<double>(kept.size() + 1);
        }
        for (int k = 0; k < values; ++k) {
            double v = 0.0;
            ParseFloat(row[first + k].c_str(), &v);
            out.values[static_cast<size_t>(k)] = static_cast<float>(v);
        }
        kept.push_back(std::move(out));
    }
    // The two-row rule counts kept rows, after blank rows are dropped.
    if (mode == kTimeRows && slot != kRecovery && kept.size() < 2) {
        std::printf("Number of rows < 2 !\n");
        *refusal = TableRefusal{"At Least 2 rows required !", 0, 0};
        return nullptr;
    }
    XYSeries *series = NewSeries(mode == kTimeRows ? 1 : 0, values);
    if (!series)
        return nullptr;
    for (size_t r = 0; r < kept.size(); ++r)
        InsertRow(series, static_cast<int>(r), kept[r].time, kept[r].values.data());
    SelectXYSeries(series, 0);
    return series;
}

// Builds the times start, start + step, ... and appends stop when the last step falls short of it.
// total counts every time, including any the kMaxRows cap leaves out of the vector. For start 0,
// stop 25, step 10, whole is 2 and count is 3 (0, 10, 20); 25 is added, so total is 4. The result
// is empty with total 0 for a non-positive step, a stop not after start, a non-finite span or over
// 1e9 steps.
std::vector<double> RegularTimes(double start, double stop, double step, long *total)
{
    std::vector<double> times;
    *total = 0;
    if (!(step > 0.0) || !(stop > start) || !std::isfinite(stop - start))
        return times;
    const double whole = std::floor((stop - start) / step);
    if (whole > 1e9)
        return times;
    long count = static_cast<long>(whole) + 1;
    const bool extra = start + static_cast<double>(count - 1) * step < stop;
    *total = count + (extra ? 1 : 0);
    for (long i = 0; i < count && static_cast<long>(times.size()) < kMaxRows; ++i)
        times.push_back(start + static_cast<double>(i) * step);
    if (extra && static_cast<long>(times.size()) < kMaxRows)
        times.push_back(stop);
    return times;
}

// Finds the smallest multiple of the computational step (1 minute when none) that gives at most
// kMaxRows times. It starts at span / (kMaxRows - 1), rounded up to that unit, and grows one unit
// at a time, since the trailing stop time can add one more row. It returns 0 when stop is not
// after start.
int StepThatFits(double start, double stop, int computationalMinutes)
{
    if (!(stop > start) || !std::isfinite(stop - start))
        return 0;
    const int unit = computationalMinutes > 0 ? computationalMinutes : 1;
    // The times are start, start + step, ... and the stop: at most
    // kMaxRows of them once (stop - start) / step lies under kMaxRows - 1.
    double step = std::ceil((stop - start) / (kMaxRows - 1) / unit) * unit;
    if (step < unit)
        step = unit;
    for (;; step += unit) {
        long total = 0;
        RegularTimes(start, stop, step, &total);
        // Once the step passes 1e9, the loop ends whatever the count.
        if (total <= kMaxRows || step > 1e9)
            return static_cast<int>(step);
    }
}

std::string TooManyRowsToGenerate(int step)
{
    return TooManyRowsMessage() + Format("\nA time step of %d min. or more fits the simulation period", step);
}

// The step is read as fixed-width fields: four digits, then five pairs. "00000000013000" reads as
// hour 1 and minute 30. The first two fields are left out of the seconds, which are rounded to
// whole minutes. An invalid duration gives 0.
int ComputationalStepMinutes(const ScenarioRecord &scenario)
{
    const char *step = scenario.timeGroups[TIME_GROUP_SIMULATION][TIME_STEP];
    if (!IsValidDuration(step))
        return 0;
    int t[6] = {};
    std::sscanf(step, "%4d%2d%2d%2d%2d%2d", &t[0], &t[1], &t[2], &t[3], &t[4], &t[5]);
    const double seconds = JoinSeconds(t[2], t[3], t[4], static_cast<float>(t[5]));
    return static_cast<int>(std::lround(seconds / 60.0));
}

// Every step passes when there is no computational step. Otherwise the step must divide evenly: 30
// passes for 15, 20 does not.
bool StepIsMultiple(int step, int computationalMinutes)
{
    if (computationalMinutes <= 0)
        return true;
    return step % computationalMinutes == 0;
}

// Every row gets the same values. Null when there are no columns or more than kMaxSeries.
XYSeries *RegularSeries(const std::vector<double> &times, const std::vector<float> &values)
{
    if (values.empty() || static_cast<int>(values.size()) > kMaxSeries)
        return nullptr;
    XYSeries *series = NewSeries(1, static_cast<int>(values.size()));
    if (!series)
        return nullptr;
    for (size_t r = 0; r < times.size(); ++r)
        InsertRow(series, static_cast<int>(r), times[r], values.data());
    SelectXYSeries(series, 0);
    return series;
}

// Only decay, wind and settling slots have a default table over the period; every other slot gives
// null.
XYSeries *DefaultSeries(int slot, const ScenarioRecord &scenario)
{
    if (slot != kDecay && slot != kWind && !IsSettlingSlot(slot))
        return nullptr;
    return TableOverPeriod(&scenario, nullptr, DefaultTableColumns(&scenario, slot));
}

// Reads every row first, then builds a new time-row series from the rows MoveTableRows keeps for
// the move. Each kept row takes its new time and the values of the source row it names. The source
// is left as it was, with its selection restored. who prefixes the trace lines. Null for an empty,
// oversized or unreadable series.
XYSeries *WithPeriodMoved(XYSeries *series, const PeriodMove &move, const char *who)
{
    const int rows = SeriesRows(series);
    const int columns = SeriesCount(series);
    if (!series || rows < 1 || rows > 1000000) {
        std::printf("%s : Invalid number of rows !\n", who);
        return nullptr;
    }
    if (columns < 1 || columns > kMaxSeries) {
        std::printf("%s : Invalid number of series !\n", who);
        return nullptr;
    }
    std::vector<double> times(static_cast<size_t>(rows));
    std::vector<std::vector<float>> values(static_cast<size_t>(rows), std::vector<float>(static_cast<size_t>(columns)));
    const int previous = SelectXYSeries(series, XYS_ALL);
    bool read = true;
    for (int r = 0; r < rows && read; ++r)
        read = ReadRow(series, r, &times[static_cast<size_t>(r)], values[static_cast<size_t>(r)]);
    SelectXYSeries(series, previous);
    if (!read) {
        std::printf("%s : Unable to get data from XYSeries !\n", who);
        return nullptr;
    }
    XYSeries *table = NewSeries(1, columns);
    if (!table)
        return nullptr;
    int count = 0;
    for (const RowAfter &row : MoveTableRows(times, move).after)
        InsertRow(table, count++, row.time, values[static_cast<size_t>(row.from)].data());
    SelectXYSeries(table, 0);
    return table;
}

// Returns the address of the scenario's pointer for the slot, so a caller can replace the series.
// Null when the record that holds it is missing or the slot is unknown. Masses and concentrations
// share the release's masses.
XYSeries **SlotSeries(ScenarioRecord &scenario, int slot, Location *release)
{
    ProcessParameters *p = scenario.processParameters;
    switch (slot) {
    case kDecay:
        return p ? &p->decayRates : nullptr;
    case kIntakes:
        return p ? &p->intakes : nullptr;
    case kWind:
        return p && p->physical ? &p->physical->wind : nullptr;
    case kMasses:
    case kConcentrations:
        return release ? &release->masses : nullptr;
    case kReleaseRates:
        return release ? &release->releaseRates : nullptr;
    case kRecovery:
        return scenario.outputOptions ? &scenario.outputOptions->recovery : nullptr;
    default:
        if (IsSettlingSlot(slot) && p)
            return &p->settling[slot - kFirstSettling];
        return nullptr;
    }
}

std::string TooManyRowsMessage()
{
    return Format("Too many rows in table!\nNumber of rows restricted to %d", kMaxRows);
}

// Insert and copy are refused on the one-row tables and once kMaxRows is reached.
RowRefusal RowCommandRefusal(RowCommand command, int slot, const TableRows &table)
{
    const bool oneRow = slot == kMasses || slot == kConcentrations;
    if (command != kDeleteRow) {
        if (oneRow)
            return {"Only one row required !", false};
        if (table.rows >= kMaxRows)
            return {TooManyRowsMessage(), true};
        return {};
    }
    if (oneRow || slot == kIntakes)
        return {"Minimum one row required !", false};
    // Empty rows are dropped when the table is stored: they do not count
    // for the 2 rows a time table keeps.
    if (slot != kRecovery && (table.rows < 3 || (table.currentFilled && table.filled < 3)))
        return {"At Least 2 rows required !", true};
    return {};
}

}  // namespace time_tables
