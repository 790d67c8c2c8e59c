// Attaches to a combo box and makes its drop-down list tall enough for every item and wide enough for
// the widest; near the bottom of the screen the list opens upwards. A list taller than the screen is
// held to the screen and scrolls; one wider than the space right of it moves left.
#pragma once

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QRect>

class CFullDrop : public QObject {
    Q_OBJECT
public:
    explicit CFullDrop(QObject* parent = nullptr);
    ~CFullDrop() override;

    // Attaches to a combo box (null detaches); attaching another one releases the first.
    void setCombo(QComboBox* combo);
    QComboBox* combo() const { return m_combo; }

    // Where the list goes: count items of itemHeight plus the list's frame (both edges together),
    // above the combo box when it would run past the screen's bottom; at the list's own left and
    // width, or contentWidth when that is wider (never wider than the screen, and moved left so it
    // ends on it).
    static QRect ListGeometry(const QRect& listRect, const QRect& comboRect, int itemHeight, int count,
                              int frame, const QRect& screen, int contentWidth = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resizeList();
    QPointer<QComboBox> m_combo;
    QPointer<QWidget> m_container;
};
