/*
 * Maps client pixels to letter numbers in a grid of 3 rows of 7, and uses that mapping for the
 * tooltips and the mouse. A left press stores the letter under the cursor in HotLetter so that
 * PaintClient draws that box differently. The release clears HotLetter and adds whatever letter is
 * under the cursor then to the dictionary through the documents' EditDictionary, with Shift also
 * finishing the word.
 */
#include "views/alph_wnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/document_commands.h"
#include "app/main_frame.h"
#include "app/program_state.h"
#include "model/series_model.h"
#include "pictures/drawing.h"
#include "views/dic_wnd.h"

namespace tesselo {

int CAlphWnd::LetterAt(QPoint client) const {
  const QSize size = ClientSize();
  const int rowHeight = size.height() / kRows;
  if (rowHeight == 0 || client.x() < 0 || client.y() < 0 || client.x() >= size.width()) return 0;
  const int row = client.y() / rowHeight;
  // Columns scale x against the whole width, so every pixel falls in a column: width 700 gives
  // column 6 for x 600..699. Rows use the truncated row height, so with height 100 each row is 33
  // pixels, and y 99 gives row 3, which is refused below.
  const int column = client.x() * kColumns / size.width();
  if (row >= kRows) return 0;
  return kColumns * row + column + 1;
}

QString CAlphWnd::ToolTipAt(QPoint widgetPosition) const {
  const int letter = LetterAt(ClientPoint(widgetPosition));
  return letter == 0 ? QString() : QString("Letter %1").arg(letter);
}

// Logical x runs over 0..1400 and y over -450..450, the rows of boxes from the top down.
void CAlphWnd::PaintClient(QPainter& painter) {
  const Alphabet* alphabet = Model().alphabet.get();
  // Half the grid's height, measured from the logical origin that SetLogicalCoordinates puts at
  // half the client height, so the rows are centred vertically; each row's lower edge lies one box
  // height further down.
  const int gridTop = kRows * kLetterBoxHeight / 2;
  if (alphabet == nullptr ||
      !SetLogicalCoordinates(painter, kColumns * kLetterBoxWidth, kRows * kLetterBoxHeight,
                             ClientSize().height() / 2))
    return;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const int letter = kColumns * r + c + 1;
      const int left = kLetterBoxWidth * c;
      const int lower = gridTop - kLetterBoxHeight * (r + 1);
      const bool hot = letter == HotLetter;
      DrawLetter(painter, *alphabet, letter, left, lower, left + kLetterBoxWidth,
                 lower + kLetterBoxHeight, 1, Qt::SolidLine, hot ? 3 : 1, 0, 0, hot ? 255 : 0);
    }
  }
}

void CAlphWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  HotLetter = LetterAt(ClientPoint(event->position().toPoint()));
  update();
}

// The letter added is the one under the cursor now, whichever was pressed.
void CAlphWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  HotLetter = 0;
  update();
  const int letter = LetterAt(ClientPoint(event->position().toPoint()));
  if (letter == 0) return;
  const bool finish = event->modifiers().testFlag(Qt::ShiftModifier);
  MainFrame->Documents().EditDictionary(
      QStringLiteral("Letter %1").arg(letter),
      [letter, finish](DicTable& dictionary) { dictionary.AddLetter(letter, finish); });
}

}  // namespace tesselo
