// The time tables of the process, release and output pages: fourteen
// table slots, each showing one kind of the scenario's time series in a
// table control and storing it back; regular tables generated from a step
// typed into window 186; the tables following a move of the simulation
// period; the row commands of the Table menus.  What a slot shows
// and reads back is decided in time_tables_core.h.
#ifndef TRAZ_EDITOR_TIME_TABLES_H
#define TRAZ_EDITOR_TIME_TABLES_H

#include <cstdint>
#include <string>
#include <vector>

#include "editor_services.h"
#include "period_tables.h"
#include "ruv.h"
#include "scenario.h"

// Shows the slot's series in a table on the parent window (slots 9 to 11:
// of the release with that index).
void SetTableData(ScenarioRecord *scenario, RUV_WIN parent, int slot, int index);
// Creates the slot's table with its headers (releaseName: slot 10's name
// record, may be NULL); rows over 1000 are refused with a box and cut.
RUV_WIN BuildTable(RUV_WIN parent, int slot, const char *releaseName, int rows, int columns);
// BuildTable, then every cell from rows x (first column + columns) texts.
RUV_WIN BuildAndFillTable(RUV_WIN parent, int slot, const char *releaseName, const char *const *cells, int rows,
                          int columns);
// Reads the slot's table back into the scenario; false, with the box of
// what is refused and the cell made current, when it cannot be read.
bool StoreTable(ScenarioRecord *scenario, int slot, int index);
// Whether the tables the user may have edited can be stored: those of the
// window given, or (NULL_WIN) every table shown on the screen.  When one
// cannot, its box (ended by end) names the cell, which gets the focus, a
// text being typed there gives way to the cell's text, and 0 is returned:
// whatever was about to store the tables keeps the user in them instead.
// A row of the six settling tables filled in some and left empty in
// others, which storing would drop from those, counts as such a table: its
// box names the first table and the row where it is empty ("Settling
// velocities, table A1, row 2") over Save's refusal of tables of different
// lengths, and shows that table with that row current.
int CheckShownTables(RUV_WIN window, const char *end);
// How many tables shown on the screen hold texts other than the
// scenario's tables (edits a store would take).
int ChangedShownTables(void);
// Whether a table shown on the screen cannot be stored for a cell other
// than one being typed (an empty cell of a row inserted, a time out of
// order): CheckShownTables(NULL_WIN) would refuse it, without a box.  A
// cell being typed is not counted: its check gives it its text back.
bool ShownTableHoldsRefusedCell(void);
// Those tables are filled again from the scenario: what was typed into
// them goes, as with a scenario the user agreed to drop.
void DropRefusedTables(void);
// CheckShownTables before another of the six settling tables is shown: a
// settling row left empty in some of them is not refused there, as the
// user goes to fill it.
int CheckTablesForSettlingKind(void);
void StoreTableOfSlot(int slot);
// A new series from the slot's table (mode 0 time rows, 1 row numbers,
// 2 no first column), NULL when there is no table or a cell is refused.
XYSeries *TableToXYSeries(int slot, int mode);

// After g_scenario took a scenario worked out on a copy, `was` holding
// what it held: the tables that follow the period are marked filled, as
// after a move of the period, and those open are built again from it; the
// rates generator stays with its release.
void PeriodTablesReplaced(const ScenarioRecord &was);

// Stores the tables of the continuous release's table window (sub-pane
// index) into the release and checks that its rates cover the simulation
// (a box for each end that does not); 1 when they do.
int StoreReleaseTableAndCheck(int index, int release);

// Window 186 and the table panes.
void SelectTablePane(RUV_WIN window);
// SelectTablePane, then window 186 under the task window.
void OpenTableEditor(RUV_WIN pane);
// Closes window 186 when it is up, without checking its step.
void CloseTableEditor(void);
// Closes window 186 opened for a continuous release's rates once that
// release is gone or its tables window no longer shows them.
void FollowReleaseGenerator(void);
void GenerateTimeTable(RUV_WIN window);
void SetDefaultTableStep(RUV_WIN window);
int32_t TableEditorHandler(RUV_WIN window, RUV_EVENT *event);
void ShowSettlingTable(RUV_WIN window, int slot);

// The table controls built on the substance set (decay rates, settling
// velocities, released masses and concentrations) destroyed and the
// release windows hidden, so nothing is stored from a table built for
// another set; they are built again when shown.
void ForgetSubstanceTables(void);

// The Table menu's row commands on the focused table.
void InsertTableRow(void);
void CopyTableRow(void);
void DeleteTableRow(void);
void CopyTableValue(void);

int IsValidTableCell(RUV_WIN table, int row, int column);
char *TableCellCallback(RUV_WIN table, int32_t code, int32_t row, int32_t column, char *text);
RUV_WIN GetTableOfSlot(int slot);
// Trace of the focused cell of the slot's table on standard output.
void ShowRememberedEditValue(int slot);
// 1 when the row's time fits the simulation start, stop and step; else a
// message and cell (0, 0) of the window's table made current.
int CheckTableRowTime(RUV_WIN window, int unused, int row, int lastRow, const char *text);
// 1 when the first text of every row is a valid date-time.
int AreDateTimeCells(const char *const *cells, int unused, int rows, int columns);

#endif
