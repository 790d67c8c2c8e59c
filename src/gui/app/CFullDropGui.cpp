/*
 * Fits the height of a combo box's list to its items whenever the list's window is shown. setCombo
 * puts an event filter on that window, whose Show event calls resizeList; this measures the rows
 * and takes the final rectangle from ListGeometry. Only top and height are worked out there, while
 * left and width pass through unchanged.
 */
#include "gui/app/CFullDropGui.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QScreen>

CFullDrop::CFullDrop(QObject* parent) : QObject(parent) {}

CFullDrop::~CFullDrop() {
    setCombo(nullptr);
}

void CFullDrop::setCombo(QComboBox* combo) {
    if (m_container) m_container->removeEventFilter(this);
    m_container = nullptr;
    m_combo = combo;
    if (!combo) return;
    // The list lives in its own pop-up window, created with the view.
    m_container = combo->view()->parentWidget();
    if (m_container) m_container->installEventFilter(this);
}

QRect CFullDrop::ListGeometry(const QRect& listRect, const QRect& comboRect, int itemHeight, int count,
                              int frame, const QRect& screen) {
    int height = count * itemHeight + frame;
    int top = listRect.top();
    if (height > screen.height()) {
        height = screen.height();
        top = screen.top();
    } else if (comboRect.bottom() + 1 + height > screen.bottom() + 1) {
        // Ten rows of 20 with a frame of 2 need 202: under a box spanning 980 to 999 on a screen
        // 1080 high, 1000 + 202 passes 1080, so the top becomes 980 - 202 = 778.
        top = qMax(screen.top(), comboRect.top() - height);
    }
    return QRect(listRect.left(), top, listRect.width(), height);
}

bool CFullDrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_container && event->type() == QEvent::Show) resizeList();
    return QObject::eventFilter(watched, event);
}

void CFullDrop::resizeList() {
    if (!m_combo || !m_container) return;
    QAbstractItemView* view = m_combo->view();
    const int count = m_combo->count();
    // An empty list has no row to measure; its height is then the frame alone.
    const int itemHeight = count > 0 ? view->sizeHintForRow(0) : 0;
    const int frame = m_container->height() - view->viewport()->height();
    const QRect comboRect(m_combo->mapToGlobal(QPoint(0, 0)), m_combo->size());
    QScreen* screen = m_combo->screen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // The list is as wide as its combo box, so the record numbers at the end of long items stay out of view.
    QRect listRect = m_container->geometry();
    listRect.setWidth(m_combo->width());
    m_container->setGeometry(ListGeometry(listRect, comboRect, itemHeight, count, frame, screenRect));
}
