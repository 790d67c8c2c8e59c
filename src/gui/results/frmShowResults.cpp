#include "gui/results/frmShowResults.h"

#include "core/app/ZEVAMain.h"
#include "core/publish/StandingsProviders.h"
#include "gui/app/DatabaseErrorGui.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgetsGui.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/WeaponKeysGui.h"
#include "gui/app/frmAbout.h"
#include "gui/printing/ResultsPrintGui.h"
#include "gui/publish/DownloadGui.h"
#include "gui/results/frmConfirmInd.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString databasePath() {
    return Ctx().DbConn.isOpen() ? Ctx().DbConn.path() : Ctx().DatabasePath;
}

// The test open and the workbook's rows; what a sheet left out is told at every load.
void loadOverrideWorkbook(standings::Options& options) {
    std::vector<WorkbookNotice> notices;
    try {
        notices = publish::LoadOverrideWorkbookInto(Ctx().DbConn, options, databasePath());
    } catch (const db::Error& e) {
        options.OverrideList.clear();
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
constexpr int XtraColumn = 10;      // the grid's column 11
const QStringList IndividualHeadings{"Place",    "Name",     "School", "V/B",          "Pct.",
                                     "TS",       "TR",       "Ind",    "FencerNumber", "GridRow",
                                     "Advanced", "HTMLName", "V",      "Place"};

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

QTableWidget* grid(QWidget* parent, const char* name) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

void setCell(QTableWidget* g, int row, int col, const QString& text, bool editable = false) {
    QTableWidgetItem* item = g->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        g->setItem(row, col, item);
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    item->setText(text);
}

int charWidth(const QWidget* w, double units) {
    return int(units * w->fontMetrics().averageCharWidth()) + 12;
}

// A column keeps its set width but grows to show its longest text whole ("15/23", "0.727").
void widenToContents(QTableWidget* g) {
    for (int c = 0; c < g->columnCount(); ++c)
        if (!g->isColumnHidden(c))
            g->setColumnWidth(c, std::max(g->columnWidth(c),
                                          static_cast<const QAbstractItemView*>(g)->sizeHintForColumn(c)));
}
} // namespace

frmShowResults::frmShowResults(QWidget* owner) : QDialog(owner) {
    setObjectName("frmShowResults");
    setWindowTitle("Standings - ");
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
        connect(mWeapon[size_t(i)], &QAction::triggered, this, [this, i] { mWeapon_Click(i); });
    }
    QMenu* help = menu->addMenu("&Help");
    help->setObjectName("mHelpHdr");
    mAbout = NamedAction(help, "&About...", "mAbout");
    mRClickmnu = new QMenu(this);
    mRClickmnu->setObjectName("mRClickmnu");
    mRCCopyClip = NamedAction(mRClickmnu, "Copy to &Clipboard", "mRCCopyClip");

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->setSpacing(0);
    lReportName = band(this, "lReportName", 14, QColor(0x00, 0x00, 0x80));
    lLastRound = band(this, "lLastRound", 12, QColor(0x80, 0x00, 0x80));
    lReportName->setMinimumHeight(22);
    lLastRound->setMinimumHeight(22);
    layout->addWidget(lReportName);
    layout->addWidget(lLastRound);
    layout->addSpacing(8);

    tabCategory = new QTabWidget(this);
    tabCategory->setObjectName("tabCategory");
    static const char* const tabNames[2] = {"&Individual", "&Team"};
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget(tabCategory);
        auto* v = new QVBoxLayout(page);
        fpResults[size_t(i)] = grid(page, i == 0 ? "fpResults0" : "fpResults1");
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
    SetBackgroundBgr(this, TeamColor);

    fpResults[0]->setColumnCount(14);
    fpResults[0]->setHorizontalHeaderLabels(IndividualHeadings);
    for (int c : {8, 9, 10, 11, 13})
        fpResults[0]->setColumnHidden(c, true);
    const double widths0[] = {4, 22.12, 13.37, 4.25, 4.62, 4, 4, 5};
    for (int c = 0; c < 8; ++c)
        fpResults[0]->setColumnWidth(c, charWidth(this, widths0[c]));
    fpResults[0]->setColumnWidth(12, charWidth(this, 3));
    fpResults[1]->setColumnCount(15);
    for (int c : {11, 12, 13, 14})
        fpResults[1]->setColumnHidden(c, true);

    connect(bExit, &QPushButton::clicked, this, &frmShowResults::bExit_Click);
    connect(mExit, &QAction::triggered, this, &frmShowResults::bExit_Click);
    connect(mAbout, &QAction::triggered, this, &frmShowResults::mAbout_Click);
    connect(bDownload, &QPushButton::clicked, this, &frmShowResults::bDownload_Click);
    connect(mDownload, &QAction::triggered, this, &frmShowResults::bDownload_Click);
    for (int i = 0; i < 2; ++i) {
        connect(bPrint[size_t(i)], &QPushButton::clicked, this, [this, i] { bPrint_Click(i); });
        connect(mPrint[size_t(i)], &QAction::triggered, this, [this, i] { bPrint_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        connect(hsReport[size_t(i)], &QScrollBar::valueChanged, this, [this, i] { hsReport_Change(i); });
        connect(fpResults[size_t(i)], &QTableWidget::cellDoubleClicked, this,
                [this, i](int row, int col) { fpResults_DblClick(i, col + 1, row + 1); });
        connect(fpResults[size_t(i)]->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
                [this, i](int col) { fpResults_DblClick(i, col + 1, 0); });
        connect(fpResults[size_t(i)], &QWidget::customContextMenuRequested, this,
                [this, i](const QPoint& pos) { showCopyMenu(i, pos); });
    }
    connect(tabCategory, &QTabWidget::currentChanged, this, &frmShowResults::tabCategory_Click);
    connect(fpResults[1], &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling && item->column() == XtraColumn) fpResults_LeaveCell(item->row(), item->text());
    });
    fpResults[0]->installEventFilter(this);

    // Form_Load
    try {
        db::Statement q = Ctx().DbConn.query(
            "SELECT Weapon, WeaponName, Abbreviation FROM Weapons WHERE Weapon < 6 ORDER BY Weapon");
        while (q.next()) {
            const int w = q.integer("Weapon");
            if (w < 0 || w > 5) continue;
            WeaponNames[size_t(w)] = q.text("WeaponName");
            WeaponAbbreviations[size_t(w)] = q.text("Abbreviation");
            // An ampersand in a name is a character, not a shortcut mark.
            mWeapon[size_t(w)]->setText(QString(WeaponNames[size_t(w)]).replace('&', QStringLiteral("&&")));
        }
        m_options = standings::optionsFromContext(Ctx().DbConn);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The weapons could not be read.");
    }
    QStringList teamHeadings{"Place", "School", "Total", "Left"};
    for (int w = 0; w < 6; ++w)
        teamHeadings << WeaponAbbreviations[size_t(w)];
    teamHeadings << "Xtra"
                 << ""
                 << ""
                 << ""
                 << "";
    fpResults[1]->setHorizontalHeaderLabels(teamHeadings);
    const bool xtra = m_options.WDRule == 1;
    fpResults[1]->setColumnHidden(XtraColumn, !xtra);
    fpResults[1]->setColumnWidth(0, charWidth(this, 4.04));
    fpResults[1]->setColumnWidth(1, charWidth(this, xtra ? 24.62 : 28.15));
    for (int c = 2; c < 10; ++c)
        fpResults[1]->setColumnWidth(c, charWidth(this, 4));
    fpResults[1]->setColumnWidth(XtraColumn, charWidth(this, 3.37));
    if (LoadOverrideWorkbook) LoadOverrideWorkbook(m_options);
    OverrideList = m_options.OverrideList;

    // The window sees every key release first, whichever control has the focus.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    hsReport[0]->setValue(qBound(0, int(Ctx().CurWeapon), 5));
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
    hsReport_Change(tabCategory->currentIndex());
}

void frmShowResults::done(int r) {
    Ctx().CurWeapon = qint16(hsReport[0]->value());
    QDialog::done(r);
}

void frmShowResults::hsReport_Change(int Index) {
    if (tabCategory->currentIndex() == 1) {
        bPrint[1]->setEnabled(false);
    } else {
        const int w = hsReport[0]->value();
        for (int i = 0; i < 6; ++i)
            mWeapon[size_t(i)]->setChecked(i == w);
        bPrint[1]->setEnabled(!m_options.WeaponOverride[size_t(w)]);
    }
    ShowStandings(Index);
}

void frmShowResults::tabCategory_Click() {
    const int tab = tabCategory->currentIndex();
    fpResults[size_t(tab)]->setUpdatesEnabled(false);
    mWeaponHdr->menuAction()->setEnabled(tab == 0);
    hsReport_Change(tab);
    fpResults[size_t(tab)]->setUpdatesEnabled(true);
}

void frmShowResults::mWeapon_Click(int Index) {
    if (Index < 0 || Index > 5) return;
    hsReport[0]->setValue(Index);
    mWeapon[size_t(Index)]->setChecked(hsReport[0]->value() == Index);
}

const standings::Options& frmShowResults::options() {
    if (LoadOverrideWorkbook && WorkbookChanged(m_options)) {
        LoadOverrideWorkbook(m_options);
        OverrideList = m_options.OverrideList;
    }
    return m_options;
}

void frmShowResults::ShowStandings(int Index) {
    options(); // the workbook as its file is now
    std::optional<db::Error> failure;
    {
        std::optional<WaitCursor> wait;
        if (!m_stepping) wait.emplace();
        try {
            if (Index == 0)
                m_individual = standings::ShowIndividual(Ctx().DbConn, hsReport[0]->value(), m_options);
            else
                m_teams = standings::ShowTeams(Ctx().DbConn, hsReport[1]->value(), m_options);
        } catch (const db::Error& e) {
            failure = e;
        }
    }
    // Every computation empties the team table and the final-four summary first.
    const std::vector<standings::TeamRow> keep =
        Index == 1 && !failure ? m_teams.rows : std::vector<standings::TeamRow>{};
    m_teams.rows = keep;
    if (Index == 1 || failure) m_individual.finalFour.FinalFourSummary.clear();
    if (failure) {
        if (Index == 0) {
            m_individual = standings::IndividualStandings{};
            m_individual.weapon = hsReport[0]->value();
            m_individual.ReportName = m_options.WeaponNames[size_t(m_individual.weapon)];
        } else {
            m_teams.ReportName = standings::TeamReportName(hsReport[1]->value(), m_options.WeaponNames);
        }
    }
    fillTeamGrid();
    if (Index == 0) {
        lReportName->setText(m_individual.ReportName);
        lLastRound->setText(m_individual.RoundStatus);
        // The summary under the pointer; names are text, never markup.
        const QString summary = m_individual.finalFour.FinalFourSummary;
        lLastRound->setToolTip(
            summary.isEmpty() ? QString() : QStringLiteral("<pre>%1</pre>").arg(summary.toHtmlEscaped()));
        fillIndividualGrid();
    } else {
        lReportName->setText(m_teams.ReportName);
        lLastRound->clear();
        lLastRound->setToolTip(QString());
    }
    setWindowTitle("Standings - " + lReportName->text());
    if (!m_stepping) {
        if (Index == 0)
            SetWeaponBackground(this, hsReport[0]->value());
        else
            SetBackgroundBgr(this, TeamColor);
    }
    if (failure) {
        m_lastFailed = true;
        reportDatabaseError(*failure, "The standings could not be computed.");
    }
}

void frmShowResults::fillIndividualGrid() {
    QTableWidget* g = fpResults[0];
    g->setUpdatesEnabled(false);
    g->setRowCount(int(m_individual.rows.size()));
    for (int r = 0; r < int(m_individual.rows.size()); ++r) {
        const standings::IndividualRow& row = m_individual.rows[size_t(r)];
        const QString texts[14] = {row.Place,
                                   row.Name,
                                   row.School,
                                   row.VB,
                                   row.pctText(),
                                   QString::number(row.TS),
                                   QString::number(row.TR),
                                   row.Ind,
                                   row.FencerNumber,
                                   row.FencerNumber.isEmpty() ? QString() : QString::number(row.GridRow),
                                   row.Advanced,
                                   row.HTMLName,
                                   row.V,
                                   m_individual.fromWorkbook ? QString::number(row.SheetPlace) : QString()};
        for (int c = 0; c < 14; ++c)
            setCell(g, r, c, texts[c]);
    }
    widenToContents(g);
    g->setUpdatesEnabled(true);
}

void frmShowResults::fillTeamGrid() {
    QTableWidget* g = fpResults[1];
    m_filling = true;
    g->setUpdatesEnabled(false);
    g->setRowCount(int(m_teams.rows.size()));
    const bool xtra = m_options.WDRule == 1;
    for (int r = 0; r < int(m_teams.rows.size()); ++r) {
        const standings::TeamRow& row = m_teams.rows[size_t(r)];
        setCell(g, r, 0, row.Place);
        setCell(g, r, 1, row.School);
        setCell(g, r, 2, row.Total);
        setCell(g, r, 3, row.Left);
        for (int w = 0; w < 6; ++w)
            setCell(g, r, 4 + w, row.Weapon[size_t(w)]);
        setCell(g, r, XtraColumn, QString::number(row.Xtra), xtra);
        setCell(g, r, 11, QString::number(row.TotalNumber));
        setCell(g, r, 12, row.Name);
        setCell(g, r, 13, QString::number(row.Team));
        setCell(g, r, 14, QString::number(row.LoadedExtras));
    }
    g->setEditTriggers(xtra ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    widenToContents(g);
    g->setUpdatesEnabled(true);
    m_filling = false;
}

void frmShowResults::RankTeamGrid() {
    standings::RankTeamGrid(m_teams);
    fillTeamGrid();
}

void frmShowResults::fpResults_LeaveCell(int Row, const QString& text) {
    if (m_options.WDRule != 1 || Row < 0 || Row >= int(m_teams.rows.size())) return;
    standings::TeamRow& row = m_teams.rows[size_t(Row)];
    auto restore = [&] {
        m_filling = true;
        fpResults[1]->item(Row, XtraColumn)->setText(QString::number(row.Xtra));
        m_filling = false;
    };
    const std::optional<int> value = standings::ParseExtras(text);
    if (!value) {
        MsgBox("The extra victories must be a whole number from 0 to 255.", MessageBoxes::Icon::Warning);
        restore();
        return;
    }
    // Compared with what is stored now, so typing the loaded value back also reaches the database.
    if (*value == row.Xtra) {
        restore();
        return;
    }
    try {
        standings::WriteExtras(Ctx().DbConn, hsReport[1]->value(), row.Team, *value);
    } catch (const db::Error& e) {
        restore();
        reportDatabaseError(e, "The extra victories could not be saved.");
        return;
    }
    standings::SetRowExtras(row, *value);
    RankTeamGrid();
}

void frmShowResults::fpResults_DblClick(int Index, int Col, int Row) {
    if (Index != 0 || Col != 2 || Row < 1 || Row > int(m_individual.rows.size())) return;
    const int w = hsReport[0]->value();
    if (OverrideList.contains(QString::number(w))) return; // the workbook has no bouts
    bool ok = false;
    const int fencer = m_individual.rows[size_t(Row - 1)].FencerNumber.toInt(&ok);
    if (!ok) return;
    Ctx().CurWeapon = qint16(w);
    {
        frmConfirmInd sheet(this, w, fencer);
        sheet.exec();
    }
    Form_Activate();
}

void frmShowResults::bDownload_Click() {
    // The run reads the standings service on this window's options, so the file holds the screen's
    // figures, workbook weapons included.
    publish::ExportProviders providers = publish::StandingsProviders(Ctx().DbConn, options(), databasePath());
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
    if (fpResults[size_t(index)]->rowCount() < 1) return;
    QAction* chosen = mRClickmnu->exec(fpResults[size_t(index)]->viewport()->mapToGlobal(pos));
    if (chosen == mRCCopyClip) mRCCopyClip_Click(index);
}

void frmShowResults::mRCCopyClip_Click(int Index) {
    WaitCursor wait;
    const QTableWidget* g = fpResults[size_t(Index)];
    const int lastCol = Index == 0 ? 8 : g->columnCount();
    QStringList lines;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < lastCol; ++c) {
            QString t = g->item(r, c) ? g->item(r, c)->text() : QString();
            if (Index == 0 && c == 3) t.replace('/', " of ");
            cells << t;
        }
        lines << cells.join('\t');
    }
    QGuiApplication::clipboard()->setText(lines.join('\n') + '\n');
}

bool frmShowResults::Form_KeyUp(const QKeyEvent* e) {
    const int weapon = WeaponFromCtrlDigit(e);
    if (weapon < 0) return false;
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

void frmShowResults::bPrint_Click(int Index) {
    RunPrintedResults(*this, Index);
}

void frmShowResults::mAbout_Click() {
    openWindow<frmAbout>(nullptr, WindowNotOpened);
}
