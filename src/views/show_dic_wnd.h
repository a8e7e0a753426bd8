#pragma once
#include <optional>

#include "views/my_wnd.h"

class QMouseEvent;

namespace tesselo {

struct DicTable;

// The dictionary statistics window: the picture of the dictionary and the last
// experiment's figures (PaintStatistics), with the found word on a grey band. A left-click
// on a row makes its word the pattern and runs the experiment again; a word's tooltip gives
// its number and letters.
class CShowDicWnd : public CMyWnd {
  Q_OBJECT

 public:
  CShowDicWnd(QWidget* parent, int childId) : CMyWnd(parent, childId) {}

  // The word whose row holds a widget position (WordAtRow, below 1 under the words);
  // nothing off the client area and over the figures.
  std::optional<int> WordAt(QPoint widgetPosition) const;

  QString ToolTipAt(QPoint widgetPosition) const override;

  int FoundWord = 0;  // the word the last estimation found, 0 for none

 private:
  // The dictionary drawn: an opened recognition's, or the program's.
  const DicTable& ShownDictionary() const;

  void PaintClient(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace tesselo
