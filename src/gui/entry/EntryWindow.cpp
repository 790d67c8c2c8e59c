#include "gui/entry/EntryWindow.h"

#include "core/app/Settings.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/DualMatchup.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/WeaponKeys.h"
#include "gui/app/frmAbout.h"
#include "gui/entry/frmChooseRefNum.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <iterator>

EntryWindow::EntryWindow(QWidget* owner, const QString& name) : QDialog(owner) {
    setObjectName(name);
    setWindowTitle("Enter Results");
}

EntryWindow::~EntryWindow() {
    if (m_typingAhead) qApp->removeEventFilter(this);
}

namespace {
QString weaponItemCaption(int weapon) {
    return QStringLiteral("Weapon %1").arg(weapon + 1);
}

// A key as typed, kept to be delivered later as a press or a release.
std::unique_ptr<QKeyEvent> keyCopy(const QKeyEvent& key, QEvent::Type type) {
    return std::make_unique<QKeyEvent>(type, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                                       key.count());
}
} // namespace

QMenuBar* EntryWindow::buildMenus(const EntryMenuLayout& l) {
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu("&File");
    if (l.save) {
        mSave = NamedAction(file, "&Save", "mSave");
        file->addSeparator();
    }
    mExit = NamedAction(file, "E&xit", "mExit");
    QMenu* weapon = bar->addMenu("&Weapon");
    for (int i = 0; i < 6; ++i) {
        mWeapon[i] = NamedAction(weapon, weaponItemCaption(i), QStringLiteral("mWeapon%1").arg(i));
        mWeapon[i]->setCheckable(true);
        connect(mWeapon[i], &QAction::triggered, this, [this, i] { mWeapon_Click(i); });
    }
    QMenu* round = bar->addMenu("R&ound");
    mPrevRound = NamedAction(round, "&Previous", "mPrevRound");
    mNextRound = NamedAction(round, "&Next", "mNextRound");
    if (!l.roundMoves) {
        mPrevRound->setEnabled(false);
        mNextRound->setEnabled(false);
    }
    round->addSeparator();
    for (int i = 0; i < 7; ++i) {
        mRound[i] =
            NamedAction(round, QStringLiteral("Round &%1").arg(i + 1), QStringLiteral("mRound%1").arg(i));
        mRound[i]->setCheckable(l.roundChecks);
        connect(mRound[i], &QAction::triggered, this, [this, i] { mRound_Click(i); });
    }
    round->addSeparator();
    mFinalFour = NamedAction(round, "&Final Four", "mFinalFour");
    if (l.strips) {
        m_stripCaption = l.stripCaption;
        QMenu* strips = bar->addMenu("&Strips");
        mPrevStrip = NamedAction(strips, "&Previous", "mPrevStrip");
        mNextStrip = NamedAction(strips, "&Next", "mNextStrip");
        strips->addSeparator();
        for (int i = 0; i < 4; ++i) {
            mStrip[i] = NamedAction(strips, l.stripCaption.arg(i + 1), QStringLiteral("mStrip%1").arg(i));
            mStrip[i]->setCheckable(true);
            connect(mStrip[i], &QAction::triggered, this, [this, i] { mStrip_Click(i); });
        }
        mGoto = NamedAction(bar, "&Go To...", "mGoto");
    }
    if (l.seed) mSeed = NamedAction(bar->addMenu("S&eed"), "&Seed Finals", "mSeed");
    mAutoDownload = NamedAction(bar->addMenu("&Tools"), "&Auto Download", "mAutoDownload");
    mAutoDownload->setCheckable(true);
    mAutoDownload->setChecked(Ctx().autoDownload);
    mAbout = NamedAction(bar->addMenu("&Help"), "&About...", "mAbout");
    connect(mAbout, &QAction::triggered, this, &EntryWindow::mAbout_Click);
    connect(mAutoDownload, &QAction::triggered, this, &EntryWindow::mAutoDownload_Click);
    if (layout()) layout()->setMenuBar(bar);
    return bar;
}

void EntryWindow::handOverTo(int round) {
    Ctx().curRound = qint16(round);
    m_handOver = round;
    // Once this window is hidden the window system gives the keyboard to the owner until the next
    // window has it: keys typed there meanwhile are the next window's too.
    if (m_typingAhead) m_keepOwnersKeys = true;
}

TypedKeys EntryWindow::takeHandOverKeys() {
    if (!m_handOver || !m_typingAhead) return {};
    // Keys the window system still holds for this window, now hidden, are taken before it goes.
    return TypedKeys{takeTypedAhead(), true};
}

void EntryWindow::replayHandedOver(TypedKeys typedAhead) {
    if (typedAhead.empty() && !typedAhead.typing) return;
    beginTypeAhead();
    m_keepOwnersKeys = true;
    m_typedAhead.insert(m_typedAhead.begin(), std::make_move_iterator(typedAhead.begin()),
                        std::make_move_iterator(typedAhead.end()));
    m_replayOnShow = true;
}

void EntryWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_replayOnShow) return;
    m_replayOnShow = false;
    // Keys typed to the owner while this window was being made wait in the window system's queue:
    // taken now, the last moment before this window blocks the owner, which would lose them unseen.
    QCoreApplication::processEvents();
    // Once the window's loop runs, so it is shown and its first score box has the focus.
    QTimer::singleShot(0, this, [this] { replayTypedAhead(); });
}

void EntryWindow::loadWeaponNames() {
    for (const auto& [w, name] : ReadWeaponNames(Ctx().dbConn)) {
        if (w < 0 || w >= 6) continue;
        m_weaponNames[size_t(w)] = name;
        mWeapon[size_t(w)]->setText(name);
    }
}

QString EntryWindow::weaponName(int weapon) const {
    if (weapon < 0 || weapon >= 6) return QString();
    // A weapon the file does not name keeps the caption its menu item was built with.
    const QString& name = m_weaponNames[size_t(weapon)];
    return name.isNull() ? weaponItemCaption(weapon) : name;
}

void EntryWindow::showStripNames(const std::map<int, QString>& names) {
    for (const auto& [s, name] : names) {
        if (s < 0 || s >= 4 || !mStrip[size_t(s)]) continue;
        m_stripNames[s] = name;
        mStrip[size_t(s)]->setText("Strip &" + name);
    }
}

QString EntryWindow::stripHeading(int stripset) const {
    const auto name = m_stripNames.find(stripset);
    QString caption = name != m_stripNames.end() ? QStringLiteral("Strip &") + name->second
                                                 : m_stripCaption.arg(stripset + 1);
    return caption.remove(QLatin1Char('&'));
}

void EntryWindow::showWeaponColour() {
    SetWeaponBackground(this, Ctx().curWeapon);
}

void EntryWindow::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}

void EntryWindow::mAutoDownload_Click() {
    // A settings file that cannot be written leaves the switch for this run only.
    Ctx().autoDownload = !Ctx().autoDownload;
    settings::setAutoDownload(Ctx().autoDownload);
    mAutoDownload->setChecked(Ctx().autoDownload);
}

bool EntryWindow::settleChanges(bool unsaved, const std::function<bool()>& save) {
    const MessageBoxes::Answer answer = MessageBoxes::askSaveChanges(unsaved);
    if (answer == MessageBoxes::Answer::Cancel) return false;
    if (answer == MessageBoxes::Answer::Yes) return save();
    return true;
}

bool EntryWindow::weaponKey(const QKeyEvent* e) {
    const int weapon = WeaponFromCtrlDigit(e);
    if (weapon < 0) return false;
    mWeapon_Click(weapon);
    return true;
}

void EntryWindow::beginTypeAhead() {
    // Keys still being replayed after an earlier Go To were typed after this "/": they are this scan's.
    while (!m_replay.empty()) {
        m_typedAhead.push_back(std::move(m_replay.front()));
        m_replay.pop_front();
    }
    if (m_typingAhead) return;
    m_typingAhead = true;
    // On the application, so a key is kept before any control of the window sees it.
    qApp->installEventFilter(this);
}

std::vector<std::unique_ptr<QKeyEvent>> EntryWindow::takeTypedAhead() {
    // Keys already queued behind the "/" belong to the scan as well: those of the window system and
    // those posted, which a nested event loop does not always deliver by itself.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(m_typedAhead);
    dropTypedAhead();
    return keys;
}

void EntryWindow::dropTypedAhead() {
    if (m_typingAhead) qApp->removeEventFilter(this);
    m_typingAhead = false;
    m_keepOwnersKeys = false;
    m_releasesMade.clear();
    m_typedAhead.clear();
}

bool EntryWindow::keepTypedAhead(QObject* watched, QEvent* event) {
    if (!m_typingAhead || event == m_feedingKey) return false;
    const QEvent::Type type = event->type();
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    if (m_chooser && w->window() == this) {
        // The chooser blocks no window (see runGoToChooser): this window takes no click meanwhile.
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            break;
        }
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // The chooser's own keys join the same line, so it takes them in the order typed.
    const bool chooser = m_chooser && w->window() == m_chooser;
    const bool owner = m_keepOwnersKeys && parentWidget() && w->window() == parentWidget()->window();
    if (w->window() != this && !chooser && !owner) return false; // a question's own keys stay its own
    auto* key = static_cast<QKeyEvent*>(event);
    // A key typed to the owner, or to this window once hidden, loses its release when that window is
    // blocked by the next one or gone: the release is kept with the press, and the real one, if it
    // comes in time, is not kept a second time.
    const std::pair<QWidget*, int> lone{w->window(), key->key()};
    if (type == QEvent::KeyRelease) {
        const auto made = std::find(m_releasesMade.begin(), m_releasesMade.end(), lone);
        if (made != m_releasesMade.end()) {
            m_releasesMade.erase(made);
            event->accept();
            return true;
        }
    }
    if (type != QEvent::ShortcutOverride) m_typedAhead.push_back(keyCopy(*key, type));
    if (type == QEvent::KeyPress && (owner || !isVisible())) {
        m_typedAhead.push_back(keyCopy(*key, QEvent::KeyRelease));
        m_releasesMade.push_back(lone);
    }
    // Taken: the key goes on to no parent, where it would be kept a second time.
    event->accept();
    feedChooser();
    return true;
}

int EntryWindow::runGoToChooser() {
    // Modal for no window: a window blocked by a modal one loses the keys the window system still sends
    // it while the chooser waits for the keyboard, before any filter sees them. This window keeps
    // receiving them, and the keeping hands every one to the chooser and lets no click through.
    frmChooseRefNum dlg(nullptr);
    dlg.setWindowModality(Qt::WindowModal);
    dlg.adjustSize();
    dlg.move(frameGeometry().center() - dlg.rect().center());
    m_chooser = &dlg;
    // Fed once the chooser's own loop runs, so the Enter of a scan closes a running chooser.
    QTimer::singleShot(0, &dlg, [this] {
        m_chooserRunning = true;
        feedChooser();
    });
    dlg.exec();
    m_chooserRunning = false;
    m_chooser = nullptr;
    return dlg.chosen();
}

void EntryWindow::feedChooser() {
    if (m_feeding || !m_chooserRunning) return;
    m_feeding = true;
    // In order, until a key closes the chooser: what follows is the next matchup's. An "Error" box
    // opened by a key runs its own loop; keys arriving meanwhile wait in line behind it.
    while (!m_typedAhead.empty() && m_chooser && m_chooser->isVisible()) {
        std::unique_ptr<QKeyEvent> key = std::move(m_typedAhead.front());
        m_typedAhead.erase(m_typedAhead.begin());
        if (key->type() != QEvent::KeyPress) continue;
        m_feedingKey = key.get();
        QApplication::sendEvent(m_chooser->tRefNum, key.get());
        m_feedingKey = nullptr;
    }
    m_feeding = false;
}

void EntryWindow::replayTypedAhead() {
    if (!m_typingAhead) return;
    // The keyboard comes back to this window a little after the chooser closes; until then keys are
    // kept, since a window that is not active acts on none of its keys.
    if (!isActiveWindow() && isVisible()) {
        activateWindow();
        QElapsedTimer waited;
        waited.start();
        while (!isActiveWindow() && waited.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // A key let go after its press reached the chooser (the Enter that closed it) is the chooser's.
    std::vector<std::unique_ptr<QKeyEvent>> kept;
    std::vector<int> pressed;
    for (auto& k : m_typedAhead) {
        if (k->type() == QEvent::KeyPress) {
            pressed.push_back(k->key());
        } else {
            const auto p = std::find(pressed.begin(), pressed.end(), k->key());
            if (p == pressed.end()) continue;
            pressed.erase(p);
        }
        kept.push_back(std::move(k));
    }
    m_typedAhead = std::move(kept);
    // Nothing typed after the chooser closed: the window takes its keys itself again at once.
    if (m_typedAhead.empty()) return dropTypedAhead();
    // Replayed once the window has the keyboard again, as the keys would have arrived; keys arriving
    // meanwhile are kept behind these, so the order stays the order typed.
    QTimer::singleShot(0, this, [this] { replayWhenActive(0); });
}

void EntryWindow::replayWhenActive(int tries) {
    if (!isActiveWindow() && isVisible() && tries < 40) {
        if (tries == 0) activateWindow();
        QTimer::singleShot(5, this, [this, tries] { replayWhenActive(tries + 1); });
        return;
    }
    for (auto& k : m_typedAhead)
        m_replay.push_back(std::move(k));
    dropTypedAhead();
    // A "/" among them starts the next scan, which takes the rest (beginTypeAhead).
    while (!m_replay.empty()) {
        std::unique_ptr<QKeyEvent> key = std::move(m_replay.front());
        m_replay.pop_front();
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != this) target = focusWidget();
        if (target) QApplication::sendEvent(target, key.get());
    }
}

bool EntryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (keepTypedAhead(watched, event)) return true;
    return QDialog::eventFilter(watched, event);
}
