#pragma once
#include "views/my_wnd.h"

namespace tesselo {

// The result window: the picture of the last experiment (PaintResult), with the estimate
// of the word the statistics window shows as found. Creating the window seeds the random
// source with the current time.
class CResultWnd : public CMyWnd {
  Q_OBJECT

 public:
  CResultWnd(QWidget* parent, int childId);

 private:
  void PaintClient(QPainter& painter) override;
};

}  // namespace tesselo
