#include "gui/results/frmShowResults.h"

#include "core/app/ZEVAMain.h"
#include "core/publish/StandingsProviders.h"
#include "core/results/StandingsEngine.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/WeaponKeys.h"
#include "gui/app/frmAbout.h"
#include "gui/printing/ResultsPrint.h"
#include "gui/publish/Downloads.h"
#include "gui/results/StandingsModels.h"
#include "gui/results/frmConfirmInd.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The override workbook beside the database read into the options (its override list and its rows);
// a workbook that cannot be read, or a sheet left out, is told at every load.
void loadOverrideWorkbook(standings::Options& options) {
    std::vector<WorkbookNotice> notices;
    try {
        notices = publish::LoadOverrideWorkbookInto(Ctx().dbConn, options, openDatabasePath());
    } catch (const db::Error& e) {
        options.overrideList.clear();
        reportDatabaseError(e, "The schools could not be read.");
        return;
    }
    for (const WorkbookNotice& n : notices)
        MsgBox(n.text(), MessageBoxes::Icon::Warning);
}
} // namespace

std::function<void(standings::Options&)> frmShowResults::LoadOverrideWorkbook = loadOverrideWorkbook;

namespace {
constexpr int TeamColor = 0xFFC0C0; // red C0, green C0, blue FF

QLabel* band(QWidget* parent, const char* name, int points, const QColor& background) {
    QLabel* l = PlainLabel(parent, name);
    l->setAlignment(Qt::AlignCenter);
    QFont f("Times New Roman");
    f.setPointSizeF(points == 14 ? 14.25 : 12);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setAutoFillBackground(true);
    return l;
}

QTableView* grid(QWidget* parent, const char* name, QAbstractItemModel* model) {
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

int charWidth(const QWidget* w, double units) {
    return int(units * w->fontMetrics().averageCharWidth()) + 12;
}

// The widths of texts in one font, kept across fills and windows by the standings engine beside what
// it keeps of the championship: the same names, schools and figures come back at every opening, and
// measuring a text shapes it anew.
struct KeptTextWidths {
    QString fontKey;
    QHash<QString, qreal> widths;
};

class TextWidths {
public:
    explicit TextWidths(const QFont& font)
        : m_metrics(font), m_kept(standings::TheEngine().aside<KeptTextWidths>()) {
        const QString key = font.key();
        if (key != m_kept->fontKey || m_kept->widths.size() > 4096) {
            m_kept->fontKey = key;
            m_kept->widths.clear();
        }
    }
    qreal operator()(const QString& text) {
        QHash<QString, qreal>& widths = m_kept->widths;
        const auto known = widths.constFind(text);
        if (known != widths.cend()) return *known;
        return *widths.insert(text, m_metrics.horizontalAdvance(text));
    }

private:
    QFontMetricsF m_metrics;
    std::shared_ptr<KeptTextWidths> m_kept;
};

// The width that shows a column's longest text whole, as the view's cells draw it (the text, the
// item's margins on both sides and the grid line). Measured straight from the model's texts once per
// fill: asking the view lays every cell out through its delegate.
int widestText(const QTableView* g, int column) {
    const QAbstractItemModel* m = g->model();
    if (m->rowCount() == 0) return 0;
    TextWidths width(g->font());
    qreal widest = 0;
    for (int r = 0, n = m->rowCount(); r < n; ++r)
        widest = std::max(widest, width(m->index(r, column).data().toString()));
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    // One pixel more than the text's own width: its layout rounds up where the measure may not.
    return int(std::ceil(widest)) + 1 + 2 * margin + (g->showGrid() ? 1 : 0);
}
} // namespace

frmShowResults::frmShowResults(QWidget* owner) : QDialog(owner) {
    buildLayout();
    connectCommands();
    load();
}

QWidget* frmShowResults::buildMenus() {
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    file->setObjectName("mFile");
    mPrint[0] = NamedAction(file, "&Print", "mPrint0");
    mPrint[1] = NamedAction(file, "Print &Grid Only", "mPrint1");
    mDownload = NamedAction(file, "&Download", "mDownload");
    file->addSeparator();
    mExit = NamedAction(file, "E&xit", "mExit");
    mWeaponHdr = menu->addMenu("&Weapon");
    mWeaponHdr->setObjectName("mWeaponHdr");
    for (int i = 0; i < 6; ++i) {
        mWeapon[size_t(i)] = NamedAction(mWeaponHdr, QString(), QStringLiteral("mWeapon%1").arg(i));
        mWeapon[size_t(i)]->setCheckable(true);
    }
    QMenu* help = menu->addMenu("&Help");
    help->setObjectName("mHelpHdr");
    mAbout = NamedAction(help, "&About...", "mAbout");
    mRClickmnu = new QMenu(this);
    mRClickmnu->setObjectName("mRClickmnu");
    mRCCopyClip = NamedAction(mRClickmnu, "Copy to &Clipboard", "mRCCopyClip");
    return menu;
}

void frmShowResults::buildLayout() {
    setObjectName("frmShowResults");
    setWindowTitle("Standings - ");
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(buildMenus());
    layout->setSpacing(0);
    lReportName = band(this, "lReportName", 14, QColor(0x00, 0x00, 0x80));
    lLastRound = band(this, "lLastRound", 12, QColor(0x80, 0x00, 0x80));
    lReportName->setMinimumHeight(22);
    lLastRound->setMinimumHeight(22);
    layout->addWidget(lReportName);
    layout->addWidget(lLastRound);
    layout->addSpacing(8);

    m_individualModel = new IndividualStandingsModel(this);
    m_teamModel = new TeamTableModel(this);
    tabCategory = new QTabWidget(this);
    tabCategory->setObjectName("tabCategory");
    static const char* const tabNames[2] = {"&Individual", "&Team"};
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget(tabCategory);
        auto* v = new QVBoxLayout(page);
        QAbstractItemModel* model =
            i == 0 ? static_cast<QAbstractItemModel*>(m_individualModel) : m_teamModel;
        fpResults[size_t(i)] = grid(page, i == 0 ? "fpResults0" : "fpResults1", model);
        hsReport[size_t(i)] = new QScrollBar(Qt::Horizontal, page);
        hsReport[size_t(i)]->setObjectName(i == 0 ? "hsReport0" : "hsReport1");
        hsReport[size_t(i)]->setRange(0, i == 0 ? 5 : 2);
        hsReport[size_t(i)]->setPageStep(1);
        v->addWidget(fpResults[size_t(i)]);
        v->addWidget(hsReport[size_t(i)]);
        tabCategory->addTab(page, tabNames[i]);
    }
    layout->addWidget(tabCategory, 1);
    Label1 = PlainLabel(this, "Label1", "Results download is being completed.");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont label1Font("Times New Roman");
    label1Font.setPointSize(18);
    label1Font.setBold(true);
    Label1->setFont(label1Font);
    Label1->hide();

    auto* buttons = new QHBoxLayout;
    bPrint[0] = NamedButton(this, "bPrint0", "&Print");
    bPrint[1] = NamedButton(this, "bPrint1", "&Grid Only");
    bDownload = NamedButton(this, "bDownload", "&Download");
    bExit = NamedButton(this, "bExit", "&Return");
    for (QPushButton* b : {bPrint[0], bPrint[1], bDownload, bExit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
        if (b == bDownload) buttons->addStretch();
    }
    layout->addSpacing(8);
    layout->addLayout(buttons);
    resize(560, 470);
}

void frmShowResults::connectCommands() {
    connect(bExit, &QPushButton::clicked, this, &frmShowResults::bExit_Click);
    connect(mExit, &QAction::triggered, this, &frmShowResults::bExit_Click);
    connect(mAbout, &QAction::triggered, this, &frmShowResults::mAbout_Click);
    connect(bDownload, &QPushButton::clicked, this, &frmShowResults::bDownload_Click);
    connect(mDownload, &QAction::triggered, this, &frmShowResults::bDownload_Click);
    for (int i = 0; i < 6; ++i)
        connect(mWeapon[size_t(i)], &QAction::triggered, this, [this, i] { mWeapon_Click(i); });
    for (int i = 0; i < 2; ++i) {
        connect(bPrint[size_t(i)], &QPushButton::clicked, this, [this, i] { bPrint_Click(i); });
        connect(mPrint[size_t(i)], &QAction::triggered, this, [this, i] { bPrint_Click(i); });
    }
    // The bars are how the operator picks; the window keeps what they were moved to.
    connect(hsReport[0], &QScrollBar::valueChanged, this, [this](int weapon) {
        m_weapon = weapon;
        hsReport_Change(0);
    });
    connect(hsReport[1], &QScrollBar::valueChanged, this, [this](int kind) {
        m_teamKind = kind;
        hsReport_Change(1);
    });
    for (int i = 0; i < 2; ++i) {
        connect(fpResults[size_t(i)], &QTableView::doubleClicked, this,
                [this, i](const QModelIndex& at) { fpResults_DblClick(i, at.column() + 1, at.row() + 1); });
        connect(fpResults[size_t(i)]->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
                [this, i](int col) { fpResults_DblClick(i, col + 1, 0); });
        connect(fpResults[size_t(i)], &QWidget::customContextMenuRequested, this,
                [this, i](const QPoint& pos) { showCopyMenu(i, pos); });
    }
    connect(tabCategory, &QTabWidget::currentChanged, this, [this](int tab) {
        m_tab = tab;
        tabCategory_Click();
    });
    m_teamModel->xtraEntered = [this](int row, const QString& text) { fpResults_LeaveCell(row, text); };

    // The window sees every key release first, whichever control has the focus.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void frmShowResults::load() {
    const auto& c = Ctx();
    for (int w = 0; w < 6; ++w) {
        // An ampersand in a name is a character, not a shortcut mark.
        mWeapon[size_t(w)]->setText(QString(c.weaponNames[size_t(w)]).replace('&', QStringLiteral("&&")));
    }
    std::array<QString, 6> abbreviations;
    std::copy_n(c.weaponAbbreviations.begin(), abbreviations.size(), abbreviations.begin());
    m_teamModel->setWeaponHeadings(abbreviations);
    try {
        m_options = standings::optionsFromContext(Ctx().dbConn);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The weapons could not be read.");
    }
    m_teamModel->setXtraEditable(m_options.wdRule == 1);
    sizeColumns(0);
    sizeColumns(1);
    if (LoadOverrideWorkbook) LoadOverrideWorkbook(m_options);
    // The standings are there before the window opens, so that it opens at their size.
    const int weapon = qBound(0, int(c.curWeapon), 5);
    if (hsReport[0]->value() == weapon)
        hsReport_Change(0);
    else
        hsReport[0]->setValue(weapon);
}

void frmShowResults::sizeColumns(int index) {
    QTableView* g = fpResults[size_t(index)];
    std::vector<int> widths;
    if (index == 0) {
        for (double units : {4.0, 22.12, 13.37, 4.25, 4.62, 4.0, 4.0, 5.0, 3.0})
            widths.push_back(charWidth(this, units));
    } else {
        const bool xtra = m_options.wdRule == 1;
        widths = {charWidth(this, 4.04), charWidth(this, xtra ? 24.62 : 28.15)};
        for (int c = TeamTableModel::Total; c <= TeamTableModel::Weapon5; ++c)
            widths.push_back(charWidth(this, 4));
        widths.push_back(charWidth(this, 3.37));
        g->setColumnHidden(TeamTableModel::Xtra, !xtra);
    }
    // A column keeps its set width but grows to show its longest text whole ("15/23", "0.727").
    for (int c = 0; c < int(widths.size()); ++c)
        g->setColumnWidth(c, std::max(widths[size_t(c)], widestText(g, c)));
}

void frmShowResults::showEvent(QShowEvent* e) {
    if (!e->spontaneous() && !m_fitted) {
        m_fitted = true;
        fitToTables();
    }
    QDialog::showEvent(e); // centres the window at the size it now has
}

// The whole of both tables in view where the screen allows: as wide as every column, as tall as every
// row (an event's 24 fencers at least), the rest of the window as its layout placed it.
void frmShowResults::fitToTables() {
    constexpr int FencersPerWeapon = 24;
    const int rows = std::max({FencersPerWeapon, m_individualModel->rowCount(), m_teamModel->rowCount()});
    // Both headers are one line of the same font: measured once.
    const int header = fpResults[0]->horizontalHeader()->sizeHint().height();
    auto wholeTable = [rows, header](const QTableView* g) {
        int width = 2 * g->frameWidth();
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c)) width += g->columnWidth(c);
        return QSize(width, 2 * g->frameWidth() + header + rows * g->verticalHeader()->defaultSectionSize());
    };
    const QTableView* shown = fpResults[size_t(std::max(0, tabCategory->currentIndex()))];
    const QSize table = wholeTable(fpResults[0]).expandedTo(wholeTable(fpResults[1]));
    QSize wanted = size() - shown->size() + table;

    // The screen's free area less the window's frame, which the platform may not know before the first
    // show: then as much as a title bar takes.
    const QRect area = screen()->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const int frameHeight =
        std::max(frame.top() + frame.bottom(), style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
    const int frameWidth = std::max(frame.left() + frame.right(), 8);
    const QSize room(area.width() - frameWidth, area.height() - frameHeight);
    // Rows that do not fit bring the vertical scroll bar, which must not cover the last column.
    if (wanted.height() > room.height()) wanted.rwidth() += shown->verticalScrollBar()->sizeHint().width();
    resize(wanted.boundedTo(room));
}

bool frmShowResults::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // After a failed computation its message box hands the activation back: do not ask again.
        if (m_lastFailed)
            m_lastFailed = false;
        else
            Form_Activate();
    }
    return QDialog::event(e);
}

void frmShowResults::Form_Activate() {
    hsReport_Change(m_tab);
}

void frmShowResults::done(int r) {
    Ctx().curWeapon = qint16(m_weapon);
    QDialog::done(r);
}

void frmShowResults::hsReport_Change(int Index) {
    if (m_tab == 1) {
        bPrint[1]->setEnabled(false);
    } else {
        for (int i = 0; i < 6; ++i)
            mWeapon[size_t(i)]->setChecked(i == m_weapon);
        bPrint[1]->setEnabled(!m_options.weaponOverride[size_t(m_weapon)]);
    }
    ShowStandings(Index);
}

void frmShowResults::tabCategory_Click() {
    QTableView* g = fpResults[size_t(m_tab)];
    g->setUpdatesEnabled(false);
    mWeaponHdr->menuAction()->setEnabled(m_tab == 0);
    hsReport_Change(m_tab);
    g->setUpdatesEnabled(true);
}

void frmShowResults::mWeapon_Click(int Index) {
    if (Index < 0 || Index > 5) return;
    hsReport[0]->setValue(Index);
    mWeapon[size_t(Index)]->setChecked(m_weapon == Index);
}

const standings::Options& frmShowResults::options() {
    if (LoadOverrideWorkbook && WorkbookChanged(m_options)) {
        LoadOverrideWorkbook(m_options);
    }
    return m_options;
}

void frmShowResults::ShowStandings(int Index) {
    options(); // the workbook as its file is now
    std::optional<db::Error> failure;
    {
        WaitCursor wait;
        try {
            if (Index == 0)
                m_individual = standings::ShowIndividual(Ctx().dbConn, m_weapon, m_options);
            else
                m_teams = standings::ShowTeams(Ctx().dbConn, m_teamKind, m_options);
        } catch (const db::Error& e) {
            failure = e;
        }
    }
    // Every computation empties the team table and the final-four summary first.
    if (Index != 1 || failure) m_teams.rows.clear();
    if (Index == 1 || failure) m_individual.finalFour.finalFourSummary.clear();
    if (failure) {
        if (Index == 0) {
            m_individual = standings::IndividualStandings{};
            m_individual.weapon = m_weapon;
            m_individual.reportName = m_options.weaponNames[size_t(m_weapon)];
        } else {
            m_teams.reportName = standings::TeamReportName(m_teamKind, m_options.weaponNames);
        }
    }
    fillTeamGrid();
    if (Index == 0) {
        lReportName->setText(m_individual.reportName);
        lLastRound->setText(m_individual.roundStatus);
        // The summary under the pointer; names are text, never markup.
        const QString summary = m_individual.finalFour.finalFourSummary;
        lLastRound->setToolTip(
            summary.isEmpty() ? QString() : QStringLiteral("<pre>%1</pre>").arg(summary.toHtmlEscaped()));
        fillIndividualGrid();
    } else {
        lReportName->setText(m_teams.reportName);
        lLastRound->clear();
        lLastRound->setToolTip(QString());
    }
    setWindowTitle("Standings - " + lReportName->text());
    if (Index == 0)
        SetWeaponBackground(this, m_weapon);
    else
        SetBackgroundBgr(this, TeamColor);
    if (failure) {
        m_lastFailed = true;
        reportDatabaseError(*failure, "The standings could not be computed.");
    }
}

void frmShowResults::fillIndividualGrid() {
    // The activation right after opening computes the rows the window opened with: nothing to redo.
    if (m_individualFilled && m_individualModel->rows() == m_individual.rows) return;
    m_individualFilled = true;
    fpResults[0]->setUpdatesEnabled(false);
    m_individualModel->setRows(m_individual.rows);
    sizeColumns(0);
    fpResults[0]->setUpdatesEnabled(!m_busy);
}

void frmShowResults::fillTeamGrid() {
    QTableView* g = fpResults[1];
    g->setUpdatesEnabled(false);
    m_teamModel->setRows(m_teams.rows);
    g->setEditTriggers(m_options.wdRule == 1 ? QAbstractItemView::AllEditTriggers
                                             : QAbstractItemView::NoEditTriggers);
    sizeColumns(1);
    g->setUpdatesEnabled(!m_busy);
}

void frmShowResults::RankTeamGrid() {
    standings::RankTeamGrid(m_teams);
    fillTeamGrid();
}

void frmShowResults::fpResults_LeaveCell(int Row, const QString& text) {
    if (m_options.wdRule != 1 || Row < 0 || Row >= int(m_teams.rows.size())) return;
    standings::TeamRow& row = m_teams.rows[size_t(Row)];
    // The cell keeps showing the row's stored value unless the new one is stored.
    const std::optional<int> value = standings::ParseExtras(text);
    if (!value) {
        MsgBox(QStringLiteral("The extra victories must be a whole number from 0 to %1.")
                   .arg(standings::MaxExtras),
               MessageBoxes::Icon::Warning);
        return;
    }
    // Compared with what is stored now, so typing the loaded value back also reaches the database.
    if (*value == row.xtra) return;
    try {
        standings::WriteExtras(Ctx().dbConn, m_teamKind, row.team, *value);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The extra victories could not be saved.");
        return;
    }
    standings::SetRowExtras(row, *value);
    RankTeamGrid();
}

void frmShowResults::fpResults_DblClick(int Index, int Col, int Row) {
    if (Index != 0 || Col != IndividualStandingsModel::Name + 1 || Row < 1 ||
        Row > int(m_individual.rows.size()))
        return;
    if (m_options.overrideList.contains(QString::number(m_weapon))) return; // the workbook has no bouts
    bool ok = false;
    const int fencer = m_individual.rows[size_t(Row - 1)].fencerNumber.toInt(&ok);
    if (!ok) return;
    Ctx().curWeapon = qint16(m_weapon);
    {
        frmConfirmInd sheet(this, m_weapon, fencer);
        sheet.exec();
    }
    Form_Activate();
}

void frmShowResults::bDownload_Click() {
    // The run reads the standings service on this window's options, so the file holds the screen's
    // figures, workbook weapons included.
    publish::ExportProviders providers =
        publish::StandingsProviders(Ctx().dbConn, options(), openDatabasePath());
    // Once the run starts, the label covers the grids until the view is shown again.
    const auto individual = providers.individual;
    providers.individual = [this, individual](int w) {
        if (tabCategory->isVisible()) {
            Label1->setGeometry(tabCategory->geometry());
            tabCategory->hide();
            Label1->show();
            Label1->repaint();
        }
        return individual(w);
    };
    const bool ran = DownloadResults(this, providers).has_value();
    Label1->hide();
    tabCategory->show();
    if (ran) Form_Activate();
}

void frmShowResults::showCopyMenu(int index, const QPoint& pos) {
    if (fpResults[size_t(index)]->model()->rowCount() < 1) return;
    QAction* chosen = mRClickmnu->exec(fpResults[size_t(index)]->viewport()->mapToGlobal(pos));
    if (chosen == mRCCopyClip) mRCCopyClip_Click(index);
}

void frmShowResults::mRCCopyClip_Click(int Index) {
    WaitCursor wait;
    QGuiApplication::clipboard()->setText(Index == 0 ? m_individualModel->clipboardText()
                                                     : m_teamModel->clipboardText());
}

bool frmShowResults::Form_KeyUp(const QKeyEvent* e) {
    const int weapon = WeaponFromCtrlDigit(e);
    if (weapon < 0) return false;
    if (m_tab == 1) {
        // A weapon's standings are shown on the Individual tab: the bar moves without a computation out
        // of sight, and the change of tab computes and shows them.
        {
            const QSignalBlocker quiet(hsReport[0]);
            hsReport[0]->setValue(weapon);
        }
        m_weapon = weapon;
        tabCategory->setCurrentIndex(0);
        return true;
    }
    mWeapon_Click(weapon);
    return true;
}

bool frmShowResults::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fpResults[0] && event->type() == QEvent::FocusIn) {
        // The arrow keys change the weapon: the individual grid hands its focus to the weapon bar.
        hsReport[0]->setFocus();
        return false;
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // A key reaches the window's filter once from each widget it passes: act on the first only.
        if (watched == target && !key->isAutoRepeat() && Form_KeyUp(key)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmShowResults::setBusy(bool on) {
    if (on == m_busy) return;
    m_busy = on;
    if (on) {
        for (QWidget* c : std::initializer_list<QWidget*>{bPrint[0], bPrint[1], bDownload, bExit, tabCategory,
                                                          hsReport[0], hsReport[1]})
            // Its own state, not the one it inherits from a container greyed before it.
            m_heldWidgets.emplace_back(c, !c->testAttribute(Qt::WA_Disabled));
        for (QAction* a : {mPrint[0], mPrint[1], mDownload, mExit, mWeaponHdr->menuAction()})
            m_heldActions.emplace_back(a, a->isEnabled());
        for (auto& [c, enabled] : m_heldWidgets)
            c->setEnabled(false);
        for (auto& [a, enabled] : m_heldActions)
            a->setEnabled(false);
    } else {
        for (auto& [c, enabled] : m_heldWidgets)
            if (c) c->setEnabled(enabled);
        for (auto& [a, enabled] : m_heldActions)
            if (a) a->setEnabled(enabled);
        m_heldWidgets.clear();
        m_heldActions.clear();
    }
    for (QTableView* g : fpResults)
        g->setUpdatesEnabled(!on);
}

void frmShowResults::bPrint_Click(int Index) {
    // The menu item "Print &Grid Only" is reached by its shortcut too while a run goes.
    if (m_busy) return;
    const ResultsPrintOutcome done =
        RunPrintedResults(*this, Index == 1 ? ResultsPrintRequest::GridOnly : ResultsPrintRequest::Print);
    if (done.status == ResultsPrintOutcome::Status::Cancelled) return; // the previous choice stays
    m_printChoice = done.choice;
    if (done.letterhead) m_printOnLetterhead = *done.letterhead;
    if (done.reportTitle) m_reportTitle = *done.reportTitle;
}

void frmShowResults::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}
