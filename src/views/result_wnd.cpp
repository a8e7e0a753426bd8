#include "views/result_wnd.h"

#include <QPainter>
#include <ctime>

#include "app/main_frame.h"
#include "model/random_source.h"
#include "model/series_model.h"
#include "pictures/result_picture.h"
#include "views/show_dic_wnd.h"

namespace tesselo {

CResultWnd::CResultWnd(QWidget* parent, int childId) : CMyWnd(parent, childId) {
  random_source::Seed(static_cast<std::uint32_t>(std::time(nullptr)));
}

void CResultWnd::PaintClient(QPainter& painter) {
  PaintResult(painter, contentsRect(), Model(), MainFrame->ShowDicWnd->FoundWord);
}

}  // namespace tesselo
