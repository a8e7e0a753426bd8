#pragma once
#include <QKeySequence>
#include <QList>
#include <QRect>

#include "views/my_wnd.h"

class QScrollBar;
class QWheelEvent;
class QResizeEvent;

namespace tesselo {

// The result window: the picture of the last experiment (PaintResult), with the estimate
// of the word the statistics window shows as found. Creating the window seeds the random
// source with the current time.
//
// The time axis zooms: Ctrl with the mouse wheel about the cursor, Ctrl+Plus (or Ctrl+=) and
// Ctrl+Minus about the middle, Ctrl+0 back to the whole signal. Zoomed in, a scroll bar under
// the picture, the wheel and Shift with the wheel scroll along the signal. The zoom is kept
// from one run to the next of the same length; a signal of another length is shown whole.
class CResultWnd : public CMyWnd {
  Q_OBJECT

 public:
  CResultWnd(QWidget* parent, int childId);

  // How many times the client area's width the time axis is drawn: 1 when it fits.
  double Zoom() const { return zoom_; }

 public slots:
  void ZoomIn();
  void ZoomOut();
  void ZoomToFit();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PaintClient(QPainter& painter) override;

  // A picture of a time axis of another length starts fitted.
  void FollowTimeAxis();
  // The zoom's commands, with their texts for the View menu, are the window's actions.
  void AddShortcuts(const QString& text, const QList<QKeySequence>& keys,
                    void (CResultWnd::*zoom)());
  // Zooms to `zoom`, within 1..MaxZoom(), keeping the time under picture column `anchor` in
  // its place.
  void ZoomAbout(double zoom, int anchor);
  // Where one sample of the picture shown takes several pixels.
  double MaxZoom() const;
  // The client area less the scroll bar.
  QRect PictureRect() const;
  int ZoomedWidth() const;
  void FitScrollBar();

  double zoom_ = 1;
  int shownUnits_ = 0;  // the length of the time axis the zoom was chosen for
  QScrollBar* scrollBar_ = nullptr;
};

}  // namespace tesselo
