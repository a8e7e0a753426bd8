#include "views/show_dic_wnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/control_panel.h"
#include "app/main_frame.h"
#include "model/series_model.h"
#include "pictures/statistics_picture.h"
#include "views/dic_wnd.h"

namespace tesselo {

void CShowDicWnd::PaintClient(QPainter& painter) {
  PaintStatistics(painter, contentsRect(), Model(), MainFrame->DicWnd->dictionary, FoundWord);
}

// Rows are measured against the whole window's height, its sizing border included, from the
// top of the client area; a click on the figures does nothing.
void CShowDicWnd::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (event->button() != Qt::LeftButton || !InClient(position)) return;
  DicTable& dictionary = MainFrame->DicWnd->dictionary;
  const int y = ClientPoint(position).y();
  const int H = height();
  const int nWords = dictionary.NWords;
  if (y <= H / (nWords + 1)) return;
  dictionary.SetPatNum(nWords - ((nWords + 1) * y) / H + 1);
  update();
  MainFrame->Panel->OnCreateSeries();
}

}  // namespace tesselo
