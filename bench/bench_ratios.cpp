// Each measure of a full championship (six weapons, all seven rounds, every final four fenced, 12
// schools) against its floor: the same work with nothing but the essential, written plainly. Measure
// and floor run interleaved in the same process, many times; the line of a measure gives the median of
// the per-pair ratios and the median times: "NAME ratio R goal G (measure X ms, floor Y ms)".
#include "BenchSupport.h"
#include "TestSupport.h"
#include "core/app/Colors.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/DualSave.h"
#include "core/printing/ResultsReports.h"
#include "core/publish/ExportRun.h"
#include "core/publish/ResultFile.h"
#include "core/publish/ResultHtml.h"
#include "core/publish/StandingsProviders.h"
#include "core/results/StandingsEngine.h"
#include "gui/app/MessageBoxes.h"
#include "gui/printing/PrintTarget.h"
#include "gui/results/frmShowResults.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

namespace {

db::Connection& conn() {
    return Ctx().dbConn;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double timeMs(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Runs measure and floor in turn (which goes first alternates), after one untimed warm-up pair.
void compare(const char* name, double goal, int repetitions, const std::function<void()>& measure,
             const std::function<void()>& floor) {
    measure();
    floor();
    std::vector<double> ratios, m, f;
    for (int i = 0; i < repetitions; ++i) {
        double tm = 0, tf = 0;
        if (i % 2) {
            tf = timeMs(floor);
            tm = timeMs(measure);
        } else {
            tm = timeMs(measure);
            tf = timeMs(floor);
        }
        m.push_back(tm);
        f.push_back(tf);
        ratios.push_back(tm / tf);
    }
    std::printf("%s ratio %.2f goal %.2f (measure %.3f ms, floor %.3f ms, %d pairs)\n", name, median(ratios),
                goal, median(m), median(f), repetitions);
    std::fflush(stdout);
}

standings::Options options() {
    standings::Options o = standings::optionsFromContext(conn());
    publish::LoadOverrideWorkbookInto(conn(), o, conn().path());
    return o;
}

// ---- standings ----

void standingsCold() {
    standings::TheEngine().forget();
    const standings::Options o = options();
    size_t rows = 0;
    for (int w = 0; w < 6; ++w)
        rows += standings::ShowIndividual(conn(), w, o).rows.size();
    for (int kind = 0; kind < 3; ++kind)
        rows += standings::ShowTeams(conn(), kind, o).rows.size();
    benchmark::DoNotOptimize(rows);
}

// Every Results row joined to its Roster row, read once.
void readEveryResult() {
    db::Statement q = conn().query(
        "SELECT R.Weapon, R.FencerNumber, R.Opponent, R.Victory, R.Touches, Roster.LName, Roster.FName, "
        "Roster.Team, Roster.Excluded, Roster.Injury FROM Results AS R INNER JOIN Roster "
        "ON Roster.Weapon = R.Weapon AND Roster.FencerNumber = R.FencerNumber");
    qint64 sum = 0;
    while (q.next()) {
        sum += q.integer(0) + q.integer(1) + q.integer(2) + q.integer(3) + q.integer(4) + q.integer(7) +
               q.integer(8) + q.integer(9);
        sum += q.text(5).size() + q.text(6).size();
    }
    benchmark::DoNotOptimize(sum);
}

// ---- a save and the automatic export ----

struct SaveState {
    int round = 0;
    std::array<std::pair<int, int>, 6> pairs{};
    SaveState() {
        for (int w = 0; w < 6; ++w)
            pairs[size_t(w)] = testing_support::scheduledPairs(w, 0).front();
    }
    DualMatchupSave bouts(int w) {
        // The first scheduled bout of the weapon, its winner turned round at every save.
        const auto pair = pairs[size_t(w)];
        DualMatchupSave b{};
        const bool left = (round++ / 6) % 2 == 0;
        b[0] = {true, pair.first, pair.second, left ? 5 : 2, left ? 2 : 5, left, !left};
        return b;
    }
};

// ---- the results window ----

// The results window's widgets, laid out as it lays them out, with the first weapon's rows put in.
struct BareWindow {
    std::vector<std::vector<QString>> rows;
    QSize size{560, 470}; // the size the results window opens at, so the same cells are painted
    void open() const {
        QDialog d;
        auto* menu = new QMenuBar(&d);
        QMenu* file = menu->addMenu("&File");
        for (const char* a : {"&Print", "Print &Grid Only", "&Download", "E&xit"})
            file->addAction(a);
        QMenu* weapons = menu->addMenu("&Weapon");
        for (int i = 0; i < 6; ++i)
            weapons->addAction(QString::number(i))->setCheckable(true);
        menu->addMenu("&Help")->addAction("&About...");
        auto* layout = new QVBoxLayout(&d);
        layout->setMenuBar(menu);
        // The two bands and the weapon's colour, as the window paints them.
        for (const auto& [text, points, colour] :
             {std::tuple{"Weapon", 14.25, QColor(0x00, 0x00, 0x80)},
              std::tuple{"Final Standings", 12.0, QColor(0x80, 0x00, 0x80)}}) {
            auto* band = new QLabel(text, &d);
            QFont f("Times New Roman");
            f.setPointSizeF(points);
            f.setBold(true);
            band->setFont(f);
            QPalette p = band->palette();
            p.setColor(QPalette::Window, colour);
            p.setColor(QPalette::WindowText, Qt::white);
            band->setPalette(p);
            band->setAutoFillBackground(true);
            layout->addWidget(band);
        }
        QPalette background = d.palette();
        background.setColor(QPalette::Window, colorFromBgr(quint32(Ctx().weaponColor[0])));
        d.setPalette(background);
        d.setAutoFillBackground(true);
        auto* tabs = new QTabWidget(&d);
        QTableWidget* grids[2] = {};
        for (int i = 0; i < 2; ++i) {
            auto* page = new QWidget(tabs);
            auto* v = new QVBoxLayout(page);
            grids[i] = new QTableWidget(page);
            grids[i]->verticalHeader()->hide();
            v->addWidget(grids[i]);
            v->addWidget(new QScrollBar(Qt::Horizontal, page));
            tabs->addTab(page, i == 0 ? "&Individual" : "&Team");
        }
        layout->addWidget(tabs, 1);
        auto* buttons = new QHBoxLayout;
        for (const char* b : {"&Print", "&Grid Only", "&Download", "&Return"})
            buttons->addWidget(new QPushButton(b, &d));
        layout->addLayout(buttons);
        d.resize(size);
        // The nine columns the window shows, at the widths it sets them to before it fits them to
        // their texts: the same cells come into view.
        const std::array<double, 9> units{4.0, 22.12, 13.37, 4.25, 4.62, 4.0, 4.0, 5.0, 3.0};
        grids[0]->setColumnCount(int(units.size()));
        grids[1]->setColumnCount(15);
        for (int c = 0; c < int(units.size()); ++c)
            grids[0]->setColumnWidth(c, int(units[size_t(c)] * d.fontMetrics().averageCharWidth()) + 12);
        grids[0]->setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < int(units.size()); ++c)
                grids[0]->setItem(r, c, new QTableWidgetItem(rows[size_t(r)][size_t(c)]));
        d.show();
        QApplication::processEvents();
        d.hide();
    }
};

// ---- the printed results ----

standings::PrintChoice everything() {
    standings::PrintChoice choice;
    choice.teams = {true, true, true};
    choice.weapons = {true, true, true, true, true, true};
    choice.grid = true;
    return choice;
}

// The same items drawn straight onto the same PDFs: every text box with its fill, frame, colour, font
// and alignment, every line, rectangle and image, written aside and committed as every printout's PDF
// is (a job never leaves half a file). Nothing else: no text is measured, none clipped.
void drawStraight(const std::vector<print::Document>& docs) {
    int n = 0;
    for (const print::Document& doc : docs) {
        QSaveFile file(bench_support::folder()->filePath(QStringLiteral("floor%1.pdf").arg(n++)));
        if (!file.open(QIODevice::WriteOnly)) continue;
        {
            QPdfWriter pdf(&file);
            pdf.setTitle(doc.jobName);
            pdf.setCreator(QStringLiteral("ZEVA"));
            const QSize paper = doc.setup.paper;
            pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(paper.width() / 1440.0, paper.height() / 1440.0),
                                                    QPageSize::Inch, QString(), QPageSize::ExactMatch),
                                          doc.setup.orientation, QMarginsF(0, 0, 0, 0)));
            QPainter p(&pdf);
            p.setTransform(print::twipsToDevice(pdf.logicalDpiX(), pdf.logicalDpiY()));
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            bool first = true;
            for (const print::Page& page : doc.pages) {
                if (!first) pdf.newPage();
                first = false;
                for (const print::Item& item : page.items) {
                    if (const auto* t = std::get_if<print::TextBox>(&item)) {
                        if (t->fill.isValid()) p.fillRect(t->rect, t->fill);
                        if (t->border) {
                            QPen pen(Qt::black);
                            pen.setWidth(15);
                            pen.setCapStyle(Qt::FlatCap);
                            p.setPen(pen);
                            p.setBrush(Qt::NoBrush);
                            p.drawRect(t->rect);
                        }
                        if (t->text.isEmpty()) continue;
                        p.setFont(t->font.toQFont());
                        p.setPen(t->color);
                        int flags = t->align == print::Align::Center  ? int(Qt::AlignHCenter)
                                    : t->align == print::Align::Right ? int(Qt::AlignRight)
                                                                      : int(Qt::AlignLeft);
                        flags |= t->middle ? Qt::AlignVCenter : Qt::AlignTop;
                        if (t->wrap) flags |= Qt::TextWordWrap;
                        p.drawText(QRectF(t->rect), flags, t->text);
                    } else if (const auto* l = std::get_if<print::Line>(&item)) {
                        QPen pen(l->color);
                        pen.setWidth(std::max(1, l->width));
                        pen.setCapStyle(Qt::FlatCap);
                        p.setPen(pen);
                        p.drawLine(l->from, l->to);
                    } else if (const auto* r = std::get_if<print::Rect>(&item)) {
                        if (r->fill.isValid()) p.fillRect(r->rect, r->fill);
                        if (r->border.isValid()) {
                            QPen pen(r->border);
                            pen.setWidth(std::max(1, r->borderWidth));
                            pen.setCapStyle(Qt::FlatCap);
                            p.setPen(pen);
                            p.setBrush(Qt::NoBrush);
                            p.drawRect(r->rect);
                        }
                    } else if (const auto* img = std::get_if<print::Image>(&item)) {
                        if (img->image.isNull() || img->rect.isEmpty()) continue;
                        const QSize fitted = img->image.size().scaled(img->rect.size(), Qt::KeepAspectRatio);
                        p.drawImage(QRect(img->rect.x() + (img->rect.width() - fitted.width()) / 2,
                                          img->rect.y() + (img->rect.height() - fitted.height()) / 2,
                                          fitted.width(), fitted.height()),
                                    img->image);
                    }
                }
            }
        }
        file.commit();
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing_support::initTestEnvironment();
    MessageBoxes::setTestMode(true);
    bench_support::fullChampionship(12);
    Ctx().championshipYear = "2025";
    Ctx().genderDownload = 0;
    const int repetitions = argc > 1 ? std::max(3, atoi(argv[1])) : 21;
    // A second argument runs that measure alone.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    auto runs = [&](const char* name) { return only.isEmpty() || only == QLatin1String(name); };

    if (runs("standings")) compare("standings", 3.0, repetitions, standingsCold, readEveryResult);

    if (runs("save-export")) {
        SaveState s;
        SaveState f;
        const auto context = publish::ExportContextFromCtx();
        int w = 0;
        // The page bytes the floor writes: the same page, built once.
        const publish::ResultPage page =
            publish::BuildResultPage(conn(), {"HTMLG", 0, false}, context,
                                     publish::LoadingStandingsProviders(conn(), conn().path(), nullptr));
        const QByteArray bytes = publish::EncodeResultLines(publish::ResultHtmlLines(page),
                                                            publish::Unencodable::CharacterReference);
        const QString path = bench_support::folder()->filePath("ZEVA2025.HTML");
        // The floor saves the same bouts into a copy of the file, so its saves leave the measure's kept
        // sections alone as the operator's single save would.
        const QString copy = bench_support::folder()->filePath("FLOOR2025.mdb");
        QFile::copy(conn().path(), copy);
        db::Connection floorConn;
        floorConn.open(copy);
        int fw = 0;
        compare(
            "save-export", 1.5, repetitions * 3,
            [&] {
                const int weapon = w++ % 6;
                SaveDualResults(conn(), weapon, s.bouts(weapon));
                const auto r = publish::RunAutomaticExport(
                    conn(), 0, context, publish::LoadingStandingsProviders(conn(), conn().path(), nullptr));
                if (!r) std::fprintf(stderr, "export failed\n");
            },
            [&] {
                const int weapon = fw++ % 6;
                SaveDualResults(floorConn, weapon, f.bouts(weapon));
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly)) {
                    file.write(bytes);
                    file.commit();
                }
            });
    }

    if (runs("results-window")) {
        Ctx().curWeapon = 0;
        BareWindow bare;
        const standings::IndividualStandings s = standings::ShowIndividual(conn(), 0, options());
        for (const auto& r : s.rows)
            bare.rows.push_back({r.place, r.name, r.school, r.vb, r.pctText(), QString::number(r.ts),
                                 QString::number(r.tr), r.ind, r.v});
        {
            // The window opens as large as its tables need (up to the screen): the floor shows as much.
            frmShowResults w(nullptr);
            w.show();
            QApplication::processEvents();
            bare.size = w.size();
        }
        compare(
            "results-window", 1.1, repetitions,
            [] {
                frmShowResults w(nullptr);
                w.show();
                QApplication::processEvents();
                w.hide();
            },
            [&] { bare.open(); });
    }

    if (runs("printed-results")) {
        print::ResultsReportSettings settings;
        settings.year = "2025";
        settings.footerFileName = "ZEVA2025";
        const standings::Options o = options();
        std::vector<print::Document> docs;
        (void)print::RunResultsPrint(conn(), everything(), o, settings, [&](const print::Document& d) {
            docs.push_back(d);
            return true;
        });
        int n = 0;
        compare(
            "printed-results", 1.2, std::max(3, repetitions / 3),
            [&] {
                (void)print::RunResultsPrint(
                    conn(), everything(), o, settings, [&](const print::Document& d) {
                        return print::writePdf(
                            d, bench_support::folder()->filePath(QStringLiteral("job%1.pdf").arg(n++ % 15)));
                    });
            },
            [&] { drawStraight(docs); });
    }

    conn().close();
    bench_support::folder().reset();
    return 0;
}
