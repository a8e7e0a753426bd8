#pragma once
#include "views/my_wnd.h"

class QMouseEvent;

namespace tesselo {

// The dictionary statistics window: the picture of the dictionary and the last
// experiment's figures (PaintStatistics), with the found word on a grey band. A left-click
// on a row makes its word the pattern and runs the experiment again.
class CShowDicWnd : public CMyWnd {
  Q_OBJECT

 public:
  CShowDicWnd(QWidget* parent, int childId) : CMyWnd(parent, childId) {}

  int FoundWord = 0;  // the word the last estimation found, 0 for none

 private:
  void PaintClient(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace tesselo
