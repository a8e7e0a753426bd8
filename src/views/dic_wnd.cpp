#include "views/dic_wnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <span>
#include <string>

#include "app/document_commands.h"
#include "app/main_frame.h"
#include "app/message_box.h"
#include "app/program_language.h"
#include "app/program_state.h"
#include "formats/number_text.h"
#include "model/series_model.h"
#include "pictures/drawing.h"
#include "views/show_dic_wnd.h"

namespace tesselo {

CDicWnd::CDicWnd(QWidget* parent, int childId) : CMyWnd(parent, childId) {
  dictionary.SetObserver([this](DicTable::Repaint what) {
    update();
    if (what == DicTable::Repaint::DictionaryAndStatistics && MainFrame->ShowDicWnd != nullptr)
      MainFrame->ShowDicWnd->update();
  });
}

// The width holds the longest word rounded up to a multiple of 5 letters; the top row stays
// empty.
void CDicWnd::PaintClient(QPainter& painter) {
  const Alphabet* alphabet = Model().alphabet.get();
  FillClient(painter, colours::kBackground);
  if (dictionary.NWords < 1 || alphabet == nullptr) return;
  const int lettersAcross = ((dictionary.MaxLen - 1) / 5) * 5 + 5;
  if (!SetLogicalCoordinates(painter, lettersAcross * kLetterBoxWidth,
                             (dictionary.NWords + 1) * kLetterBoxHeight, ClientSize().height()))
    return;
  DrawDictionary(painter, *alphabet, dictionary);
}

// The rows, the empty top one included, share the client height.
std::optional<int> CDicWnd::RowAt(QPoint widgetPosition) const {
  if (!InClient(widgetPosition)) return std::nullopt;
  const int nWords = dictionary.NWords;
  return nWords - ((nWords + 1) * ClientPoint(widgetPosition).y()) / ClientSize().height() + 1;
}

QString CDicWnd::ToolTipAt(QPoint widgetPosition) const {
  const std::optional<int> row = RowAt(widgetPosition);
  if (!row || *row < 1 || *row > dictionary.NWords) return {};
  return WordToolTip(dictionary, *row);
}

// The row under the cursor, NWords + 1 for the empty top row, becomes the pattern number;
// only a row with a word is confirmed.
void CDicWnd::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  const std::optional<int> row = RowAt(position);
  if (event->button() != Qt::RightButton || !row) return;
  const QPoint click = ClientPoint(position);
  bool chosen = false;
  MainFrame->Documents().EditDictionary(QStringLiteral("Choose Pattern"), [&](DicTable& table) {
    chosen = table.ChoosePattern(*row);
  });
  if (chosen) ShowMessage(PatternChosenText(click, *row));
  update();
}

// The program's own confirmation gives the click's position; the English one names the word.
QString CDicWnd::PatternChosenText(QPoint click, int n) const {
  if (!SpeaksEnglish()) return QString::asprintf(kPatternChosen, click.x(), click.y(), n);
  return ProgramText(kPatternChosen).arg(n).arg(LettersText(dictionary.Words[n]));
}

QString LettersText(const DicWord& word) {
  return QString::fromStdString(
      formats::Joined(std::span<const int>(word.Letters).subspan(1, word.Len), ","));
}

QString WordToolTip(const DicTable& dictionary, int n) {
  QString tip = QString("Word %1: %2").arg(QString::number(n), LettersText(dictionary.Words[n]));
  if (n == dictionary.PatNum) tip += " (pattern)";
  return tip;
}

}  // namespace tesselo
