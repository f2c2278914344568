// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/string_grid.h"

#include <algorithm>

#include "platform/ui/bevel.h"

namespace trassa::ui {

// Stores a grid's texts, sizes and marks, paints them, and moves the current row by key or click.
// The lengths of colWidths_ and rowHeights_ are the column and row counts; the count setters
// resize cells_ and marks_ with them, which the unchecked indexing in Paint depends on. Paint and
// CellAt both take the cell layout from CellRect, so what is drawn and what is hit agree. Keys and
// clicks both end in SetRow, which decides whether a row may become current.
StringGrid::StringGrid(Control* parent) : Control(parent) {
  SetBounds(0, 0, 320, 120);
  SetColCount(5);
  SetRowCount(5);
}

void StringGrid::SetColCount(int n) {
  n = std::max(n, 0);
  colWidths_.resize(static_cast<std::size_t>(n), kDefaultColWidth);
  for (auto& r : cells_) r.resize(static_cast<std::size_t>(n));
  // Leaves at least one column unfixed when there are any. This only lowers the value: going from
  // 5 columns to 1 and back leaves fixedCols_ at 0.
  fixedCols_ = std::min(fixedCols_, std::max(n - 1, 0));
  Invalidate();
}

void StringGrid::SetRowCount(int n) {
  n = std::max(n, 0);
  rowHeights_.resize(static_cast<std::size_t>(n), defaultRowHeight_);
  cells_.resize(static_cast<std::size_t>(n));
  marks_.resize(static_cast<std::size_t>(n));
  for (auto& r : cells_) r.resize(colWidths_.size());
  fixedRows_ = std::min(fixedRows_, std::max(n - 1, 0));
  // Needs the new fixedRows_. The inner max keeps the upper bound from falling below the lower
  // one, as clamp requires: with 0 rows both are 0. Going from 5 rows to 3 moves row_ from 4 to 2.
  row_ = std::clamp(row_, fixedRows_, std::max(fixedRows_, n - 1));
  Invalidate();
}

void StringGrid::SetFixedCols(int n) {
  fixedCols_ = std::clamp(n, 0, std::max(ColCount() - 1, 0));
  Invalidate();
}

void StringGrid::SetFixedRows(int n) {
  fixedRows_ = std::clamp(n, 0, std::max(RowCount() - 1, 0));
  // The current row returns to the first unfixed one even if it was still allowed, and
  // OnSelectCell is not called.
  row_ = fixedRows_;
  Invalidate();
}

void StringGrid::SetDefaultRowHeight(int h) {
  defaultRowHeight_ = h;
  std::fill(rowHeights_.begin(), rowHeights_.end(), h);
  Invalidate();
}

void StringGrid::SetColWidth(int col, int w) {
  colWidths_.at(col) = w;
  Invalidate();
}

void StringGrid::SetLines(bool horizontal, bool vertical) {
  horzLines_ = horizontal;
  vertLines_ = vertical;
  Invalidate();
}

void StringGrid::SetRowSelect(bool on) {
  rowSelect_ = on;
  Invalidate();
}

void StringGrid::SetFont(const Font& f) {
  font_ = f;
  Invalidate();
}

Text1251 StringGrid::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void StringGrid::SetCell(int col, int row, Text1251 text) {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return;
  cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
  Invalidate();
}

void StringGrid::SetRow(int row) {
  // Refusing the row that is already current means OnSelectCell runs only on a real change.
  if (row < fixedRows_ || row >= RowCount() || row == row_) return;
  row_ = row;
  Invalidate();
  if (OnSelectCell) OnSelectCell();
}

bool StringGrid::RowMarked(int row) const {
  return row >= 0 && row < RowCount() && marks_[static_cast<std::size_t>(row)];
}

void StringGrid::SetRowMark(int row, bool marked) {
  if (row < 0 || row >= RowCount() || marks_[static_cast<std::size_t>(row)] == marked) return;
  marks_[static_cast<std::size_t>(row)] = marked;
  Invalidate();
}

Rect StringGrid::CellRect(int col, int row) const {
  const int hLine = horzLines_ ? kGridLineWidth : 0;
  const int vLine = vertLines_ ? kGridLineWidth : 0;
  int x = kBorder, y = kBorder;
  // With lines on and the default sizes, column 2 of row 1 starts at x = 2 + 65 + 65 = 132 and y =
  // 2 + 25 = 27.
  for (int c = 0; c < col; ++c) x += colWidths_[static_cast<std::size_t>(c)] + vLine;
  for (int r = 0; r < row; ++r) y += rowHeights_[static_cast<std::size_t>(r)] + hLine;
  return {x, y, x + colWidths_.at(col), y + rowHeights_.at(row)};
}

bool StringGrid::CellAt(int x, int y, int& col, int& row) const {
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c) {
      const Rect cell = CellRect(c, r);
      // A line belongs to the cell on its left or above it.
      const Rect withLines{cell.left, cell.top, cell.right + (vertLines_ ? kGridLineWidth : 0),
                           cell.bottom + (horzLines_ ? kGridLineWidth : 0)};
      if (withLines.Contains(x, y)) {
        col = c;
        row = r;
        return true;
      }
    }
  return false;
}

void StringGrid::Paint(Canvas& canvas) {
  const int w = Width(), h = Height();
  canvas.FillRect(ClientRect(), kClWindow);
  Canvas inner = canvas.Sub({kBorder, kBorder, w - kBorder, h - kBorder});
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c < ColCount(); ++c) {
      // CellRect counts from the grid's corner, while inner starts inside the border.
      const Rect cell = CellRect(c, r).Offset(-kBorder, -kBorder);
      const bool fixed = r < fixedRows_ || c < fixedCols_;
      const bool selected = !fixed && r == row_ && rowSelect_;
      Color back = fixed ? kClBtnFace : selected ? kClHighlight : kClWindow;
      Font font = font_;
      if (selected) font.color = kClHighlightText;
      inner.FillRect(cell, back);
      Canvas cellCanvas = inner.Sub(cell);
      cellCanvas.TextOut(kTextInset, kTextInset, font, cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
      // The line runs one pixel below the cell to fill the corner where the lines cross.
      if (vertLines_)
        inner.FillRect({cell.right, cell.top, cell.right + kGridLineWidth, cell.bottom + kGridLineWidth}, kClGridLine);
      if (horzLines_)
        inner.FillRect({cell.left, cell.bottom, cell.right + kGridLineWidth, cell.bottom + kGridLineWidth},
                       kClGridLine);
    }
    // Comes after the row's cells, so the mark lies over the last cell's text. Without columns,
    // CellRect would get column -1 and throw.
    if (RowMarked(r) && ColCount() > 0) {
      // A triangle pointing right, in the row's text colour.
      const Rect last = CellRect(ColCount() - 1, r).Offset(-kBorder, -kBorder);
      const bool selected = r >= fixedRows_ && r == row_ && rowSelect_;
      const Color colour = selected ? kClHighlightText : font_.color;
      const int tipX = last.right - kMarkInset;
      const int top = last.top + (last.bottom - last.top - kMarkHeight) / 2;
      for (int i = 0; i < kMarkHeight; ++i) {
        // For a height of 9 this gives 0 1 2 3 4 3 2 1 0, so the lines grow from 1 pixel to 5 and
        // shrink back.
        const int half = std::min(i, kMarkHeight - 1 - i);
        inner.HLine(tipX - kMarkHeight / 2, tipX - kMarkHeight / 2 + half + 1, top + i, colour);
      }
    }
  }
  PaintSunkenEdge(canvas, w, h);
}

bool StringGrid::WantsKey(Key key, ShiftState) const { return key == Key::Up || key == Key::Down; }

void StringGrid::KeyDown(Key key, ShiftState) {
  // At either end SetRow refuses the new row, so the selection stops there instead of wrapping
  // round.
  if (key == Key::Up) SetRow(row_ - 1);
  if (key == Key::Down) SetRow(row_ + 1);
}

void StringGrid::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  Control::MouseDown(button, shift, x, y);
  if (button != MouseButton::Left) return;
  SetFocus();
  int col = 0, row = 0;
  // A left click on a fixed cell takes the focus but leaves the current row alone.
  if (CellAt(x, y, col, row) && row >= fixedRows_ && col >= fixedCols_) SetRow(row);
}

}  // namespace trassa::ui
