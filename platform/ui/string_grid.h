// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A grid of text cells.  Columns and rows have their own sizes; cells hold
// Windows-1251 texts, drawn 2 pixels right of and below the cell's top-left
// corner and clipped to the cell.  Lines of kGridLineWidth pixels separate
// the cells.  With whole-row selection the current row is drawn in the
// highlight colours whether or not the grid has the focus; a click selects
// the row under the pointer (and then clicks the grid).  With the keyboard's
// focus, Up and Down move the current row and Return or Space clicks the
// grid.  A row may carry a mark, a small triangle at its right end.  No
// editing, no scroll bars.
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/font.h"

namespace trassa::ui {

class StringGrid : public Control {
 public:
  explicit StringGrid(Control* parent = nullptr);

  int ColCount() const { return static_cast<int>(colWidths_.size()); }
  void SetColCount(int n);
  int RowCount() const { return static_cast<int>(rowHeights_.size()); }
  void SetRowCount(int n);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int n);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int n);
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int h);  // applies to every row
  int ColWidth(int col) const { return colWidths_.at(col); }
  void SetColWidth(int col, int w);
  int RowHeight(int row) const { return rowHeights_.at(row); }
  bool HorzLines() const { return horzLines_; }
  bool VertLines() const { return vertLines_; }
  void SetLines(bool horizontal, bool vertical);
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool on);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& f);

  // Cells by column and row; any column and row of the grid.  Reading a
  // cell outside the grid gives "", writing one outside is ignored.
  Text1251 Cell(int col, int row) const;
  void SetCell(int col, int row, Text1251 text);

  // The current row (the first non-fixed one until changed).
  int Row() const { return row_; }
  void SetRow(int row);
  NotifyEvent OnSelectCell;

  // The mark at the row's right end (a row that can be played, say).
  bool RowMarked(int row) const;
  void SetRowMark(int row, bool marked);

  // The cell rectangle in the grid's coordinates (inside the border).
  Rect CellRect(int col, int row) const;
  // The cell under a point, or false when the point is on no cell.
  bool CellAt(int x, int y, int& col, int& row) const;

  static constexpr int kBorder = 2;  // sunken frame around the cells
  static constexpr int kGridLineWidth = 1;
  static constexpr int kDefaultColWidth = 64;  // a new column's width
  static constexpr int kTextInset = 2;

  bool IsWindowed() const override { return true; }
  bool CanFocus() const override { return true; }
  void Paint(Canvas& canvas) override;
  void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  bool WantsKey(Key key, ShiftState shift) const override;
  void KeyDown(Key key, ShiftState shift) override;

  // The mark's size: a triangle pointing right, kMarkHeight pixels high and
  // kMarkHeight / 2 + 1 wide, kMarkInset pixels left of the row's end.
  static constexpr int kMarkHeight = 9;
  static constexpr int kMarkInset = 4;

 private:
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  std::vector<std::vector<Text1251>> cells_;  // [row][col]
  std::vector<bool> marks_;                   // [row]
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  int defaultRowHeight_ = 24;
  bool horzLines_ = true;
  bool vertLines_ = true;
  bool rowSelect_ = false;
  int row_ = 1;
  Font font_;
};

}  // namespace trassa::ui
