#include "views/my_wnd.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "pictures/logical_mapping.h"

namespace tesselo {

CMyWnd::CMyWnd(QWidget* parent, int childId) : QFrame(parent), childId_(childId) {
  // A raised edge on either side of a band: 1 + 2 + 1 pixels.
  setFrameStyle(QFrame::Box | QFrame::Raised);
  setLineWidth(1);
  setMidLineWidth(kSizingBorder - 2);
  setGeometry(0, 0, 0, 0);
  show();
}

QPoint CMyWnd::ClientPoint(QPoint widgetPosition) const {
  return widgetPosition - contentsRect().topLeft();
}

bool CMyWnd::SetLogicalCoordinates(QPainter& painter, int Wx, int Wy, int originY) const {
  return MapLogical(painter, contentsRect(), Wx, Wy, originY);
}

void CMyWnd::FillClient(QPainter& painter, const QColor& colour) const {
  painter.fillRect(contentsRect(), colour);
}

QString CMyWnd::ToolTipAt(QPoint) const { return {}; }

// A place with nothing to name hides any tooltip shown and leaves the event unaccepted.
bool CMyWnd::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QFrame::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString tip = ToolTipAt(help->pos());
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), tip, this);
  }
  return true;
}

void CMyWnd::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    // A fresh drawing context fills with a white brush, as the letter boxes expect.
    painter.setBrush(Qt::white);
    PaintClient(painter);
  }
  QFrame::paintEvent(event);
}

}  // namespace tesselo
