/*
 * Shows the experiment picture on a time axis that can be drawn wider than the window, with a
 * horizontal scroll bar choosing which part is in view. zoom_ is the drawn axis width over the
 * picture width. Each zoom command and Ctrl with the wheel go through ZoomAbout, which clamps the
 * zoom, refits the scroll bar and keeps the anchored time in place. PaintClient first lets
 * FollowTimeAxis reset the zoom when the shown time axis changes length.
 */
#include "views/result_wnd.h"

#include <QAction>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/main_frame.h"
#include "app/program_state.h"
#include "model/series_model.h"
#include "pictures/result_picture.h"
#include "views/show_dic_wnd.h"

namespace tesselo {
namespace {

constexpr double kZoomStep = 2;           // per key press or wheel notch
constexpr double kMaxSampleWidth = 8;     // pixels of one sample at the greatest zoom
constexpr int kMaxZoomedWidth = 1 << 24;  // pixels, well within what a painter can address
constexpr double kWheelNotch = 120;       // angle delta of one notch of the wheel
constexpr int kScrollStepsPerPage = 10;   // a wheel notch scrolls a tenth of the picture

// An opened recognition, drawn in the last run's place; null for none.
const RunPicture* OpenedRun() {
  const OpenedRecognition* recognition = MainFrame->Recognition.get();
  return recognition != nullptr ? &recognition->picture : nullptr;
}

const SeriesModel& ShownModel() {
  const RunPicture* run = OpenedRun();
  return run != nullptr ? run->model : Model();
}

// The wheel's turn in notches, along whichever of its axes turned more.
double WheelNotches(const QWheelEvent& event) {
  const QPoint delta = event.angleDelta();
  // One notch gives 1.0, and a finer wheel gives fractions; a sideways turn counts when it is the
  // larger of the two.
  return (std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y()) / kWheelNotch;
}

}  // namespace

CResultWnd::CResultWnd(QWidget* parent, int childId)
    : CMyWnd(parent, childId), scrollBar_(new QScrollBar(Qt::Horizontal, this)) {
  ProgramRandomSource().Seed(static_cast<std::uint32_t>(std::time(nullptr)));
  scrollBar_->hide();
  connect(scrollBar_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
  AddShortcuts(QStringLiteral("Zoom &In"),
               {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
               &CResultWnd::ZoomIn);
  AddShortcuts(QStringLiteral("Zoom &Out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
               &CResultWnd::ZoomOut);
  AddShortcuts(QStringLiteral("&Fit to Window"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
               &CResultWnd::ZoomToFit);
}

void CResultWnd::ZoomIn() { ZoomAbout(zoom_ * kZoomStep, PictureRect().width() / 2); }

void CResultWnd::ZoomOut() { ZoomAbout(zoom_ / kZoomStep, PictureRect().width() / 2); }

// With zoom 1 the scroll range shrinks to 0, so the anchor is irrelevant and the axis shows from
// its start.
void CResultWnd::ZoomToFit() { ZoomAbout(1, 0); }

void CResultWnd::wheelEvent(QWheelEvent* event) {
  const double notches = WheelNotches(*event);
  if (event->modifiers() & Qt::ControlModifier) {
    const int anchor = ClientPoint(event->position().toPoint()).x();
    // Each notch doubles or halves the zoom: three notches in from 1 ask for 8, which ZoomAbout
    // then clamps.
    ZoomAbout(zoom_ * std::pow(kZoomStep, notches), anchor);
  } else {
    // A positive delta moves toward the start of the axis; one notch moves by one single step, a
    // tenth of the picture width.
    scrollBar_->setValue(scrollBar_->value() -
                         static_cast<int>(std::lround(notches * scrollBar_->singleStep())));
  }
  event->accept();
}

void CResultWnd::resizeEvent(QResizeEvent* event) {
  CMyWnd::resizeEvent(event);
  // A new width changes MaxZoom, so the zoom is clamped again before the scroll bar is refitted.
  zoom_ = std::min(zoom_, MaxZoom());
  FitScrollBar();
}

void CResultWnd::PaintClient(QPainter& painter) {
  FollowTimeAxis();
  const TimeAxisView view{ZoomedWidth(), scrollBar_->value()};
  if (const RunPicture* run = OpenedRun()) {
    PaintResult(painter, PictureRect(), run->model, run->foundWord, run->bands, view);
    return;
  }
  PaintResult(painter, PictureRect(), Model(), MainFrame->ShowDicWnd->FoundWord,
              ResultBands::kWithHiddenSequence, view);
}

void CResultWnd::FollowTimeAxis() {
  const int units = TimeAxisUnits(ShownModel());
  if (units == shownUnits_) return;
  shownUnits_ = units;
  zoom_ = 1;
  FitScrollBar();
}

void CResultWnd::AddShortcuts(const QString& text, const QList<QKeySequence>& keys,
                              void (CResultWnd::*zoom)()) {
  auto* action = new QAction(text, this);
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, zoom);
  addAction(action);
}

void CResultWnd::ZoomAbout(double zoom, int anchor) {
  const double oldWidth = std::max(1, ZoomedWidth());
  const double oldPosition = scrollBar_->value() + anchor;
  zoom_ = std::clamp(zoom, 1.0, MaxZoom());
  shownUnits_ = TimeAxisUnits(ShownModel());
  FitScrollBar();
  // Example: picture width 400 at zoom 2, scroll value 200 and anchor 200 give old position 400
  // out of 800; at zoom 4 this becomes 800 out of 1600, minus the anchor gives 600. The scroll bar
  // clamps the value to its range.
  scrollBar_->setValue(static_cast<int>(std::lround(oldPosition * ZoomedWidth() / oldWidth)) -
                       anchor);
  update();
}

double CResultWnd::MaxZoom() const {
  const double width = std::max(1, PictureRect().width());
  const double sampleWidthAtFit = width / TimeAxisUnits(ShownModel());
  // Width 800 with 1000 units gives 0.8 pixels a sample, so the zoom can go up to 10. The lower
  // bound 1 wins when a fitted sample is already wider than the limit.
  return std::clamp(kMaxSampleWidth / sampleWidthAtFit, 1.0, kMaxZoomedWidth / width);
}

QRect CResultWnd::PictureRect() const {
  QRect client = contentsRect();
  // Only the bottom moves, so showing the scroll bar changes the picture's height but never its
  // width.
  if (zoom_ > 1) client.setBottom(client.bottom() - scrollBar_->sizeHint().height());
  return client;
}

int CResultWnd::ZoomedWidth() const {
  return static_cast<int>(std::lround(PictureRect().width() * zoom_));
}

// The scroll bar lies under the picture while the time axis is wider than the picture, and
// spans the part of the axis left out.
void CResultWnd::FitScrollBar() {
  const QRect picture = PictureRect();
  scrollBar_->setVisible(zoom_ > 1);
  scrollBar_->setGeometry(picture.left(), picture.bottom() + 1, picture.width(),
                          contentsRect().bottom() - picture.bottom());
  // The range is the part of the zoomed axis beyond one picture width: width 400 at zoom 3 gives
  // 0..800.
  scrollBar_->setRange(0, std::max(0, ZoomedWidth() - picture.width()));
  scrollBar_->setPageStep(picture.width());
  scrollBar_->setSingleStep(std::max(1, picture.width() / kScrollStepsPerPage));
}

}  // namespace tesselo
