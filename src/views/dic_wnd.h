#pragma once
#include <optional>

#include "experiment/dictionary.h"
#include "views/my_wnd.h"

class QMouseEvent;

namespace tesselo {

// The dictionary window: the words typed so far, one row each with word 1 at the bottom,
// the pattern in bold blue. A right-click on a row makes its word the pattern; a word's
// tooltip gives its number and letters. It holds the dictionary itself.
class CDicWnd : public CMyWnd {
  Q_OBJECT

 public:
  // The confirmation of a pattern chosen with the mouse, filled with the click's client
  // position and the word's number; in English, with the word's number and letters.
  static constexpr char kPatternChosen[] =
      "Данное слово будет выбрано в качестве образца: \n x = %d, y = %d, PatNum = %d";

  CDicWnd(QWidget* parent, int childId);

  // The row at a widget position, counted from the bottom: its word's number, NWords + 1
  // for the empty top row; nothing off the client area.
  std::optional<int> RowAt(QPoint widgetPosition) const;

  QString ToolTipAt(QPoint widgetPosition) const override;

  DicTable dictionary;

 private:
  void PaintClient(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
  QString PatternChosenText(QPoint click, int n) const;
};

// A word's letters as a word file writes them: "3,11,16".
QString LettersText(const DicWord& word);

// The tooltip of word n of a dictionary, n from 1 to NWords: its number and its letters as a
// word file writes them, "Word 2: 3,11,16", followed by " (pattern)" for the pattern.
QString WordToolTip(const DicTable& dictionary, int n);

}  // namespace tesselo
