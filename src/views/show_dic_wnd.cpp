#include "views/show_dic_wnd.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "app/control_panel.h"
#include "app/document_commands.h"
#include "app/main_frame.h"
#include "app/program_state.h"
#include "model/series_model.h"
#include "pictures/statistics_picture.h"
#include "views/dic_wnd.h"

namespace tesselo {

const DicTable& CShowDicWnd::ShownDictionary() const {
  if (const OpenedRecognition* recognition = MainFrame->Recognition.get())
    return recognition->picture.dictionary;
  return MainFrame->DicWnd->dictionary;
}

// Rows are measured against the whole window's height, its sizing border included, from the
// top of the client area.
std::optional<int> CShowDicWnd::WordAt(QPoint widgetPosition) const {
  if (!InClient(widgetPosition)) return std::nullopt;
  return WordAtRow(ClientPoint(widgetPosition).y(), height(), ShownDictionary().NWords,
                   QFontMetricsF(font(), this));
}

QString CShowDicWnd::ToolTipAt(QPoint widgetPosition) const {
  const std::optional<int> word = WordAt(widgetPosition);
  if (!word || *word < 1) return {};
  return WordToolTip(ShownDictionary(), *word);
}

// An opened recognition is drawn in the last run's place.
void CShowDicWnd::PaintClient(QPainter& painter) {
  if (const OpenedRecognition* recognition = MainFrame->Recognition.get()) {
    const RunPicture& run = recognition->picture;
    PaintStatistics(painter, contentsRect(), run.model, run.dictionary, run.foundWord);
    return;
  }
  PaintStatistics(painter, contentsRect(), Model(), MainFrame->DicWnd->dictionary, FoundWord);
}

// A click on the figures does nothing, and neither does a click on the words of an opened
// recognition, which are not the dictionary's.
void CShowDicWnd::mousePressEvent(QMouseEvent* event) {
  const std::optional<int> word = WordAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !word || MainFrame->Recognition) return;
  MainFrame->Documents().EditDictionary(
      QStringLiteral("Choose Pattern"),
      [pattern = *word](DicTable& dictionary) { dictionary.SetPatNum(pattern); });
  update();
  MainFrame->Panel->OnCreateSeries();
}

}  // namespace tesselo
