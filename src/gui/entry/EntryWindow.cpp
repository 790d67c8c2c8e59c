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

#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

EntryWindow::EntryWindow(QWidget* owner, const QString& name) : QDialog(owner) {
    setObjectName(name);
    setWindowTitle("Enter Results");
    if (!ScanKeys::current()) m_ownKeys = std::make_unique<ScanKeys>();
    m_keys = ScanKeys::current();
}

EntryWindow::~EntryWindow() = default;

int EntryWindow::exec() {
    return m_keys->run(this);
}

namespace {
QString weaponItemCaption(int weapon) {
    return QStringLiteral("Weapon %1").arg(weapon + 1);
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
    m_keys->releaseToNext(this);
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

int EntryWindow::runGoToChooser() {
    // A child of this window, so it stays above it; modal for no window, and deleted by the holder
    // once the keys typed after it are released (see ScanKeys::runChooser).
    const QPointer<frmChooseRefNum> dlg = new frmChooseRefNum(this);
    dlg->adjustSize();
    dlg->move(frameGeometry().center() - dlg->rect().center());
    m_keys->runChooser(dlg, dlg->tRefNum);
    return dlg ? dlg->chosen() : 0;
}
