/*
 * Measures the width a title needs and widens windows to it. An application-wide event filter
 * catches dialogs as they are shown or retitled and raises their width limits, while message boxes
 * are widened through their layout instead. Both ways share one needed width, capped at the
 * screen's available width.
 */
#include "gui/app/TitleWidth.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

class TitleFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A title changed while the dialog is hidden waits for its next show event.
        if (type == QEvent::Show || type == QEvent::WindowTitleChange) {
            auto* w = qobject_cast<QWidget*>(watched);
            // Dialogs only: the main window's title carries the open file's path and may be cut. Message
            // boxes are fitted as MessageBoxes makes them (FitMessageBoxToTitle).
            if (w && w->isWindow() && w->windowType() == Qt::Dialog && !qobject_cast<QMessageBox*>(w) &&
                (type == QEvent::Show || w->isVisible()))
                FitToTitle(w);
        }
        return QObject::eventFilter(watched, event);
    }
};

// The width the title needs, but no more than the screen has.
int neededWidth(const QWidget* window) {
    const int needed = TitleBarWidth(window);
    if (const QScreen* screen = window->screen()) return qMin(needed, screen->availableGeometry().width());
    return needed;
}

} // namespace

int TitleBarWidth(const QWidget* window) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics fm(font);
    const int bar =
        qMax(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), fm.height());
    // With a bar 30 pixels high and a title 200 wide this gives 200 + 5 * 30 = 350.
    return fm.horizontalAdvance(window->windowTitle()) + 5 * bar;
}

void FitToTitle(QWidget* window) {
    const int needed = neededWidth(window);
    // The maximum rises first so that the minimum never exceeds it: a width fixed at 300 that
    // needs 420 ends fixed at 420.
    if (window->maximumWidth() < needed) window->setMaximumWidth(needed);
    if (window->minimumWidth() < needed) window->setMinimumWidth(needed);
}

void FitMessageBoxToTitle(QMessageBox* box) {
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid) return FitToTitle(box);
    const QMargins margins = grid->contentsMargins();
    // The layout adds its margins around the spacer, so they come off here: 400 needed with
    // margins of 10 on each side leaves 380.
    const int width = neededWidth(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void FitEveryWindowToItsTitle() {
    // The filter is a child of the application, so the pointer turns null when that is destroyed
    // and a later application gets a new filter.
    static QPointer<TitleFitter> fitter;
    if (fitter || !qApp) return;
    fitter = new TitleFitter(qApp);
    qApp->installEventFilter(fitter);
}
