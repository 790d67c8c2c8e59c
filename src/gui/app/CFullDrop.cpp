/*
 * Resizes a combo box's list each time its pop-up window is shown. setCombo finds that window and
 * installs an event filter on it; the Show event then leads to resizeList, which measures the
 * items and the frame, and ListGeometry turns the measurements into a rectangle on the screen.
 * Both guarded pointers become null when their widgets are destroyed, so resizeList checks them
 * first.
 */
#include "gui/app/CFullDrop.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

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
                              int frame, const QRect& screen, int contentWidth) {
    const int width = qMin(qMax(listRect.width(), contentWidth), screen.width());
    // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting at 0,
    // a list 300 wide at 1800 moves to 1919 + 1 - 300 = 1620.
    const int left = qMax(screen.left(), qMin(listRect.left(), screen.right() + 1 - width));
    int height = count * itemHeight + frame;
    int top = listRect.top();
    if (height > screen.height()) {
        height = screen.height();
        top = screen.top();
    } else if (comboRect.bottom() + 1 + height > screen.bottom() + 1) {
        // Opens upwards: the list ends just above the combo box, or starts at the screen's top
        // when there is too little room.
        top = qMax(screen.top(), comboRect.top() - height);
    }
    return QRect(left, top, width, height);
}

bool CFullDrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_container && event->type() == QEvent::Show) resizeList();
    return QObject::eventFilter(watched, event);
}

void CFullDrop::resizeList() {
    if (!m_combo || !m_container) return;
    QAbstractItemView* view = m_combo->view();
    const int count = m_combo->count();
    const int itemHeight = count > 0 ? view->sizeHintForRow(0) : 0;
    const int frame = m_container->height() - view->viewport()->height();
    const QRect comboRect(m_combo->mapToGlobal(QPoint(0, 0)), m_combo->size());
    QScreen* screen = m_combo->screen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // Wide enough for the longest item, with room for the scroll bar of a list held to the screen; a
    // style that widens the list for its items itself keeps that width.
    QScrollBar* bar = view->verticalScrollBar();
    // The window's width outside the viewport; a visible scroll bar is taken out because its room
    // is added separately below.
    const int sides =
        m_container->width() - view->viewport()->width() - (bar->isVisible() ? bar->width() : 0);
    const QFontMetrics fm = view->fontMetrics();
    int textWidth = 0;
    for (int i = 0; i < count; ++i)
        textWidth = qMax(textWidth, fm.horizontalAdvance(m_combo->itemText(i)));
    // The same test as in ListGeometry, so room for the bar is added just when the height is held
    // to the screen.
    const bool scrolls = count * itemHeight + frame > screenRect.height();
    const int contentWidth =
        qMax(m_container->width(),
             textWidth + 2 * fm.averageCharWidth() + sides +
                 (scrolls ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) : 0));
    view->setTextElideMode(Qt::ElideNone);
    QRect listRect = m_container->geometry();
    listRect.setWidth(m_combo->width());
    m_container->setGeometry(
        ListGeometry(listRect, comboRect, itemHeight, count, frame, screenRect, contentWidth));
}
