/* Opening a scenario: File Open, the model input file reader of every
   supported version with its conversion to the current layout, the work
   file without comments that it reads, and the reader of the older list
   (master) files.

   The input file is first copied, without comments, into the work file
   "particle.wrk" in the scenario's directory; the work file is then read in
   the order of its sections.  Lines are read whole and scanned like
   sscanf; tables and parameter blocks are read number after number across
   lines, like fscanf.  Every count and value that could overflow a slot of
   the record, a table or a time text is checked: the read then ends with
   READ_BAD_INPUT and a message that names the line of the input file. */
#include "input_reader.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "datetime.h"
#include "default_tables.h"
#include "editor_services.h"
#include "file_numbers.h"
#include "ge_list.h"
#include "input_writer.h"
#include "load_hydrodynamics.h"
#include "replacing_file.h"
#include "ruv.h"
#include "scenario.h"
#include "scenario_check.h"
#include "utilities.h"
#include "visarea.h"
#include "xyseries.h"

namespace {

const char kOldTag[] = "LUPREN_VERSION_3.60";
const char kOldTagVersion[] = "V3.60.00";

/* Menu tags of the editor. */
const int32_t kMenuSave = 1004;
const int32_t kMenuSaveAs = 1005;

/* Pages of the map window's objects. */
const int kPageInstantaneous = 7;
const int kPageContinuous = 8;
const int kPageObservation = 10;

/* The UTF-8 byte-order mark that some editors put before a file's text. */
const char kByteOrderMark[] = "\xEF\xBB\xBF";

/* Longest text of a quoted value ("fewer than 255"). */
const int32_t kQuotedLimit = 254;

const int kSubstanceNameLength = 14;
const int kTemperatureValues = 11;
const int kIntakeValues = 10;
const int kOldSettlingValues = 4;
const int32_t kRefinementChoices = 10;
const float kOldMinimumOilThickness = 0.00005f;
const float kFayHoultRadius = 100.0f;

/* Longest path the system takes, with its terminator. */
const size_t kLongestPath = 32768;

const char kCannotOpen[] = "Reading data: could not open file!";
const char kStripFailed[] = "Reading data: error stripping input file!";

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Trimmed(const std::string &text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

void CopyText(char *slot, size_t size, const char *text)
{
    if (size > 0)
        std::snprintf(slot, size, "%s", text);
}

std::string Printf(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

/* The layout changes of the older versions; versions compare as plain byte
   strings, so the writer's blank-padded "V3.66.00" is not older. */
struct Layout {
    bool before362;
    bool before363;
    bool before364;
    bool before366;
};

Layout LayoutOf(const char *version)
{
    return Layout{std::strcmp(version, "V3.62.00") < 0, std::strcmp(version, "V3.63.00") < 0,
                  std::strcmp(version, "V3.64.00") < 0,
                  std::strcmp(version, SCENARIO_CURRENT_VERSION) < 0};
}

/* Ends a read: the message has been shown. */
struct ReadStop {
    int32_t result;
};

/* What an item of the file is, for the check that a line of one number
   could be it: a whole number, a real, or a quoted text. */
enum class Item { kWhole, kReal, kText };

/* The work file in memory, read line by line or number by number.

   Tables and parameter blocks are read number by number, so a row may run
   over several lines; every row begins a line.  A row that ends inside a
   line, with the next row or what must begin a line (a line read whole,
   a count) after it there, held a number more or less than its table's
   rows have: the reading went astray there, and the file is refused,
   naming the row.  The last row of a table that has a number too few
   takes the line after the table when that holds one number (a count, or
   a value of the next section): the read then goes on a line early and
   fails further on, and that row, whose line of one number could have been
   the next item, is named.  So is text left after the last section. */
class WorkText {
public:
    WorkText(std::string text, std::vector<int> sourceLines)
        : text_(std::move(text)), sourceLines_(std::move(sourceLines))
    {
    }

    /* The next line; the file must have one, and this must be its start. */
    std::string Line(const char *what)
    {
        SkipSpace();
        if (pos_ >= text_.size())
            EndedEarly(what);
        if (!AtLineStart())
            Misplaced(what);
        tokenLine_ = line_;
        const size_t end = text_.find('\n', pos_);
        std::string line = text_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
        pos_ = end == std::string::npos ? text_.size() : end + 1;
        ++line_;
        astray_ = RowMark{};
        return line;
    }

    /* The next number, wherever it stands; blanks and line ends after it
       are passed over. */
    int32_t Int(const char *what)
    {
        StartToken(what);
        ItemField(Item::kWhole, 0, line_, what);
        int32_t value = 0;
        size_t used = 0;
        if (!ScanFileInt(text_.c_str() + pos_, &value, &used))
            Invalid("%s expected", what);
        TakeToken(used);
        return value;
    }

    float Real(const char *what)
    {
        StartToken(what);
        ItemField(Item::kReal, 0, line_, what);
        double value = 0.0;
        size_t used = 0;
        if (!ScanFileReal(text_.c_str() + pos_, &value, &used))
            Invalid("%s expected", what);
        TakeToken(used);
        return static_cast<float>(value);
    }

    /* How many numbers the next line that is not blank holds, up to the
       first that is not a number (0 at the end of the text); nothing is
       taken. */
    int NumbersAhead() const
    {
        size_t at = pos_;
        while (at < text_.size() && IsSpace(text_[at]))
            ++at;
        const size_t end = text_.find('\n', at);
        const std::string line = text_.substr(at, end == std::string::npos ? std::string::npos : end - at);
        int numbers = 0;
        double value = 0.0;
        for (size_t from = 0, used = 0; ScanFileReal(line.c_str() + from, &value, &used); from += used)
            ++numbers;
        return numbers;
    }

    /* Whether a row of `numbers` numbers follows, its first four whole (a
       time), ending where its last line ends: the one row of a table of
       one, on one line or over several.  Nothing is taken. */
    bool RowAhead(int numbers) const
    {
        const char *p = text_.c_str() + pos_;
        for (int k = 0; k < numbers; ++k) {
            size_t used = 0;
            int32_t whole = 0;
            double real = 0.0;
            if (k < 4 ? !ScanFileInt(p, &whole, &used) : !ScanFileReal(p, &real, &used))
                return false;
            p += used;
        }
        return RestOfLineBlank(static_cast<size_t>(p - text_.c_str()));
    }

    /* Whether the next line that is not blank begins with a quoted text. */
    bool QuotedAhead() const
    {
        size_t at = pos_;
        while (at < text_.size() && IsSpace(text_[at]))
            ++at;
        return at < text_.size() && text_[at] == '\'';
    }

    /* A count that begins its line and stands alone on it (it follows a
       table or a block of values): not negative, and at most max. */
    int32_t Count(const char *what, int32_t max = INT32_MAX)
    {
        StartToken(what);
        if (!AtLineStart())
            Misplaced(what);
        astray_ = RowMark{};
        const int32_t n = Int(what);
        if (!RestOfLineBlank(tokenEnd_))
            Invalid("the line of the %s holds more than it: '%s'", what, RestOfLine(tokenEnd_).c_str());
        CheckCount(n, what, max);
        return n;
    }

    void CheckCount(int32_t n, const char *what, int32_t max = INT32_MAX)
    {
        if (n < 0)
            Invalid("%s is negative (%d)", what, n);
        if (n > max)
            Invalid("%s is %d (at most %d)", what, n, max);
    }

    /* The rows of a table, each begun and ended around the reading of its
       numbers (row from 1; table names the table, "wind table").  A table
       that begins a line forgets the rows of the one before; one that
       begins inside a line follows a row that went astray. */
    void BeginTable()
    {
        SkipSpace();
        if (AtLineStart())
            astray_ = RowMark{};
    }
    void BeginRow(const std::string &table, int32_t row)
    {
        SkipSpace();
        spill_ = SpillMark{};
        /* A row that the row before left inside its line: that row has a
           number too many, or this one begins there. */
        if (pos_ < text_.size() && !AtLineStart())
            Misplaced(("start of row " + std::to_string(row) + " of the " + table).c_str());
        row_ = RowMark{table, row, line_, line_, true, 0};
    }
    void EndRow()
    {
        row_.open = false;
        row_.endLine = tokenLine_;
        if (astray_.what.empty() && !RestOfLineBlank(tokenEnd_))
            astray_ = row_;
        /* A row that ran onto a line of its last number alone, laid out
           unlike the row before it (a table of one row has none): that
           line could be the item after the table. */
        const bool alone = row_.endLine > row_.startLine && LineStartAt(tokenStart_) && RestOfLineBlank(tokenEnd_);
        const bool likeBefore = previous_.what == row_.what && previous_.row == row_.row - 1 &&
                                previous_.endLine - previous_.startLine == row_.endLine - row_.startLine;
        if (alone && !likeBefore)
            spill_ = SpillMark{Spill::kToCheck, row_, text_.substr(tokenStart_, tokenEnd_ - tokenStart_), "", -1};
        previous_ = row_;
    }

    /* A field of an item read after a table (index: its place on the
       item's line; line: the work-file line it is read from): the first
       item tells whether the line of one number that the table's last row
       took could have been it. */
    void ItemField(Item kind, int index, int line, const char *what)
    {
        if (spill_.state == Spill::kToCheck) {
            int32_t whole = 0;
            const bool fits = index == 0 && kind != Item::kText &&
                              (kind == Item::kReal || ReadFileInt(spill_.number, &whole));
            spill_.state = fits ? Spill::kPlausible : Spill::kNone;
            spill_.next = what;
            spill_.itemLine = line;
        } else if (spill_.state == Spill::kPlausible && index > 0 && line == spill_.itemLine) {
            spill_.state = Spill::kNone;   /* the item has more than one number */
        }
    }

    /* Text after the last section is refused. */
    void ExpectEnd()
    {
        SkipSpace();
        if (pos_ < text_.size())
            Misplaced(nullptr);
    }

    /* Line of the input file of the last line or number taken. */
    int SourceLine() const { return SourceLineOf(tokenLine_); }
    /* Work-file line of the last line or number taken. */
    int LastLine() const { return tokenLine_; }

    [[noreturn]] void Invalid(const char *format, ...)
    {
        /* In a table whose rows went astray before, that row is the fault;
           in a row, the line where it began is named. */
        if (!astray_.what.empty())
            Astray("");
        char detail[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(detail, sizeof detail, format, args);
        va_end(args);
        if (spill_.state == Spill::kPlausible)
            Spilled(Printf("line %d fails:\n%s", SourceLine(), detail));
        if (row_.open && row_.startLine != tokenLine_)
            ruv_dm_post_error("Reading data: error in line %d of the input file:\n%s (in line %d, in row %d of the %s)",
                              SourceLineOf(row_.startLine), detail, SourceLine(), row_.row, row_.what.c_str());
        else
            ruv_dm_post_error("Reading data: error in line %d of the input file:\n%s", SourceLine(), detail);
        throw ReadStop{READ_BAD_INPUT};
    }

    [[noreturn]] void EndedEarly(const char *what)
    {
        if (spill_.state == Spill::kPlausible)
            Spilled(Printf("the file ends too early:\n%s expected", what));
        /* A row that the end of the file cut is named where it began. */
        if (row_.open && row_.taken > 0)
            ruv_dm_post_error("Reading data: error in line %d of the input file:\nthe file ends inside row %d of the "
                              "%s, which has a number too few:\n%s expected",
                              SourceLineOf(row_.startLine), row_.row, row_.what.c_str(), what);
        else
            ruv_dm_post_error("Reading data: the input file ends too early:\n%s expected", what);
        throw ReadStop{READ_BAD_INPUT};
    }

private:
    /* A row: its table, number and the work-file lines it began and ended
       on. */
    struct RowMark {
        std::string what;
        int32_t row = 0;
        int startLine = -1, endLine = -1;
        bool open = false;
        int taken = 0;   /* numbers taken */
    };

    /* The last row of a table whose last line held one number alone: to be
       checked against the first item after the table, then a plausible
       fault until the next row begins. */
    enum class Spill { kNone, kToCheck, kPlausible };
    struct SpillMark {
        Spill state = Spill::kNone;
        RowMark row;
        std::string number;   /* the number alone on the row's last line */
        std::string next;     /* the item read first after the table */
        int itemLine = -1;    /* the work-file line that item was read from */
    };

    /* The row that went astray is named: what follows it on its last line
       would be read as `next` ("" when that is not known). */
    [[noreturn]] void Astray(const std::string &next)
    {
        ruv_dm_post_error("Reading data: error in line %d of the input file:\nrow %d of the %s has a number too many or "
                          "too few: it ends inside line %d, %s.",
                          SourceLineOf(astray_.startLine), astray_.row, astray_.what.c_str(), SourceLineOf(astray_.endLine),
                          next.empty() ? "and the numbers after it are not read as the file means them"
                                       : ("whose rest would be read as the " + next).c_str());
        throw ReadStop{READ_BAD_INPUT};
    }

    /* The last row of a table is named: it took a line of one number that
       could have been the item after the table, the file was read a line
       early from there, and failed so (how, in `failure`). */
    [[noreturn]] void Spilled(const std::string &failure)
    {
        const RowMark &r = spill_.row;
        /* Formatted here: the box takes a format of 199 characters at most. */
        const std::string text =
            Printf("Reading data: error in line %d of the input file:\nrow %d of the %s has a number too few: it takes "
                   "line %d, whose %s would be the %s, and the file is read a line early from there; read so, %s",
                   SourceLineOf(r.startLine), r.row, r.what.c_str(), SourceLineOf(r.endLine), spill_.number.c_str(),
                   spill_.next.c_str(), failure.c_str());
        ruv_dm_post_error("%s", text.c_str());
        throw ReadStop{READ_BAD_INPUT};
    }

    /* What should begin a line (what; NULL for the end of the text) finds
       text before it on its line, or the text goes on after its end. */
    [[noreturn]] void Misplaced(const char *what)
    {
        const int here = SourceLineOf(line_);
        if (!astray_.what.empty())
            Astray(what != nullptr ? what : "");
        if (spill_.state == Spill::kPlausible)
            Spilled(Printf("line %d fails:\n%s", here,
                           what == nullptr ? "text after the last section of the file."
                                           : Printf("the line holds more numbers than are read from it before the %s.",
                                                    what).c_str()));
        if (what == nullptr) {
            ruv_dm_post_error("Reading data: error in line %d of the input file:\ntext after the last section of "
                              "the file.\nThe file holds more than a scenario: it was not read to its end.",
                              here);
        } else {
            ruv_dm_post_error("Reading data: error in line %d of the input file:\nthe line holds more numbers than "
                              "are read from it before the %s.",
                              here, what);
        }
        throw ReadStop{READ_BAD_INPUT};
    }

    int SourceLineOf(int workLine) const
    {
        if (workLine >= 0 && static_cast<size_t>(workLine) < sourceLines_.size())
            return sourceLines_[static_cast<size_t>(workLine)];
        return sourceLines_.empty() ? workLine + 1 : sourceLines_.back() + 1;
    }

    /* Nothing but blanks between the start of at's line and at. */
    bool LineStartAt(size_t at) const
    {
        for (; at > 0 && text_[at - 1] != '\n'; --at)
            if (!IsSpace(text_[at - 1]))
                return false;
        return true;
    }
    bool AtLineStart() const { return LineStartAt(pos_); }

    bool RestOfLineBlank(size_t at) const
    {
        for (; at < text_.size() && text_[at] != '\n'; ++at)
            if (!IsSpace(text_[at]))
                return false;
        return true;
    }

    std::string RestOfLine(size_t at) const
    {
        const size_t end = text_.find('\n', at);
        return Trimmed(text_.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }

    void SkipSpace()
    {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            if (text_[pos_] == '\n')
                ++line_;
            ++pos_;
        }
    }

    void StartToken(const char *what)
    {
        SkipSpace();
        if (pos_ >= text_.size())
            EndedEarly(what);
        tokenLine_ = line_;
        tokenStart_ = pos_;
    }

    void TakeToken(size_t used)
    {
        if (row_.open)
            ++row_.taken;
        pos_ += used;
        tokenEnd_ = pos_;
        SkipSpace();
    }

    std::string text_;
    std::vector<int> sourceLines_;   /* input-file line of each work-file line */
    size_t pos_ = 0;
    int line_ = 0;                   /* work-file line at pos_ */
    int tokenLine_ = -1;
    size_t tokenStart_ = 0;          /* where the last number taken begins */
    size_t tokenEnd_ = 0;            /* just after it */
    RowMark row_;                    /* the row being read */
    RowMark previous_;               /* the row read before it */
    RowMark astray_;                 /* the first row of the table read last that ended inside a line */
    SpillMark spill_;                /* the last row of the table read last, when it may lack a number */
};

/* The closing quote of a quoted text that runs from before `at`: the next
   single quote that is not one of a doubled pair; npos when there is none. */
std::string::size_type QuotedTextEnd(const std::string &line, size_t at)
{
    while ((at = line.find('\'', at)) != std::string::npos && at + 1 < line.size() && line[at + 1] == '\'')
        at += 2;
    return at;
}

/* The fields of one line, scanned in turn. */
class LineFields {
public:
    LineFields(WorkText &work, const char *what) : work_(work), line_(work.Line(what)), workLine_(work.LastLine()) {}

    int32_t Int(const char *what)
    {
        work_.ItemField(Item::kWhole, fields_++, workLine_, what);
        int32_t value = 0;
        size_t used = 0;
        if (!ScanFileInt(line_.c_str() + pos_, &value, &used))
            work_.Invalid("%s expected", what);
        pos_ += used;
        return value;
    }

    float Real(const char *what) { return static_cast<float>(Double(what)); }

    /* A real as the file gives it, for a value computed from it. */
    double Double(const char *what)
    {
        work_.ItemField(Item::kReal, fields_++, workLine_, what);
        double value = 0.0;
        size_t used = 0;
        if (!ScanFileReal(line_.c_str() + pos_, &value, &used))
            work_.Invalid("%s expected", what);
        pos_ += used;
        return value;
    }

    int32_t Count(const char *what, int32_t max = INT32_MAX)
    {
        const int32_t n = Int(what);
        work_.CheckCount(n, what, max);
        return n;
    }

    /* The quoted text that begins the line (maximum characters); the
       fields after its closing quote are scanned next.  Text before the
       opening quote, or a text without its closing quote, is refused: the
       quote lost would make the name another. */
    std::string Quoted(int32_t maximum, const char *what)
    {
        work_.ItemField(Item::kText, fields_++, workLine_, what);
        const size_t open = line_.find_first_not_of(" \t\r\v\f");
        if (open == std::string::npos || line_[open] != '\'') {
            const size_t quote = line_.find('\'');
            if (quote == std::string::npos)
                work_.Invalid("%s expected between single quotes", what);
            work_.Invalid("the %s does not begin its line: '%s' stands before its opening quote", what,
                          Trimmed(line_.substr(0, quote)).c_str());
        }
        /* Room for the text and its NUL: on the stack for the usual limits. */
        char local[kQuotedLimit + 2] = {};
        std::vector<char> large;
        char *text = local;
        if (maximum > kQuotedLimit) {
            large.assign(static_cast<size_t>(maximum) + 1, '\0');
            text = large.data();
        }
        const int32_t end = ExtractQuoted(maximum, line_.c_str() + open, text);
        /* The fields follow the closing quote (a text cut at its maximum
           goes on to it). */
        const std::string::size_type close = QuotedTextEnd(line_, open + static_cast<size_t>(end));
        if (close == std::string::npos)
            work_.Invalid("the %s has no closing single quote", what);
        pos_ = close + 1;
        return text;
    }

    /* Every field of the line has been taken: more on it is refused,
       never left unread. */
    void End(const char *what)
    {
        const char *rest = line_.c_str() + pos_;
        while (IsSpace(*rest))
            ++rest;
        if (*rest != '\0')
            work_.Invalid("the line of the %s holds more than it: '%s'", what, rest);
    }

    void Rewind()
    {
        pos_ = 0;
        fields_ = 0;
    }
    const std::string &Text() const { return line_; }

private:
    WorkText &work_;
    std::string line_;
    int workLine_;     /* the work-file line it is */
    size_t pos_ = 0;
    int fields_ = 0;   /* fields taken */
};

/* Tables under construction belong to a holder until the record takes
   them. */
struct TableDeleter {
    void operator()(XYSeries *table) const { DestroyXYSeries(table); }
};
using TablePtr = std::unique_ptr<XYSeries, TableDeleter>;

struct LocationDeleter {
    void operator()(Location *location) const { FreeLocation(location); }
};
using LocationPtr = std::unique_ptr<Location, LocationDeleter>;

[[noreturn]] void OutOfMemory()
{
    ruv_dm_post_error("%s", "Reading data: not enough memory!");
    throw ReadStop{READ_BAD_INPUT};
}

TablePtr NewTable(int modeFlag, int series)
{
    TablePtr table(CreateXYSeries(XYS_LINEAR, modeFlag, series));
    if (!table)
        OutOfMemory();
    return table;
}

void AppendRow(XYSeries *table, double minutes, const float *values)
{
    const int previous = SelectXYSeries(table, XYS_ALL);
    const int rowsBefore = GetXYSeriesInfo(table, XYS_INFO_ROWS);
    XYSeriesEdit edit = {table, XYS_INSERT_AT_TIME, rowsBefore, minutes, values, nullptr};
    const int result = EditXYSeriesRows(edit);
    SelectXYSeries(table, previous);
    if (result != XYS_OK || GetXYSeriesInfo(table, XYS_INFO_ROWS) != rowsBefore + 1)
        OutOfMemory();
}

void Replace(XYSeries **slot, TablePtr table)
{
    DestroyXYSeries(*slot);
    *slot = table.release();
}

template <typename T>
void Append(GE_List *list, T *element)
{
    if (!GE_ListInsert(list, GE_ListCount(list), &element))
        OutOfMemory();
}

void FreeLocations(GE_List *list)
{
    Location *location = nullptr;
    while (GE_ListCount(list) > 0) {
        GE_ListRemove(list, GE_ListCount(list) - 1, &location);
        FreeLocation(location);
    }
}

/* The text of a line without the blanks around it: [*begin, *end). */
void TrimRange(const char *line, size_t *begin, size_t *end)
{
    while (*begin < *end && IsSpace(line[*begin]))
        ++*begin;
    while (*end > *begin && IsSpace(line[*end - 1]))
        --*end;
}

/* The input's blocks, as a file or a text gives them: up to size bytes
   into block, fewer at the end; *failed set when the input cannot be read
   on. */
using InputBlocks = std::function<size_t(char *block, size_t size, bool *failed)>;

/* The lines that next gives, without their comments: each kept line to out
   (when given) and to *text (when given), with its input-file line in
   *sourceLines.  The input is taken in blocks and each line is cut and
   trimmed where it lies, so that a line costs no copies of its own.
   *outFailed is set once out took no more (the caller names it). */
int32_t StripBlocks(const InputBlocks &next, FILE *out, size_t limit, std::vector<int> *sourceLines,
                    std::string *text, bool *outFailed)
{
    int number = 0;
    /* One line of the input (without its LF); false when it cannot be
       written or is too long. */
    auto strip = [&](const char *line, size_t length) {
        ++number;
        /* A byte-order mark before the file's text is no text of it. */
        const size_t mark = sizeof kByteOrderMark - 1;
        if (number == 1 && length >= mark && std::memcmp(line, kByteOrderMark, mark) == 0) {
            line += mark;
            length -= mark;
        }
        /* The text up to the first ";" that is not inside a quoted text:
           from quote to quote, a ";" counts only outside them. */
        size_t begin = 0, end = length;
        TrimRange(line, &begin, &end);
        bool quoted = false;
        for (size_t at = begin; at < end;) {
            const void *quote = std::memchr(line + at, '\'', end - at);
            const size_t next = quote ? static_cast<size_t>(static_cast<const char *>(quote) - line) : end;
            if (!quoted) {
                if (const void *semicolon = std::memchr(line + at, ';', next - at)) {
                    end = static_cast<size_t>(static_cast<const char *>(semicolon) - line);
                    break;
                }
            }
            quoted = !quoted;
            at = next + 1;
        }
        TrimRange(line, &begin, &end);
        /* The work file holds a line's text up to a NUL in it: text after
           it would not be read, and is refused; NULs and blanks after it
           (a file padded with them) are no text. */
        if (const void *nul = std::memchr(line + begin, '\0', end - begin)) {
            const size_t at = static_cast<size_t>(static_cast<const char *>(nul) - line);
            for (size_t after = at; after < end; ++after)
                if (line[after] != '\0' && !IsSpace(line[after])) {
                    ruv_dm_post_error("Reading data: line %d of the input file holds a NUL character with text after "
                                      "it, which would not be read.",
                                      number);
                    return false;
                }
            end = at;
            TrimRange(line, &begin, &end);
        }
        if (begin == end)
            return true;
        if (end - begin > limit) {
            ruv_dm_post_error("Reading data: line %d of the input file is longer than %d characters!",
                              number, static_cast<int>(limit));
            return false;
        }
        const size_t written = end - begin;
        if (out && (std::fwrite(line + begin, 1, written, out) != written || std::fputc('\n', out) == EOF)) {
            if (outFailed)
                *outFailed = true;
            return false;
        }
        if (text) {
            text->append(line + begin, written);
            text->push_back('\n');
        }
        if (sourceLines)
            sourceLines->push_back(number);
        return true;
    };

    /* The lines of each block; a line that runs over its block's end waits
       in `carried` for the rest, up to the length a line of the file can
       have with its comment. */
    char block[8192];
    std::string carried;
    bool carriedNul = false;
    auto tooLong = [&number]() {
        ruv_dm_post_error("Reading data: line %d of the input file is longer than %d characters!", number + 1,
                          static_cast<int>(INPUT_RAW_LINE_LIMIT));
        return READ_CANNOT_OPEN;
    };
    /* Part of a line into `carried`: after a NUL only what is neither a
       NUL nor a blank, which strip refuses, so that a file padded with NULs
       is read at any length of them.  False when the line is too long. */
    auto carry = [&carried, &carriedNul](const char *part, size_t n) {
        for (size_t k = 0; k < n; ++k) {
            if (carriedNul && (part[k] == '\0' || IsSpace(part[k])))
                continue;
            carriedNul = carriedNul || part[k] == '\0';
            carried.push_back(part[k]);
        }
        return carried.size() <= INPUT_RAW_LINE_LIMIT;
    };
    for (;;) {
        bool failed = false;
        const size_t got = next(block, sizeof block, &failed);
        /* Room for the block's lines, in steps that at least double. */
        if (text && text->capacity() < text->size() + got)
            text->reserve(std::max(2 * text->capacity(), text->size() + got));
        size_t at = 0;
        while (at < got) {
            const char *lf = static_cast<const char *>(std::memchr(block + at, '\n', got - at));
            if (lf == nullptr) {
                if (!carry(block + at, got - at))
                    return tooLong();
                break;
            }
            const size_t length = static_cast<size_t>(lf - (block + at));
            bool ok;
            if (carried.empty()) {
                ok = strip(block + at, length);
            } else {
                if (!carry(block + at, length))
                    return tooLong();
                ok = strip(carried.data(), carried.size());
                carried.clear();
                carriedNul = false;
            }
            if (!ok)
                return READ_CANNOT_OPEN;
            at += length + 1;
        }
        if (got < sizeof block) {
            if (failed)
                return READ_CANNOT_OPEN;
            break;
        }
    }
    /* A last line without a line end is a line. */
    if (!carried.empty() && !strip(carried.data(), carried.size()))
        return READ_CANNOT_OPEN;
    return READ_OK;
}

/* The work file: "particle.wrk" made from the input file (in, when the
   caller has opened it, else source opened here), with the input-file line
   of each of its lines; *text, when given, gets the bytes written to it. */
int32_t StripLines(FILE *given, const char *source, const char *workFile, int32_t lineLimit,
                   std::vector<int> *sourceLines, std::string *text)
{
    struct Closer {
        void operator()(FILE *f) const { std::fclose(f); }
    };
    std::unique_ptr<FILE, Closer> owned;
    if (source == nullptr || workFile == nullptr || source[0] == '\0' || workFile[0] == '\0')
        return READ_CANNOT_OPEN;
    const size_t limit = static_cast<size_t>(lineLimit < INPUT_MIN_LINE_LIMIT ? INPUT_MIN_LINE_LIMIT : lineLimit);

    /* Writing the work file over the input file would destroy it. */
    std::error_code ec;
    if (std::filesystem::equivalent(source, workFile, ec) && !ec)
        return READ_CANNOT_OPEN;

    FILE *in = given;
    if (in == nullptr) {
        owned.reset(OpenRegularFile(source, "rb", INT64_MAX, nullptr));
        if (!owned)
            return READ_CANNOT_OPEN;
        in = owned.get();
    }
    /* The work file is a new file of the program's own: nothing found at
       its name, a link neither, is written through. */
    ReplacingFile work(workFile, Replacement::kNewFile);
    auto cannotCreate = [workFile, &work]() {
        PostErrorF("%s\n\nCannot create file!\n%s", ShortenPathForMessage(workFile), work.Reason().c_str());
        return READ_CANNOT_OPEN;
    };
    if (!work.IsOpen())
        return cannotCreate();
    const InputBlocks read = [in](char *block, size_t size, bool *failed) {
        const size_t got = std::fread(block, 1, size, in);
        *failed = got < size && std::ferror(in);
        return got;
    };
    /* A work file that took no more is named, with the system's reason. */
    bool workFailed = false;
    const int32_t stripped = StripBlocks(read, work.get(), limit, sourceLines, text, &workFailed);
    if (stripped != READ_OK) {
        if (workFailed) {
            work.Finish();
            return cannotCreate();
        }
        return stripped;
    }
    if (!work.Finish() || !work.Commit())
        return cannotCreate();
    return READ_OK;
}

/* The input file a list names is the one a save writes back into: kept
   (in full) when it is not the list's own name with ".inp".  False when it
   is another file and its full name does not fit the record: the save
   would write the list's own input file in its place. */
bool RememberInputFile(ScenarioRecord *s, const char *folder, const char *input)
{
    s->inputFile[0] = '\0';
    char own[SCEN_FILE_NAME_LEN + 8];
    MakeInputName(own, sizeof own, s->scenarioFile.name);
    /* Both names in full, at any length a path has, to tell them apart. */
    std::vector<char> named(kLongestPath), derived(kLongestPath);
    if (!ResolvePathIn(folder, input, named.data(), named.size()))
        return false;
    if (ResolvePathIn(folder, own, derived.data(), derived.size()) &&
#ifdef _WIN32
        CompareNoCase(named.data(), derived.data()) == 0
#else
        std::strcmp(named.data(), derived.data()) == 0
#endif
    )
        return true;
    if (std::strlen(named.data()) >= sizeof s->inputFile)
        return false;
    CopyText(s->inputFile, sizeof s->inputFile, named.data());
    return true;
}

/* True when the name, taken in the current folder, is the work file that
   reading a scenario writes there. */
bool IsWorkFile(const char *name)
{
    std::error_code ec;
    return std::filesystem::equivalent(name, INPUT_WORK_FILE, ec) && !ec;
}

/* True when the first line of the file with text (no blank line, no
   comment) begins with a quote, as the version line of every input file
   does, after a byte-order mark if the file starts with one; the file is
   read again from its start.  Only the file's first megabyte is looked
   at. */
bool StartsAsInputFile(FILE *in)
{
    const long kLookedAt = 1L << 20;
    bool found = false, quoted = false;
    long at = 0;
    char mark[sizeof kByteOrderMark - 1];
    if (std::fread(mark, 1, sizeof mark, in) != sizeof mark || std::memcmp(mark, kByteOrderMark, sizeof mark) != 0)
        std::rewind(in);
    for (int c; !found && at < kLookedAt && (c = std::fgetc(in)) != EOF; ++at) {
        if (c == ';') {
            while ((c = std::fgetc(in)) != EOF && c != '\n' && ++at < kLookedAt) {
            }
        } else if (!IsSpace(static_cast<char>(c)) && c != '\x1a') {
            found = true;
            quoted = c == '\'';
        }
    }
    std::rewind(in);
    return found && quoted;
}

}  // namespace

bool IsWorkFileName(const char *name)
{
    if (name == nullptr)
        return false;
    const char *leaf = name;
    for (const char *at = name; *at; ++at)
        if (*at == '/' || *at == '\\' || *at == ':')
            leaf = at + 1;
    return CompareNoCase(leaf, INPUT_WORK_FILE) == 0;
}

namespace {

void RefuseWorkFile(const char *name)
{
    PostErrorF("%s\n\nThis is the work file that reading a scenario writes in its folder, not a scenario.\n"
               "Please open the scenario's list file (*.mdp) or input file (*.inp).",
               ShortenPathForMessage(name));
}

/* Text as a read of a file in text mode gives it: up to a Ctrl-Z (the
   work file's lines have no CR before their LF to be taken out).  Text
   after it, other than blanks and Ctrl-Zs, would not be read: the file is
   refused, naming the line (false, the box shown). */
bool EndAtCtrlZ(std::string *text, const std::vector<int> &sourceLines)
{
#ifdef _WIN32
    const size_t end = text->find('\x1a');
    if (end == std::string::npos)
        return true;
    for (size_t at = end; at < text->size(); ++at)
        if ((*text)[at] != '\x1a' && !IsSpace((*text)[at])) {
            const size_t line = static_cast<size_t>(std::count(text->begin(), text->begin() + static_cast<long>(at), '\n'));
            ruv_dm_post_error("Reading data: line %d of the input file holds text after a Ctrl-Z, the end of the "
                              "text: it would not be read.",
                              line < sourceLines.size() ? sourceLines[line] : static_cast<int>(line) + 1);
            return false;
        }
    text->resize(end);
#else
    (void)text;
    (void)sourceLines;
#endif
    return true;
}

/* The current directory on entry comes back on every way out. */
class DirectoryGuard {
public:
    DirectoryGuard() { saved_ = ruv_fsys_get_dir(&dir_) != 0; }
    ~DirectoryGuard()
    {
        if (saved_)
            ruv_fsys_set_dir(&dir_);
    }
    DirectoryGuard(const DirectoryGuard &) = delete;
    DirectoryGuard &operator=(const DirectoryGuard &) = delete;

private:
    RUV_FILE_DIR dir_ = {{0}};
    bool saved_ = false;
};

/* The sections of the input file, in file order. */
class InputFileReader {
public:
    /* folder: the directory of the file read, in which its relative file
       names are taken. */
    InputFileReader(WorkText &work, ScenarioRecord *scenario, StartupRecord *startup, std::string folder)
        : w_(work), s_(scenario), st_(startup), folder_(std::move(folder))
    {
    }

    void Read(int16_t *obsolete)
    {
        /* A file whose version line is refused is no scenario read here:
           nothing of it is taken. */
        try {
            Version(obsolete);
        } catch (const ReadStop &) {
            throw ReadStop{READ_CANNOT_OPEN};
        }
        Titles();
        Hydrodynamics();
        ModelLine();
        NumericalParameters();
        Substances();
        Particles();
        PhysicalParameters();
        Wind();
        ModelSpecific();
        Timers();
        InitialCondition();
        ObservationPoints();
        OutputParameters();
        ZoomGrid();
        InstantaneousReleases();
        ContinuousReleases();
        UserDefinedReleases();
        DecayRates();
        SettlingVelocities();
        SedimentationErosion();
        w_.ExpectEnd();
        TablesOverPeriod();
    }

private:
    ProcessParameters *P() const { return s_->processParameters; }
    bool Oil() const { return s_->modelKind == MODEL_OIL; }
    bool SeveralLayers() const { return s_->hydLayers > 1; }
    /* Whether a grid gave the layers: without one (the *.hyd missing, or
       its grid unreadable) the file's own lines tell them. */
    bool LayersKnown() const { return s_->hydLayers > 0; }
    /* A line that tells the layers the file was written for (see
       releaseLayers): one, or several, at least `layers`. */
    void WrittenFor(int32_t layers)
    {
        s_->releaseLayers = layers > 1 ? std::max({s_->releaseLayers, layers, 2}) : std::max(s_->releaseLayers, 1);
    }

    /* Output columns: each substance, and after each oil fraction its
       dispersed and sticky parts. */
    int OutputColumns() const { return substances_ + 2 * oilFractions_; }
    int OutputColumnOf(int substance) const
    {
        return substance < oilFractions_ ? 3 * substance : substance + 2 * oilFractions_;
    }
    /* Settling columns: two per oil fraction, one per other substance; -1
       for the sticky part, which has none. */
    int SettlingColumnOf(int outputColumn) const
    {
        if (outputColumn < 3 * oilFractions_) {
            const int part = outputColumn % 3;
            return part == 2 ? -1 : 2 * (outputColumn / 3) + part;
        }
        return outputColumn - oilFractions_;
    }
    int SettlingColumns() const { return substances_ + oilFractions_; }
    /* The name of an output column: its substance's, with " disp" or
       " stick" for an oil fraction's parts. */
    std::string OutputColumnName(int outputColumn) const
    {
        const int substance = outputColumn < 3 * oilFractions_ ? outputColumn / 3 : outputColumn - 2 * oilFractions_;
        Substance *sub = nullptr;
        GE_ListGet(s_->substances, substance, &sub);
        const std::string name = sub != nullptr ? sub->name : "";
        const int part = outputColumn < 3 * oilFractions_ ? outputColumn % 3 : 0;
        return part == 0 ? name : name + (part == 1 ? " disp" : " stick");
    }

    /* Lines of one value, read whole. */
    float RealLine(const char *what)
    {
        LineFields f(w_, what);
        const float value = f.Real(what);
        f.End(what);
        return value;
    }
    int32_t IntLine(const char *what)
    {
        LineFields f(w_, what);
        const int32_t value = f.Int(what);
        f.End(what);
        return value;
    }
    int32_t CountLine(const char *what, int32_t max = INT32_MAX)
    {
        LineFields f(w_, what);
        const int32_t value = f.Count(what, max);
        f.End(what);
        return value;
    }
    std::string QuotedLine(int32_t maximum, const char *what)
    {
        LineFields f(w_, what);
        std::string text = f.Quoted(maximum, what);
        f.End(what);
        return text;
    }

    /* An absolute time from its offset to T0 in days, hours, minutes,
       seconds (the fields carry the sign of a time before T0). */
    void OffsetTime(int32_t d, int32_t h, int32_t m, int32_t sec, char *out, const char *what)
    {
        const double seconds = ((static_cast<double>(d) * 24.0 + h) * 60.0 + m) * 60.0 + sec;
        const char *time = AddSecondsToDateTime(s_->hydReferenceTime, seconds);
        if (time[0] == '\0')
            w_.Invalid("%s is out of range (%d %d %d %d after %s)", what, d, h, m, sec, s_->hydReferenceTime);
        CopyText(out, SCEN_TIME_LEN, time);
    }

    void OffsetLine(LineFields &f, char *out, const char *what)
    {
        const int32_t d = f.Int(what), h = f.Int(what), m = f.Int(what), sec = f.Int(what);
        OffsetTime(d, h, m, sec, out, what);
    }

    void TimeField(int flag, const char *what, char *out)
    {
        LineFields f(w_, what);
        char parsed[SCEN_TIME_LEN];
        if (!ParseTimeField(flag, f.Text().c_str(), parsed))
            w_.Invalid("%s is not a valid %s: %s", what, flag == 1 ? "duration" : "date", f.Text().c_str());
        for (int i = flag == 1 ? 2 : 0; i < 6; ++i)
            f.Int(what);
        f.End(what);
        CopyText(out, SCEN_TIME_LEN, parsed);
    }

    /* Rows of a table read number after number: with a time column (flag
       0: days, hours, minutes, seconds, held in minutes) or without (flag 1
       or 2: every row at time 0). */
    TablePtr ReadXYSeriesTable(int32_t rows, int series, int flag, const char *what, const std::string &name)
    {
        TablePtr table = NewTable(flag == 0 ? 1 : 0, series);
        std::vector<float> values(static_cast<size_t>(series));
        w_.BeginTable();
        for (int32_t r = 0; r < rows; ++r) {
            w_.BeginRow(name, r + 1);
            double minutes = 0.0;
            if (flag == 0)
                minutes = ReadRowTime(what);
            for (float &v : values)
                v = w_.Real(what);
            w_.EndRow();
            AppendRow(table.get(), minutes, values.data());
        }
        return table;
    }

    double ReadRowTime(const char *what)
    {
        const int32_t d = w_.Int(what), h = w_.Int(what), m = w_.Int(what), sec = w_.Int(what);
        return (static_cast<double>(d) * 24.0 + h) * 60.0 + m + sec / 60.0;
    }

    /* Rows of times (minutes) and valuesPerRow values each, stored at
       stride per row; rows of the table begun before (WorkText::BeginTable),
       which may go on over several calls. */
    void ReadTimeTableRows(std::vector<double> *times, std::vector<float> *values, int32_t rows,
                           int valuesPerRow, int stride, bool noTime, const char *what, const std::string &name)
    {
        for (int32_t r = 0; r < rows; ++r) {
            w_.BeginRow(name, r + 1);
            times->push_back(noTime ? 0.0 : ReadRowTime(what));
            const size_t base = values->size();
            values->resize(base + static_cast<size_t>(stride), 0.0f);
            for (int k = 0; k < valuesPerRow; ++k)
                (*values)[base + static_cast<size_t>(k)] = w_.Real(what);
            w_.EndRow();
        }
    }

    /* One row of output-column values mapped back to substance columns. */
    XYSeries *ReadSubstanceRow(const char *what, const std::string &name)
    {
        const int columns = OutputColumns();
        if (columns == 0 || substances_ == 0)
            return nullptr;
        TablePtr row = ReadXYSeriesTable(1, columns, 1, what, name);
        std::vector<float> in(static_cast<size_t>(columns)), out(static_cast<size_t>(substances_));
        double time = 0.0;
        SelectXYSeries(row.get(), XYS_ALL);
        EvaluateXYSeries(row.get(), XYS_ROW, 0, &time, in.data(), nullptr);
        for (int k = 0; k < substances_; ++k)
            out[static_cast<size_t>(k)] = in[static_cast<size_t>(OutputColumnOf(k))];
        TablePtr table = NewTable(0, substances_);
        AppendRow(table.get(), time, out.data());
        return table.release();
    }

    /* A file name of the file, held absolute: it names the same file
       whichever folder the scenario is saved into next. */
    std::string Resolved(const std::string &name) const
    {
        char full[SCEN_FILE_NAME_LEN];
        return ResolvePathIn(folder_.c_str(), name.c_str(), full, sizeof full) ? std::string(full) : name;
    }

    void Version(int16_t *obsolete)
    {
        std::string version = QuotedLine(kQuotedLimit, "version");
        /* The old tag is longer than a version: it is known before the
           version is cut to its 16 characters. */
        oldTag_ = Trimmed(version) == kOldTag ? 1 : 0;
        if (oldTag_)
            version = kOldTagVersion;
        /* A version of another layout would be read as some other one. */
        static const char *const known[] = {"V3.60.00", "V3.62.00", "V3.63.00", "V3.64.00", SCENARIO_CURRENT_VERSION};
        if (std::find(std::begin(known), std::end(known), Trimmed(version)) == std::end(known))
            w_.Invalid("unknown version '%s' (known: V3.60.00, V3.62.00, V3.63.00, V3.64.00, %s and %s)",
                       Trimmed(version).c_str(), SCENARIO_CURRENT_VERSION, kOldTag);
        CopyText(s_->version, SCEN_VERSION_LEN, version.c_str());
        layout_ = LayoutOf(s_->version);
        *obsolete = layout_.before366 ? 1 : 0;
    }

    void Titles()
    {
        for (std::string &title : titles_)
            title = QuotedLine(SCEN_TITLE_CHARS, "title");
    }

    /* The T0 line repeats the reference time of the *.hyd file; it stands
       in for that file when the file cannot be read, so that the times of
       the file keep their offsets.  A T0 line that cannot be read then is
       told: the times are held as offsets from a reference not known yet,
       which the *.hyd chosen later gives. */
    void Hydrodynamics()
    {
        const std::string t0 = w_.Line("T0 line");
        const int t0Line = w_.SourceLine();
        const std::string hyd = QuotedLine(kQuotedLimit, "name of the *.hyd file");
        const bool hydUnread = LoadHydrodynamics("", Resolved(hyd).c_str()) != 0;
        if (hydUnread && !ReferenceTimeFromT0Line(t0)) {
            s_->referenceOrigin = REFERENCE_UNKNOWN;
            ruv_dm_post_message("%s", Printf("Reading data: line %d of the input file, its T0 line\n%.100s\ngives no "
                                             "reference time (T0: yyyy.mm.dd hh:mm:ss), and its *.hyd file is "
                                             "missing.\nThe times of the file keep the days, hours, minutes and "
                                             "seconds it gives them: they count from the reference time of the "
                                             "*.hyd file chosen on the Hydrodynamics page.",
                                             t0Line, Trimmed(t0).c_str())
                                          .c_str());
        } else if (hydUnread) {
            s_->referenceOrigin = REFERENCE_GIVEN;
        }
        for (int i = 0; i < 3; ++i)
            CopyText(s_->titles[i], SCEN_TITLE_LEN, titles_[i].c_str());
    }

    /* The reference time the T0 line gives; false for none. */
    bool ReferenceTimeFromT0Line(const std::string &line)
    {
        const size_t at = line.find("T0:");
        int f[6] = {0, 0, 0, 0, 0, 0};
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at + 3, "%d.%d.%d %d:%d:%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]) != 6)
            return false;
        char time[32];
        std::snprintf(time, sizeof time, "%04d%02d%02d%02d%02d%02d", f[0], f[1], f[2], f[3], f[4], f[5]);
        if (std::strlen(time) != static_cast<size_t>(DATETIME_LEN) || !IsValidDateTime(time))
            return false;
        CopyText(s_->hydReferenceTime, SCEN_TIME_LEN, time);
        return true;
    }

    void ModelLine()
    {
        LineFields f(w_, "type of model");
        int32_t type = f.Int("type of model");
        if (layout_.before366)
            substanceLines_ = f.Count("number of substances");
        const int32_t tracks = f.Int("tracks switch");
        f.Int("extra output switch");
        const int32_t sedimentation = f.Int("sedimentation/erosion switch");
        f.End("type of model");
        P()->tracks = tracks == 1 ? 1 : 0;
        P()->sedimentationErosion = sedimentation == 1 ? 1 : 0;

        if (type == 2 && SeveralLayers()) {
            ruv_dm_post_error("%s\n%s", "Cannot choose temperature 2 layer model",
                              "in case of multi layer hydrodynamics!");
            type = 5;
        }
        if (type == 2 && !LayersKnown())
            WrittenFor(1);
        type_ = type;
        switch (type) {
        case 2: s_->modelKind = MODEL_TEMPERATURE; s_->temperatureVariant = 0; break;
        case 3: s_->modelKind = MODEL_RED_TIDE; break;
        case 4: s_->modelKind = MODEL_OIL; break;
        case 5: s_->modelKind = MODEL_TEMPERATURE; s_->temperatureVariant = 1; break;
        default: s_->modelKind = MODEL_TRACER; break;
        }
        s_->oilFractionCount = 0;

        if (layout_.before366) {
            LineFields extra(w_, Oil() ? "number of oil fractions" : "model line");
            extra.Int(Oil() ? "number of oil fractions" : "model value");
            if (Oil())
                oilFractions_ = extra.Count("number of oil fractions");
            extra.End(Oil() ? "number of oil fractions" : "model line");
        }
    }

    void NumericalParameters()
    {
        LineFields f(w_, "time step");
        f.Int("numerical scheme");
        const int32_t step = f.Int("time step");
        f.End("time step");
        if (step < 0)
            w_.Invalid("time step is negative (%d)", step);
        char *simulationStep = s_->timeGroups[TIME_GROUP_SIMULATION][TIME_STEP];
        if (step != 0) {
            const int32_t days = step / 86400;
            if (days > 99)
                w_.Invalid("time step of %d s is 100 days or more", step);
            std::snprintf(simulationStep, SCEN_TIME_LEN, "000000%02d%02d%02d%02d", days, step % 86400 / 3600,
                          step % 3600 / 60, step % 60);
        } else {
            CopyText(simulationStep, SCEN_TIME_LEN, s_->hydTimes[HYD_CONVERSION_STEP]);
        }

        LineFields d(w_, "vertical dispersion");
        const int32_t option = d.Int("vertical dispersion option");
        ::NumericalParameters *np = s_->numericalParameters;
        np->verticalDispersionOption = option == 0 ? 3 : 0;
        np->scale = d.Real("dispersion scale");
        np->dispersionCoefficient = d.Real("dispersion coefficient");
        d.End("vertical dispersion");
    }

    void Substances()
    {
        FreeSubstanceList();
        if (!layout_.before366) {
            LineFields f(w_, "number of substances");
            substanceLines_ = f.Count("number of substances");
            if (Oil())
                oilFractions_ = f.Count("number of oil fractions");
            f.End("number of substances");
        }
        if (!Oil())
            oilFractions_ = 0;
        if (3 * static_cast<int64_t>(oilFractions_) > substanceLines_)
            w_.Invalid("%d oil fractions need %lld substance lines, the file gives %d", oilFractions_,
                       3 * static_cast<long long>(oilFractions_), substanceLines_);
        const int32_t created = substanceLines_ - 2 * oilFractions_;
        if (created > SCEN_MAX_SUBSTANCES)
            w_.Invalid("%d substances (at most %d)", created, SCEN_MAX_SUBSTANCES);
        s_->oilFractionCount = oilFractions_;

        Substance *nh4 = nullptr;
        Substance *no3 = nullptr;
        for (int32_t k = 0; k < substanceLines_; ++k) {
            const std::string name = QuotedLine(kSubstanceNameLength, "substance name");
            if (!(k >= 3 * oilFractions_ || k % 3 == 0))
                continue;   /* the "disp" and "stick" lines of an oil fraction */
            Substance *sub = NewSubstance(name);
            if (s_->modelKind == MODEL_RED_TIDE) {
                if (name == "NH4_file")
                    nh4 = sub;
                else if (name == "NO3_file")
                    no3 = sub;
            }
        }
        substances_ = GE_ListCount(s_->substances);
        for (Substance *nutrient : {nh4, no3})
            if (nutrient != nullptr) {
                /* Held absolute, as the *.hyd file is; the placeholder of a
                   nutrient without a file names none. */
                const std::string name = QuotedLine(kQuotedLimit, "name of a nutrient data file");
                const std::string held = NamesNutrientFile(name.c_str()) ? Resolved(name) : name;
                CopyText(nutrient->dataFile, SCEN_DATA_FILE_LEN,
                         held.size() < SCEN_DATA_FILE_LEN ? held.c_str() : name.c_str());
            }
    }

    void FreeSubstanceList()
    {
        Substance *sub = nullptr;
        while (GE_ListCount(s_->substances) > 0) {
            const int i = GE_ListCount(s_->substances) - 1;
            GE_ListRemove(s_->substances, i, &sub);
            FreeSubstance(sub);
            if (i < SCEN_MAX_SUBSTANCES) {
                st_->substanceNames[i][0] = '\0';
                st_->concentrationUnits[i][0] = '\0';
                st_->massUnits[i][0] = '\0';
                st_->oilFlags[i] = 0;
            }
        }
    }

    Substance *NewSubstance(const std::string &name)
    {
        Substance *sub = CreateSubstance();
        if (sub == nullptr)
            OutOfMemory();
        const int index = GE_ListCount(s_->substances);
        CopyText(sub->name, SCEN_SUBSTANCE_NAME_LEN, name.c_str());
        const char *concentration = GetConcentrationUnit();
        char *mass = GetMassUnit();
        CopyText(sub->concentrationUnit, SCEN_UNIT_LEN, concentration ? concentration : "");
        CopyText(sub->massUnit, SCEN_UNIT_LEN, mass ? mass : "");
        sub->isOilFraction = Oil() && index < oilFractions_ ? 1 : 0;
        if (!GE_ListInsert(s_->substances, index, &sub)) {
            GE_Free(mass);
            FreeSubstance(sub);
            OutOfMemory();
        }
        CopyText(st_->substanceNames[index], SCEN_SUBSTANCE_TABLE_LEN, sub->name);
        CopyText(st_->concentrationUnits[index], SCEN_SUBSTANCE_TABLE_LEN, sub->concentrationUnit);
        CopyText(st_->massUnits[index], SCEN_SUBSTANCE_TABLE_LEN, mass ? mass : "");
        st_->oilFlags[index] = sub->isOilFraction;
        GE_Free(mass);
        return sub;
    }

    void Particles()
    {
        s_->numericalParameters->particleCount = CountLine("number of particles");
    }

    void PhysicalParameters()
    {
        ::PhysicalParameters *p = P()->physical;
        p->roughness = RealLine("roughness");
        p->dispersionA = RealLine("a coefficient of the horizontal dispersion");
        p->dispersionB = RealLine("b coefficient of the horizontal dispersion");
        p->windDrag = RealLine("wind drag");
        if (layout_.before366)
            p->waterDensity = 1024.0f;
        else
            p->waterDensity = RealLine("density of water");
    }

    /* The rows a wind, decay or settling count gives (a row of perRow
       numbers, a time and values).  A count of 1 followed by the next
       section (a line of one number that no row of the table begins, or
       the end of the file) gives none: files that leave the table out
       write it so.  Its row may stand on one line or run over several,
       one number a line too. */
    int32_t TableRows(int32_t count, int perRow) const
    {
        return count == 1 && w_.NumbersAhead() < 2 && !w_.RowAhead(perRow) ? 0 : count;
    }

    void Wind()
    {
        const int32_t rows = TableRows(CountLine("number of wind rows"), 4 + 2);
        /* Every row the count gives is read: the one row of a table of one
           is the wind of the whole run. */
        TablePtr wind = ReadXYSeriesTable(rows, 2, 0, "wind table row", "wind table");
        if (rows > 0) {
            Replace(&P()->physical->wind, std::move(wind));
            windRead_ = true;
        }
    }

    void ModelSpecific()
    {
        const int32_t count = w_.Count("number of model specific parameters");
        switch (type_) {
        case 3: {
            w_.CheckCount(count, "number of red tide parameters", RED_TIDE_VALUE_COUNT);
            P()->redTideCount = RED_TIDE_VALUE_COUNT;
            for (int32_t i = 0; i < count; ++i)
                P()->redTide[i] = w_.Real("red tide parameter");
            break;
        }
        case 4:
            OilParameters();
            break;
        case 2:
        case 5:
            Temperature(count);
            break;
        default:
            for (int32_t i = 0; i < count; ++i)
                w_.Real("model specific parameter");
            break;
        }
    }

    void Temperature(int32_t count)
    {
        for (int i = 0; i < kTemperatureValues; ++i)
            P()->temperature[i] = w_.Real("temperature parameter");
        const int32_t rows = w_.Count("number of intakes");
        if (static_cast<int64_t>(rows) * kIntakeValues + 12 != count) {
            ruv_dm_post_error("Reading data: error in line %d of the input file:\n"
                              "%d temperature parameters do not fit %d intakes (%lld expected)",
                              w_.SourceLine(), count, rows, static_cast<long long>(rows) * kIntakeValues + 12);
            throw ReadStop{READ_TEMPERATURE_MISMATCH};
        }
        if (type_ == 5) {
            Replace(&P()->intakes, ReadXYSeriesTable(rows, kIntakeValues, 1, "intake value", "intake table"));
            return;
        }
        TablePtr intakes = NewTable(0, SCEN_INTAKE_SERIES_TWO_LAYER);
        std::vector<float> row(kIntakeValues), kept;
        w_.BeginTable();
        for (int32_t r = 0; r < rows; ++r) {
            w_.BeginRow("intake table", r + 1);
            for (float &v : row)
                v = w_.Real("intake value");
            w_.EndRow();
            kept.assign(row.begin(), row.begin() + 4);
            kept.insert(kept.end(), row.begin() + 5, row.end());
            AppendRow(intakes.get(), 0.0, kept.data());
        }
        Replace(&P()->intakes, std::move(intakes));
    }

    void OilParameters()
    {
        if (layout_.before366) {
            ruv_dm_post_message("%s", "Obsolete input found\nThe oil input parameter \"Dispersion par. C0\"\n"
                                      "has been redefined as \"Kinematic Viscosity (cSt)\"\n"
                                      "Please check the chosen default!\n");
            ruv_dm_post_message("%s", "Obsolete input found\nNew oil input parameters were  added\n"
                                      "i.e. volatile fraction, emulsification fraction,\n"
                                      "max. water content and evap. fraction\nPlease check the chosen defaults!\n");
        }
        FreeOilFractions(P());
        for (int i = 0; i < substances_; ++i) {
            Substance *sub = nullptr;
            GE_ListGet(s_->substances, i, &sub);
            if (sub == nullptr || !sub->isOilFraction)
                continue;
            OilFraction *oil = CreateOilFraction();
            if (oil == nullptr)
                OutOfMemory();
            CopyText(oil->name, SCEN_OIL_NAME_LEN, sub->name);
            if (!GE_ListInsert(P()->oilFractions, GE_ListCount(P()->oilFractions), &oil)) {
                GE_Free(oil);
                OutOfMemory();
            }
            sub->oilFraction = oil;

            oil->evaporation = w_.Real("evaporation fraction");
            const int32_t option = w_.Int("oil dispersion option");
            if (option != 0 && option != 1)
                w_.Invalid("oil dispersion option is %d (0 or 1)", option);
            oil->dispersionOption = option;
            if (option == 0)
                oil->dispersionRate = w_.Real("oil dispersion rate");
            else if (layout_.before366)
                w_.Real("oil dispersion parameter");
            oil->stickyProbability = w_.Real("sticky probability");
            if (!layout_.before366) {
                oil->volatileFraction = w_.Real("volatile fraction");
                oil->emulsificationC1 = w_.Real("emulsification parameter C1");
                oil->maxWaterContentC2 = w_.Real("maximum water content C2");
                oil->emulsificationStart = w_.Real("evaporated fraction at which emulsification starts");
                oil->density = w_.Real("oil density");
                oil->viscosity = w_.Real("kinematic viscosity");
            }
        }
        if (layout_.before366) {
            const int32_t listed = w_.Count("number of listed releases");
            for (int32_t i = 0; i < listed; ++i) {
                listedReleases_.insert(w_.Int("number of a listed release"));
                w_.Real("value of a listed release");
                w_.Real("value of a listed release");
            }
            P()->minimumOilThickness = kOldMinimumOilThickness;
        } else {
            P()->minimumOilThickness = w_.Real("minimum thickness of the oil layer");
        }
        if (layout_.before362) {
            P()->coriolisAngle = 0.0f;
        } else if (!LayersKnown()) {
            /* Without the grid's layers the file tells whether it was written
               for several: its Coriolis line, a line of one number, comes
               before the timers' (which the count of constants announces,
               as far as a layout counts them). */
            const bool coriolis = w_.NumbersAhead() == 1;
            if (coriolis)
                P()->coriolisAngle = w_.Real("Coriolis deflection angle");
            WrittenFor(coriolis ? 2 : 1);
        } else if (SeveralLayers()) {
            P()->coriolisAngle = w_.Real("Coriolis deflection angle");
        }
    }

    void Timers()
    {
        auto &sim = s_->timeGroups[TIME_GROUP_SIMULATION];
        auto &map = s_->timeGroups[TIME_GROUP_MAP];
        auto &his = s_->timeGroups[TIME_GROUP_HISTORY];
        Offset("simulation start time", sim[TIME_START]);
        Offset("simulation stop time", sim[TIME_STOP]);
        TimeField(1, "take over time", s_->takeOverTime);
        Offset("map file start time", map[TIME_START]);
        Offset("map file stop time", map[TIME_STOP]);
        TimeField(1, "map file time step", map[TIME_STEP]);
        Offset("his file start time", his[TIME_START]);
        Offset("his file stop time", his[TIME_STOP]);
        TimeField(1, "his file time step", his[TIME_STEP]);
        TimeField(0, "reference date for output", s_->outputReferenceDate);
    }

    void Offset(const char *what, char *out)
    {
        LineFields f(w_, what);
        OffsetLine(f, out, what);
        f.End(what);
    }

    void InitialCondition()
    {
        InitialConditions *ic = s_->initialConditions;
        ic->option = 0;
        if (!Oil() || layout_.before366)
            return;
        const int32_t option = IntLine("initial condition option");
        if (option != 0 && option != 1)
            w_.Invalid("initial condition option is %d (0 or 1)", option);
        ic->option = option;
        /* Option 1 without a file chosen is written without the file's line
           by the writers before this one: the next line is then the count
           of the observation points. */
        if (option != 1 || !w_.QuotedAhead())
            return;
        const std::string name = QuotedLine(kQuotedLimit, "name of the initial condition file");
        CopyText(ic->iniFile, SCEN_INI_FILE_LEN, Resolved(name).c_str());
        ic->fileGiven = 1;
        FILE *file = std::fopen(ic->iniFile, "r");
        if (file != nullptr)
            std::fclose(file);
        else
            ruv_dm_post_message("Ini-file\n%s not found\nPlease check !!", name.c_str());
    }

    void ObservationPoints()
    {
        const int32_t count = CountLine("number of observation points");
        FreeLocations(s_->observationPoints);
        for (int32_t i = 0; i < count; ++i) {
            LineFields f(w_, "observation point");
            LocationPtr point(CreateLocation());
            if (!point)
                OutOfMemory();
            CopyText(point->name, SCEN_LOCATION_NAME_LEN,
                     f.Quoted(SCEN_LOCATION_NAME_CHARS, "name of the observation point").c_str());
            point->x = point->x2 = f.Real("x of the observation point");
            point->y = point->y2 = f.Real("y of the observation point");
            f.End("observation point");
            Append(s_->observationPoints, point.get());
            point.release();
            SendLocationToVisArea(NULL_WIN, kPageObservation, i, 0);
        }
    }

    void OutputParameters()
    {
        const int32_t rows = CountLine("number of recovery rows");
        if (rows > 0)
            Replace(&s_->outputOptions->recovery, ReadXYSeriesTable(rows, 1, 0, "recovery table row", "recovery table"));
        if (!layout_.before366)
            return;
        const int32_t psf = CountLine("number of PSF points");
        if (psf > 0)
            ruv_dm_post_message("%s", "Obsolete input found\nPSF method for output has been removed\n"
                                      "Consider standard output to zoom grid\nPlease check output!\n");
        w_.Line("PSF parameters");
        for (int32_t i = 0; i < psf; ++i)
            w_.Line("PSF point");
    }

    void ZoomGrid()
    {
        ::ZoomGrid *z = s_->outputOptions->zoomGrid;
        LineFields x(w_, "zoom grid x-start and x-end");
        z->xStart = z->xStart2 = x.Real("zoom grid x-start");
        z->xEnd = z->xEnd2 = x.Real("zoom grid x-end");
        x.End("zoom grid x-start and x-end");
        LineFields y(w_, "zoom grid y-start and y-end");
        z->yStart = z->yStart2 = y.Real("zoom grid y-start");
        z->yEnd = z->yEnd2 = y.Real("zoom grid y-end");
        y.End("zoom grid y-start and y-end");
        LineFields cells(w_, "zoom grid cells");
        const int32_t first = cells.Count("zoom grid cells");
        const int32_t second = cells.Count("zoom grid cells");
        cells.End("zoom grid cells");
        /* Before "V3.64.00" the cells in y came first. */
        z->cellsX = layout_.before364 ? second : first;
        z->cellsY = layout_.before364 ? first : second;
        GE_PointObject corners[2];
        std::memset(corners, 0, sizeof corners);
        corners[0].x = z->xStart;
        corners[0].y = z->yStart;
        corners[1].x = z->xEnd;
        corners[1].y = z->yEnd;
        GE_SetAreaBox(corners);
    }

    /* Name of a release ("unknown name %d" when empty), also kept in the
       record's release names. */
    void ReleaseName(Location *r, int numberInSection, int nameIndex)
    {
        std::string name = QuotedLine(SCEN_LOCATION_NAME_CHARS, "release name");
        if (name.empty())
            name = Printf("unknown name %d", numberInSection);
        CopyText(r->name, SCEN_LOCATION_NAME_LEN, name.c_str());
        CopyText(s_->releaseNames[nameIndex], SCEN_RELEASE_NAME_LEN, r->name);
    }

    /* The position line, and before "V3.64.00" the line after it with the
       depth fraction, radius and share. */
    void Position(Location *r, bool continuous)
    {
        LineFields f(w_, "release position");
        r->x = r->x2 = f.Real("x of the release");
        r->y = r->y2 = f.Real("y of the release");
        if (layout_.before364) {
            const int32_t layer = f.Int("release layer");
            f.End("release position");
            /* Over one layer the depth places the release, and the layer
               written there (0 in some files) is none. */
            SetLayer(r, Oil() || (!SeveralLayers() && layer < 1) ? 1 : layer);
            LineFields g(w_, "depth fraction, radius and share of the release");
            /* The depth from the fraction as written: 0.8 gives 20 %, as
               the file means, not the 19.999998 of a float's 0.8. */
            const double fraction = g.Double("depth fraction of the release");
            r->radius = g.Real("radius of the release");
            r->particleShare = g.Real("share of the particles");
            g.End("depth fraction, radius and share of the release");
            // Over several layers the layer places the release, as in the
            // later layouts: the depth is not kept, a save would not write it.
            r->depth = Oil() || SeveralLayers() ? 0.0f : static_cast<float>((1.0 - fraction) * 100.0);
            return;
        }
        if (Oil()) {
            SetLayer(r, 1);
            r->depth = 0.0f;
        } else if (SeveralLayers()) {
            SetLayer(r, f.Int("release layer"));
            r->depth = 0.0f;
        } else if (!LayersKnown()) {
            /* Without the *.hyd the layer count is not known: the line says
               whether its value is a layer (several layers) or a depth
               (one), and the scenario keeps which (releaseLayers), so that
               a *.hyd chosen later moves the release from where the file
               put it. */
            const float value = f.Real("layer or depth of the release");
            const bool layer = GivesLayer(f.Text(), value);
            r->depth = layer ? 0.0f : value;
            SetLayer(r, layer ? static_cast<int32_t>(value) : 1);
            WrittenFor(layer ? r->layer : 1);
        } else {
            r->depth = f.Real("depth of the release");
            SetLayer(r, 1);
        }
        f.End("release position");
        if (!continuous && !layout_.before366)
            return;
        LineFields g(w_, "radius and share of the release");
        r->radius = g.Real("radius of the release");
        r->particleShare = g.Real("share of the particles");
        g.End("radius and share of the release");
    }

    /* Whether a release's position line gives a layer: a whole number of
       1 to 1000 whose comment says so ("layer", or "depth under surface",
       as the writer puts them), or without either word written without a
       point. */
    static bool GivesLayer(const std::string &line, float value)
    {
        if (!(value >= 1.0f && value <= 1000.0f && value == std::floor(value)))
            return false;
        const size_t comment = line.find(';');
        if (comment != std::string::npos) {
            const std::string words = line.substr(comment);
            if (words.find("layer") != std::string::npos)
                return true;
            if (words.find("depth") != std::string::npos)
                return false;
        }
        const std::string numbers = line.substr(0, comment);
        const size_t end = numbers.find_last_not_of(" \t\r");
        const size_t begin = end == std::string::npos ? end : numbers.find_last_of(" \t", end);
        const std::string last = end == std::string::npos ? "" : numbers.substr(begin == std::string::npos ? 0 : begin + 1, end - begin);
        return last.find_first_of(".eE") == std::string::npos;
    }

    void SetLayer(Location *r, int32_t layer)
    {
        if (layer < 1)
            w_.Invalid("release layer is %d (1 or more)", layer);
        r->layer = layer;
        r->layerIndex = layer - 1;
    }

    void InstantaneousReleases()
    {
        const int32_t count = CountLine("number of instantaneous releases", SCEN_MAX_RELEASE_NAMES);
        FreeLocations(s_->instantaneousReleases);
        instantaneous_ = count;
        for (int32_t i = 0; i < count; ++i) {
            LocationPtr r(CreateLocation());
            if (!r)
                OutOfMemory();
            ReleaseName(r.get(), i + 1, i);
            Offset("release time", r->releaseTime);
            Position(r.get(), false);
            if (layout_.before366) {
                r->radiusOption = listedReleases_.count(i + 1) ? 1 : 0;
                // A computed radius: the one a later layout reads back,
                // which writes none.
                if (r->radiusOption != 0)
                    r->radius = kFayHoultRadius;
            } else {
                LineFields option(w_, "release radius option");
                r->radiusOption = option.Int("release radius option") != 0 ? 1 : 0;
                if (r->radiusOption != 0) {
                    r->radius = kFayHoultRadius;
                } else {
                    option.Rewind();
                    option.Int("release radius option");
                    r->radius = option.Real("release radius");
                }
                option.End("release radius option");
                r->particleShare = RealLine("share of the particles");
            }
            r->masses = ReadSubstanceRow("released mass", std::string("released masses of ") + r->name);
            Append(s_->instantaneousReleases, r.get());
            r.release();
            SendLocationToVisArea(NULL_WIN, kPageInstantaneous, i, 0);
        }
    }

    void ContinuousReleases()
    {
        const int32_t count = CountLine("number of continuous releases");
        /* Both kinds share the release names: the limit is on their sum. */
        if (count > SCEN_MAX_RELEASE_NAMES - instantaneous_)
            w_.Invalid("%d instantaneous and %d continuous releases: an input file holds at most %d releases in all",
                       instantaneous_, count, SCEN_MAX_RELEASE_NAMES);
        FreeLocations(s_->continuousReleases);
        s_->releaseNameCount = instantaneous_ + count;
        for (int32_t i = 0; i < count; ++i) {
            LocationPtr r(CreateLocation());
            if (!r)
                OutOfMemory();
            ReleaseName(r.get(), i + 1, instantaneous_ + i);
            Position(r.get(), true);
            if (!layout_.before366) {
                r->loadScale = w_.Real("scale factor for the load");
                r->interpolation = w_.Int("interpolation option");
                r->masses = ReadSubstanceRow("released concentration", std::string("released concentrations of ") + r->name);
                const int32_t rows = w_.Count("number of release rates");
                r->releaseRates =
                    ReadXYSeriesTable(rows, 1, 0, "release rate row", std::string("release rates of ") + r->name).release();
            }
            /* On the map at once: a read that stops later keeps the list
               and the map the same, index for index. */
            Append(s_->continuousReleases, r.get());
            r.release();
            SendLocationToVisArea(NULL_WIN, kPageContinuous, i, 0);
        }
        if (layout_.before366 && count > 0) {
            std::vector<Location *> releases(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i)
                GE_ListGet(s_->continuousReleases, i, &releases[static_cast<size_t>(i)]);
            for (Location *r : releases)
                r->loadScale = w_.Real("scale factor for the load");
            for (Location *r : releases)
                r->interpolation = layout_.before363 ? 1 : w_.Int("interpolation option");
            for (Location *r : releases)
                r->masses = ReadSubstanceRow("released concentration", std::string("released concentrations of ") + r->name);
            /* One rate table for all releases: a column per release. */
            const int32_t rows = w_.Count("number of release rates");
            std::vector<double> times;
            std::vector<float> rates;
            w_.BeginTable();
            ReadTimeTableRows(&times, &rates, rows, count, count, false, "release rate row", "release rates");
            for (int32_t i = 0; i < count; ++i) {
                TablePtr table = NewTable(1, 1);
                for (int32_t row = 0; row < rows; ++row)
                    AppendRow(table.get(), times[static_cast<size_t>(row)],
                              &rates[static_cast<size_t>(row) * static_cast<size_t>(count) + static_cast<size_t>(i)]);
                Replace(&releases[static_cast<size_t>(i)]->releaseRates, std::move(table));
            }
        }
    }

    void UserDefinedReleases()
    {
        const int32_t count = CountLine("number of user defined releases");
        FreeLocations(s_->userDefinedReleases);
        for (int32_t i = 0; i < count; ++i) {
            LocationPtr r(CreateLocation());
            if (!r)
                OutOfMemory();
            LineFields first(w_, "share and scale factor of a user defined release");
            r->particleShare = first.Real("share of the particles");
            r->loadScale = first.Real("scale factor for the load");
            first.End("share and scale factor of a user defined release");
            CopyText(r->name, SCEN_LOCATION_NAME_LEN, Printf("UD-%d", i + 1).c_str());
            LineFields start(w_, "start time and layer of a user defined release");
            OffsetLine(start, r->releaseTime, "start time of a user defined release");
            const int32_t layer = start.Int("layer of a user defined release");
            start.End("start time and layer of a user defined release");
            r->userLayer = layer;
            r->layerIndex = layer - 1;
            r->userOption = IntLine("option of a user defined release");
            CopyText(r->userText, SCEN_USER_TEXT_LEN, QuotedLine(kQuotedLimit, "text of a user defined release").c_str());
            if (r->userOption == 0) {
                LineFields stop(w_, "stop time of a user defined release");
                OffsetLine(stop, r->stopTime, "stop time of a user defined release");
                r->userWord3 = stop.Int("user defined release value");
                r->userWord4 = stop.Int("user defined release value") - 1;
                stop.End("stop time of a user defined release");
                r->substanceIndex = r->userWord3 - 1;
            }
            r->spare[0] = -1;
            r->closingWords[0] = 0;
            r->closingWords[1] = 0;
            Append(s_->userDefinedReleases, r.get());
            r.release();
        }
    }

    void DecayRates()
    {
        const int32_t rows = TableRows(CountLine("number of decay rows"), 4 + OutputColumns());
        if (OutputColumns() == 0) {
            /* Rows of times alone: nothing to keep. */
            std::vector<double> times;
            std::vector<float> none;
            w_.BeginTable();
            ReadTimeTableRows(&times, &none, rows, 0, 0, false, "decay table row", "decay rates");
            return;
        }
        /* Every row the count gives is read: the one row of a table of one
           holds the rates of the whole run. */
        TablePtr rates = ReadXYSeriesTable(rows, OutputColumns(), 0, "decay table row", "decay rates");
        if (rows < 1)
            return;
        Replace(&P()->decayRates, std::move(rates));
        decayRead_ = true;
    }

    void SettlingVelocities()
    {
        ProcessParameters *p = P();
        if (layout_.before363) {
            p->settlingExponent = 0.0f;
            p->refinementFactor = 1;
            p->refinementLabelIndex = 0;
        } else {
            p->settlingExponent = RealLine("exponent for c");
            /* Kept as the file gives it, and written back so; the page's
               list of ten choices shows the nearest until one is chosen. */
            const int32_t refinement = IntLine("grid refinement factor");
            p->refinementFactor = refinement;
            p->refinementLabelIndex = std::min(std::max(refinement, 1), kRefinementChoices) - 1;
        }
        const int perRow = layout_.before363 ? kOldSettlingValues : SETTLING_TABLE_COUNT;
        const int columns = OutputColumns();
        const int32_t rows = TableRows(CountLine("settling table dimension"), columns > 0 ? 4 + perRow : 4);
        if (rows < 1 || columns < 1)
            return;

        std::vector<double> times;
        std::vector<std::vector<float>> byColumn(static_cast<size_t>(columns));
        /* The columns' rows follow each other: one table of the file. */
        w_.BeginTable();
        for (int c = 0; c < columns; ++c) {
            std::vector<double> columnTimes;
            ReadTimeTableRows(&columnTimes, &byColumn[static_cast<size_t>(c)], rows, perRow, SETTLING_TABLE_COUNT,
                              false, "settling table row", "settling velocities of " + OutputColumnName(c));
            if (c == 0)
                times = columnTimes;
            if (layout_.before363)
                for (int32_t r = 0; r < rows; ++r) {
                    float *row = &byColumn[static_cast<size_t>(c)][static_cast<size_t>(r) * SETTLING_TABLE_COUNT];
                    row[SETTLING_VMIN] = 0.0f;
                    row[SETTLING_VMAX] = 1000.0f;
                }
        }
        /* Every row the dimension gives is read: the one row of tables of
           one holds the velocities of the whole run. */
        const int settlingColumns = SettlingColumns();
        std::vector<float> values(static_cast<size_t>(settlingColumns));
        for (int k = 0; k < SETTLING_TABLE_COUNT; ++k) {
            TablePtr table = NewTable(1, settlingColumns);
            for (int32_t r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    const int target = SettlingColumnOf(c);
                    if (target >= 0 && target < settlingColumns)
                        values[static_cast<size_t>(target)] =
                            byColumn[static_cast<size_t>(c)][static_cast<size_t>(r) * SETTLING_TABLE_COUNT + static_cast<size_t>(k)];
                }
                AppendRow(table.get(), times[static_cast<size_t>(r)], values.data());
            }
            Replace(&p->settling[k], std::move(table));
        }
        settlingRead_ = true;
    }

    /* The tables as a save writes them, over the period the file gives:
       one of a single row holds its values from the simulation start to
       its stop, one the file left out (or gave without a row) is the
       default of zeros.  What the file gave is thus kept and shown as the
       save will write it, and a second save writes the first's bytes. */
    void TablesOverPeriod()
    {
        ProcessParameters *p = P();
        const auto renew = [this](XYSeries **table, int slot) {
            if (XYSeries *fresh = TableOverPeriod(s_, nullptr, DefaultTableColumns(s_, slot)))
                Replace(table, TablePtr(fresh));
        };
        if (!windRead_)
            renew(&p->physical->wind, TABLE_SLOT_WIND);
        if (!decayRead_)
            renew(&p->decayRates, TABLE_SLOT_DECAY);
        for (int k = 0; k < SETTLING_TABLE_COUNT; ++k)
            if (!settlingRead_)
                renew(&p->settling[k], TABLE_SLOT_FIRST_SETTLING + k);
        CreateDefaultTables(s_, TABLE_SLOT_WIND);
        CreateDefaultTables(s_, TABLE_SLOT_DECAY);
        for (int slot = TABLE_SLOT_FIRST_SETTLING; slot <= TABLE_SLOT_LAST_SETTLING; ++slot)
            CreateDefaultTables(s_, slot);
        CreateDefaultTables(s_, TABLE_SLOT_RELEASE_RATES);
    }

    void SedimentationErosion()
    {
        ProcessParameters *p = P();
        if (!p->sedimentationErosion)
            return;
        p->criticalShearSedimentation = RealLine("critical shear stress for sedimentation");
        p->criticalShearErosion = RealLine("critical shear stress for erosion");
        p->chezy = RealLine("Chezy coefficient");
        if (layout_.before366)
            w_.Line("sedimentation/erosion parameter");
    }

    WorkText &w_;
    ScenarioRecord *s_;
    StartupRecord *st_;
    std::string folder_;
    Layout layout_ = {false, false, false, false};
    int16_t oldTag_ = 0;
    std::string titles_[3];
    int32_t type_ = 1;
    int32_t substanceLines_ = 0;
    int32_t oilFractions_ = 0;
    int substances_ = 0;
    int32_t instantaneous_ = 0;
    std::set<int32_t> listedReleases_;
    bool windRead_ = false;
    bool decayRead_ = false;
    bool settlingRead_ = false;
};

}  // namespace

int32_t ExtractQuoted(int32_t maximum, const char *line, char *destination)
{
    if (line == nullptr)
        return -1;
    const char *open = std::strchr(line, '\'');
    if (open == nullptr)
        return -1;
    const int32_t limit = maximum < kQuotedLimit ? maximum : kQuotedLimit;
    /* A quote inside the text is written twice. */
    const char *p = open + 1;
    int32_t n = 0;
    while (*p != '\0' && n < limit) {
        if (*p == '\'') {
            if (p[1] != '\'')
                break;
            ++p;
        }
        if (destination != nullptr)
            destination[n] = *p;
        ++n;
        ++p;
    }
    if (destination != nullptr)
        destination[n < 0 ? 0 : n] = '\0';
    return static_cast<int32_t>(p - line);
}

int16_t ParseTimeField(int flag, const char *text, char *output)
{
    if (output == nullptr)
        return 0;
    output[0] = '\0';
    if (text == nullptr)
        return 0;
    int f[6] = {0, 0, 0, 0, 0, 0};
    int first = flag == 1 ? 2 : 0;
    const char *p = text;
    for (int i = first; i < 6; ++i) {
        size_t used = 0;
        int32_t value = 0;
        if (!ScanFileInt(p, &value, &used))
            return 0;
        f[i] = value;
        p += used;
    }
    /* Each field must fit its digits: a day count of 100 or a negative
       field would break the 14-digit form. */
    if (f[0] < 0 || f[0] > 9999)
        return 0;
    for (int i = 1; i < 6; ++i)
        if (f[i] < 0 || f[i] > 99)
            return 0;
    char text14[32];
    std::snprintf(text14, sizeof text14, "%04d%02d%02d%02d%02d%02d", f[0], f[1], f[2], f[3], f[4], f[5]);
    if (flag == 1 ? !IsValidDuration(text14) : !IsValidDateTime(text14))
        return 0;
    std::memcpy(output, text14, static_cast<size_t>(DATETIME_LEN) + 1);
    return 1;
}

void SplitPathName(const char *path, char *directory, char *name, size_t nameSize)
{
    if (directory != nullptr)
        directory[0] = '\0';
    if (name != nullptr && nameSize > 0)
        CopyText(name, nameSize, path != nullptr ? path : "");
}

int32_t StripInputComments(const char *source, const char *workFile, int32_t lineLimit)
{
    return StripLines(nullptr, source, workFile, lineLimit, nullptr, nullptr);
}

int16_t ResolveInputName(char *destination, size_t size, const char *chosenName, std::string *reason)
{
    std::string unused;
    std::string &why = reason != nullptr ? *reason : unused;
    why = "The name cannot be a file's.";
    if (destination == nullptr || size == 0)
        return 0;
    destination[0] = '\0';
    const std::string name = chosenName != nullptr ? chosenName : "";
    if (name.empty())
        return 0;
    if (name.size() >= 4 && CompareNoCase(name.c_str() + name.size() - 4, ".inp") == 0) {
        CopyText(destination, size, name.c_str());
        return std::strlen(destination) == name.size() ? 1 : 0;
    }
    FILE *list = OpenRegularFile(name.c_str(), "r", INT64_MAX, nullptr, nullptr, &why);
    if (list == nullptr)
        return 0;
    std::string first;
    for (int c; (c = std::fgetc(list)) != EOF && c != '\n';) {
        if (first.size() == INPUT_RAW_LINE_LIMIT) {
            std::fclose(list);
            why = "Its first line is longer than a list file's can be.";
            return 0;
        }
        first += static_cast<char>(c);
    }
    std::fclose(list);
    /* The name is taken as written, but for the blanks after it, which
       the system drops from a name too: a blank before it is part of the
       name, as the model reads it. */
    char quoted[kQuotedLimit + 1];
    std::string input;
    if (ExtractQuoted(kQuotedLimit, first.c_str(), quoted) >= 0) {
        input = quoted;
        while (!input.empty() && IsSpace(input.back()))
            input.pop_back();
    }
    if (input.empty()) {
        why = "Its first line names no input file between single quotes.";
        return 0;
    }
    CopyText(destination, size, input.c_str());
    why.clear();
    return 1;
}

namespace {

/* The reading of the input file's text without its comments (stripped, the
   result of stripping it), in the scenario's folder. */
int32_t ReadStrippedText(ScenarioRecord *s, const char *folder, int32_t stripped, std::string text,
                         std::vector<int> sourceLines, int16_t *obsolete)
{
    if (stripped != READ_OK) {
        ruv_dm_post_error("%s", kStripFailed);
        return stripped;
    }
    if (!EndAtCtrlZ(&text, sourceLines))
        return READ_BAD_INPUT;

    WorkText work(std::move(text), std::move(sourceLines));
    int32_t result = READ_OK;
    // The locations go to the map without drawing, and the zoom-grid box's
    // drawing waits: each map window draws what was read once, at the end.
    GE_SuspendDrawing();
    try {
        InputFileReader(work, s, &g_startup, folder).Read(obsolete);
    } catch (const ReadStop &stop) {
        result = stop.result;
    }
    GE_ResumeDrawing();
    /* What the file brought is the user's: a save writes it back as read. */
    KeepScenarioBreaks(*s);
    return result;
}

}  // namespace

int32_t ReadInputFile(int16_t *obsolete)
{
    int16_t scratch = 0;
    if (obsolete == nullptr)
        obsolete = &scratch;
    *obsolete = 0;
    ScenarioRecord *s = &g_scenario;
    DirectoryGuard directory;

    char input[SCEN_FILE_NAME_LEN];
    if (!ruv_fsys_set_dir(&s->scenarioFile.dir)) {
        const std::string folder = s->scenarioFile.dir.path;
        ReportFileFailure(kCannotOpen, (folder.empty() ? std::string() : folder + "/" + s->scenarioFile.name).c_str(),
                          FolderUnreachedReason(folder.c_str()));
        return READ_CANNOT_OPEN;
    }
    /* The work file, chosen itself or named by a list, is no scenario:
       reading it would write the work file over it. */
    if (IsWorkFile(s->scenarioFile.name)) {
        RefuseWorkFile(s->scenarioFile.name);
        return READ_CANNOT_OPEN;
    }
    std::string why;
    if (!ResolveInputName(input, sizeof input, s->scenarioFile.name, &why)) {
        ReportFileFailure(kCannotOpen, s->scenarioFile.name, why);
        return READ_CANNOT_OPEN;
    }
    if (IsWorkFile(input)) {
        RefuseWorkFile(input);
        return READ_CANNOT_OPEN;
    }
    /* The file opened to see that it can be is the one stripped.  A file
       that no scenario could be is refused before its copy is made. */
    int status = REGULAR_FILE_MISSING;
    FILE *in = OpenRegularFile(input, "rb", INPUT_FILE_SIZE_LIMIT, &status, nullptr, &why);
    if (in == nullptr) {
        if (status == REGULAR_FILE_TOO_LARGE)
            PostErrorF("%s\n\nThis file is larger than an input file can be (%d MB): it is no scenario "
                       "and is not read.",
                       ShortenPathForMessage(input), static_cast<int>(INPUT_FILE_SIZE_LIMIT >> 20));
        else
            ReportFileFailure(kCannotOpen, input, why);
        return READ_CANNOT_OPEN;
    }
    if (!StartsAsInputFile(in)) {
        std::fclose(in);
        PostErrorF("%s\n\nThis file is no scenario: its first line holds no version between single quotes "
                   "(such as 'V3.66.00').",
                   ShortenPathForMessage(input));
        return READ_CANNOT_OPEN;
    }
    /* The files read are the scenario's: a save writes into them only
       while their names still lead to them. */
    ForgetFileIdentities();
    RememberFileIdentity(s->scenarioFile.name, nullptr);
    RememberFileIdentity(input, in);
    /* What a save of these files left when its program ended before it
       could remove it goes now. */
    RemoveLeftoverTemporaries(s->scenarioFile.name);
    RemoveLeftoverTemporaries(input);

    char folder[SCEN_FILE_NAME_LEN] = "";
    if (ruv_fsys_convert_dir_to_str(&s->scenarioFile.dir, folder, sizeof folder))
        ToForwardSlashes(folder);
    /* A list naming an input file that a save could not name again is
       refused before anything is read. */
    if (!RememberInputFile(s, folder, input)) {
        std::fclose(in);
        PostErrorF("%s\n\nThe list file names this input file, whose name with its folder is longer than %d "
                   "characters.\nA save could not write it back: please move it to a folder with a shorter name.",
                   ShortenPathForMessage(input), SCEN_FILE_NAME_LEN - 1);
        return READ_CANNOT_OPEN;
    }

    /* The lines are read as they were written to the work file, never
       from the file of that name, which another program may have
       replaced meanwhile. */
    std::vector<int> sourceLines;
    std::string text;
    const int32_t stripped = StripLines(in, input, INPUT_WORK_FILE, INPUT_LINE_LIMIT, &sourceLines, &text);
    std::fclose(in);
    return ReadStrippedText(s, folder, stripped, std::move(text), std::move(sourceLines), obsolete);
}

int32_t ReadInputTextForTests(const std::string &fileText, int16_t *obsolete)
{
    int16_t scratch = 0;
    if (obsolete == nullptr)
        obsolete = &scratch;
    *obsolete = 0;
    ScenarioRecord *s = &g_scenario;
    DirectoryGuard directory;
    if (!ruv_fsys_set_dir(&s->scenarioFile.dir))
        return READ_CANNOT_OPEN;
    char folder[SCEN_FILE_NAME_LEN] = "";
    if (ruv_fsys_convert_dir_to_str(&s->scenarioFile.dir, folder, sizeof folder))
        ToForwardSlashes(folder);
    if (!RememberInputFile(s, folder, s->scenarioFile.name))
        return READ_CANNOT_OPEN;
    size_t at = 0;
    const InputBlocks read = [&fileText, &at](char *block, size_t size, bool *failed) {
        const size_t got = std::min(size, fileText.size() - at);
        std::memcpy(block, fileText.data() + at, got);
        at += got;
        *failed = false;
        return got;
    };
    std::vector<int> sourceLines;
    std::string text;
    const int32_t stripped = StripBlocks(read, nullptr, INPUT_LINE_LIMIT, &sourceLines, &text, nullptr);
    return ReadStrippedText(s, folder, stripped, std::move(text), std::move(sourceLines), obsolete);
}

int16_t AskReadNewData(void)
{
    const int answer =
        ruv_dm_post_ask("Cancel", "OK", nullptr, "%s", "Data may be changed. Do you really want to read new data ?");
    return answer == 1 ? 1 : 0;
}

int32_t CmdOpen(RUV_WIN mainWindow)
{
    if (ModifiedFlag && !AskReadNewData())
        return 0;
    return OpenChosenScenario(mainWindow);
}

bool RefuseUnreadFile(int32_t result)
{
    if (result == READ_OK)
        return false;
    /* What was read is no copy of the file and nothing of it is kept: the
       editor holds a new scenario, as File New leaves it, and no Save can
       write the part read over the file. */
    ResetToNewScenario(&g_scenario);
    ShowNewScenario();
    if (result != READ_CANNOT_OPEN)
        ruv_dm_post_error("%s", "The file was not read to its end and is not taken:\n"
                                "the editor holds a new scenario, and the file is left as it was.");
    return true;
}

int32_t OpenChosenScenario(RUV_WIN mainWindow)
{
    ScenarioRecord *s = &g_scenario;
    /* A cancelled dialog leaves the scenario as it is. */
    RUV_FILE_SPEC chosen = s->scenarioFile;
    SelectFile("mdp", "Select an existing Quarnex-TRAZ master file or input file", 1, &chosen);
    if (chosen.name[0] == '\0')
        return 0;

    ResetScenario(s);
    /* The map shows the grid of the scenario opened, or none.  The grid
       shown stays while the file is read, so that a file over the model
       shown finds its grid, cell index and all, as it was; a read that
       takes no grid takes it away after. */
    g_startup.gridAvailable = 0;
    s->scenarioFile = chosen;
    /* The folder of the file opened: the file's names are taken in it, and
       a Save writes them relative to it. */
    SetScenarioFolder(&g_startup, &chosen.dir);
    /* The title names the file once it is read, with its grid. */
    ShowScenarioBeingRead();
    int16_t obsolete = 0;
    const int32_t result = ReadInputFile(&obsolete);
    if (!g_startup.gridAvailable)
        GE_FreeGrid();
    if (RefuseUnreadFile(result))
        return result;

    BuildScenarioPath();
    UpdateMainTitle();
    EnablePageButtons();
    EnableInitialConditionButton(s->modelKind == MODEL_OIL ? 1 : 0);
    ruv_menu_set_item_enabled(mainWindow, kMenuSave, TRUE);
    ruv_menu_set_item_enabled(mainWindow, kMenuSaveAs, TRUE);

    /* What was converted is told of a file that was read: one that was not
       was refused above. */
    if (obsolete == 1) {
        switch (s->modelKind) {
        case MODEL_TEMPERATURE:
            ruv_dm_post_note("%s", "Temperature model no longer supported");
            RefuseScenarioSave("Temperature model no longer supported");
            ruv_menu_set_item_enabled(mainWindow, kMenuSave, FALSE);
            ruv_menu_set_item_enabled(mainWindow, kMenuSaveAs, FALSE);
            break;
        case MODEL_OIL:
            ruv_dm_post_message("%s", "Obsolete input found\nRelease scenario for oil has been modified\n"
                                      "1. Oil releases are always at water surface\n"
                                      "2. Oil releases are restricted to floating fractions only\nPlease check!\n");
            break;
        case MODEL_RED_TIDE:
            if ((s->redTideSwitch & 0xFFFF) != 1) {
                ruv_dm_post_note("%s", "Red tide model no longer supported");
                break;
            }
            [[fallthrough]];   /* as a tracer */
        default:
            ruv_dm_post_message("%s", "Obsolete input found\nRelease scenario has been modified\nPlease check!\n");
            break;
        }
    }
    return result;
}

int32_t ReadMasterFile(const char *listFile, ScenarioRecord *scenario, StartupRecord *startup)
{
    CopyText(scenario->fileNames[FILE_HYD], SCEN_FILE_NAME_LEN, "- unknown name -");
    FILE *list = listFile != nullptr ? std::fopen(listFile, "r") : nullptr;
    if (list == nullptr) {
        statbar_set_title(MainWindow, "Reading data: filename.dat not found !");
        return 2;
    }
    std::vector<std::string> lines;
    {
        std::string line;
        int c;
        do {
            c = std::fgetc(list);
            if (c == EOF || c == '\n') {
                if (c == '\n' || !line.empty())
                    lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        } while (c != EOF);
        std::fclose(list);
    }
    auto quoted = [](const std::string &line) {
        char text[kQuotedLimit + 1] = "";
        ExtractQuoted(kQuotedLimit, line.c_str(), text);
        return std::string(text);
    };
    if (lines.empty()) {
        PostErrorF("%s", "Error reading Quarnex-TRAZ master file\nPlease check!");
        return 4;
    }
    CopyText(scenario->fileNames[6], SCEN_FILE_NAME_LEN, quoted(lines[0]).c_str());

    std::string expected = startup->scenarioFile.name;
    if (startup->mode == STARTUP_STAND_ALONE) {
        RUV_FILE_DIR dir;
        char text[SCEN_FILE_NAME_LEN];
        if (!ruv_fsys_get_dir(&dir) || !ruv_fsys_convert_dir_to_str(&dir, text, sizeof text)) {
            statbar_set_title(MainWindow, "Current directory not found!");
            return 9;
        }
        expected = std::string(text) + "/" + expected;
    }
    if (expected != scenario->fileNames[6]) {
        statbar_set_title(MainWindow, "Not valid Quarnex-TRAZ master file!");
        return 10;
    }
    const int slots[5] = {FILE_GRID_INDICES, FILE_TOTAL_GRID, FILE_GRID_COORDINATES, FILE_VOLUMES, FILE_FLOWS};
    if (lines.size() < 7) {
        PostErrorF("%s", "Error reading Quarnex-TRAZ master file\nPlease check!");
        return 4;
    }
    for (int i = 0; i < 5; ++i)
        CopyText(scenario->fileNames[slots[i]], SCEN_FILE_NAME_LEN, quoted(lines[static_cast<size_t>(i) + 2]).c_str());

    bool gridRead = false;
    if (scenario->fileNames[FILE_GRID_INDICES][0] != '\0' && scenario->fileNames[FILE_GRID_COORDINATES][0] != '\0') {
        gridRead = ReadGridTable(scenario, scenario->fileNames[FILE_GRID_INDICES]) == GRID_TABLE_READ;
        if (!gridRead)
            PostErrorF("Error reading grid file:\n%s\nPlease check", scenario->fileNames[FILE_GRID_INDICES]);
    } else {
        statbar_set_title(MainWindow, "Reading Quarnex-TRAZ master file: error finding grid files!");
    }
    startup->gridAvailable = gridRead ? 1 : 0;
    return 0;
}
