#include "views/result_wnd.h"

#include <QPainter>
#include <ctime>

#include "app/main_frame.h"
#include "app/program_state.h"
#include "model/series_model.h"
#include "pictures/result_picture.h"
#include "views/show_dic_wnd.h"

namespace tesselo {

CResultWnd::CResultWnd(QWidget* parent, int childId) : CMyWnd(parent, childId) {
  ProgramRandomSource().Seed(static_cast<std::uint32_t>(std::time(nullptr)));
}

// An opened recognition is drawn in the last run's place.
void CResultWnd::PaintClient(QPainter& painter) {
  if (const OpenedRecognition* recognition = MainFrame->Recognition.get()) {
    const RunPicture& run = recognition->picture;
    PaintResult(painter, contentsRect(), run.model, run.foundWord, run.bands);
    return;
  }
  PaintResult(painter, contentsRect(), Model(), MainFrame->ShowDicWnd->FoundWord);
}

}  // namespace tesselo
