// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/label.h"

#include <algorithm>

namespace trassa::ui {

// Breaks text into lines, then sizes and draws a label from them. Fit and Paint both take their
// lines from Lines(), so the measured height matches what is drawn. Setters that can alter the
// lines store the value first and then call Fit. Fit sets the bounds through SetBounds, which
// calls Fit again only when a wrapped, auto-sized label got another width.
std::vector<Text1251> WrapText(const Font& font, Text1251View text, int width) {
  std::vector<std::string> lines;
  // Explicit line breaks first: CR LF, LF or CR.
  std::vector<std::string_view> paragraphs;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      paragraphs.push_back(text.substr(start, i - start));
      // Steps over the LF of a CR LF pair so that the pair ends one paragraph, not two. A text
      // that ends in a break still gives a last, empty line.
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  for (std::string_view para : paragraphs) {
    std::string line;
    std::size_t pos = 0;
    bool lineHasWord = false;
    while (pos < para.size()) {
      std::size_t wordStart = pos;
      while (wordStart < para.size() && para[wordStart] == ' ') ++wordStart;
      std::size_t wordEnd = wordStart;
      while (wordEnd < para.size() && para[wordEnd] != ' ') ++wordEnd;
      const std::string_view spaces = para.substr(pos, wordStart - pos);
      const std::string_view word = para.substr(wordStart, wordEnd - wordStart);
      std::string candidate = line;
      candidate.append(spaces);
      candidate.append(word);
      // The first word of a line is not tested, so a word wider than the label stays uncut. With
      // room for 5 equal characters, "ab  cd" needs 6: "ab" is pushed, "cd" starts the next line
      // and both spaces go.
      if (lineHasWord && !word.empty() && Canvas::TextWidth(font, candidate) > width) {
        lines.push_back(line);
        line.assign(word);
      } else {
        line = std::move(candidate);
      }
      if (!word.empty()) lineHasWord = true;
      pos = wordEnd;
    }
    lines.push_back(line);
  }
  return lines;
}

Label::Label(Control* parent) : Control(parent) { SetBounds(0, 0, 65, 13); }

std::vector<Text1251> Label::Lines() const {
  if (wordWrap_) return WrapText(font_, caption_, Width());
  // A width so large that only explicit breaks split the text.
  return WrapText(font_, caption_, 1 << 30);
}

void Label::Fit() {
  if (!autoSize_) return;
  const std::vector<std::string> lines = Lines();
  const int h = Canvas::TextHeight(font_) * static_cast<int>(lines.size());
  if (wordWrap_) {
    // Passing the width unchanged keeps SetBounds from calling Fit again.
    SetBounds(Left(), Top(), Width(), h);
    return;
  }
  int w = 0;
  for (const std::string& l : lines) w = std::max(w, Canvas::TextWidth(font_, l));
  SetBounds(Left(), Top(), w, h);
}

void Label::SetBounds(int left, int top, int width, int height) {
  const int oldWidth = Width();
  Control::SetBounds(left, top, width, height);
  if (autoSize_ && wordWrap_ && Width() != oldWidth) Fit();
}

void Label::SetCaption(Text1251 text) {
  caption_ = std::move(text);
  Fit();
  Invalidate();
}

void Label::SetFont(const Font& f) {
  font_ = f;
  Fit();
  Invalidate();
}

void Label::SetAutoSize(bool on) {
  autoSize_ = on;
  Fit();
}

// Turning wrap off on an auto-sized label replaces its width with the text's; turning it on again
// wraps at that width.
void Label::SetWordWrap(bool on) {
  wordWrap_ = on;
  Fit();
  Invalidate();
}

void Label::SetTransparent(bool on) {
  transparent_ = on;
  Invalidate();
}

void Label::SetColor(Color c) {
  color_ = c;
  Invalidate();
}

void Label::Paint(Canvas& canvas) {
  if (!transparent_) canvas.FillRect(ClientRect(), color_);
  const int lineHeight = Canvas::TextHeight(font_);
  int y = 0;
  for (const std::string& line : Lines()) {
    canvas.TextOut(0, y, font_, line);
    y += lineHeight;
  }
}

}  // namespace trassa::ui
