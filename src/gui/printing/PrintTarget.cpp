/*
 * Carries a laid-out document to paper or to a PDF file. printGrid lays the grid out and passes it
 * through printDocument to the current target, which by default uses the printer if there is one
 * and otherwise writes a PDF beside the open database. The target is a single shared object, and
 * the default printer is shared as well, so its settings are put back after a job.
 */
#include "gui/printing/PrintTarget.h"

#include "core/app/ZEVAMain.h"
#include "core/printing/Logo.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/PrintSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace print {

namespace {

const QString PrintTitle = QStringLiteral("Print");

// Empty until currentTarget creates a default or setTarget supplies one.
std::unique_ptr<PrintTarget>& installed() {
    static std::unique_ptr<PrintTarget> target;
    return target;
}

// Makes a job name usable as a file name: "Pool 1: A/B." becomes "Pool 1_ A_B". A name left empty,
// such as "...", falls back to the fixed one.
QString safeFileName(const QString& jobName) {
    QString name;
    for (const QChar ch : jobName)
        name += (ch.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(ch)) ? QChar(u'_') : ch;
    name = name.trimmed();
    while (name.endsWith(u'.'))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("ZEVA") : name;
}

} // namespace

QString pdfPathForJob(const QString& databasePath, const QString& jobName) {
    const QString folder = databasePath.isEmpty() ? QDir::homePath() : QFileInfo(databasePath).absolutePath();
    return QDir(folder).filePath(safeFileName(jobName) + QStringLiteral(".pdf"));
}

QString pdfFolder() {
    // Print Setup may be used before a file is open: the folder of the last file opened is where the
    // printouts will go.
    const QString open = openDatabasePath();
    // The empty job name yields a placeholder file, of which absolutePath keeps the folder, so the
    // rule of pdfPathForJob is used unchanged.
    return QFileInfo(pdfPathForJob(open.isEmpty() ? Ctx().databasePath : open, QString())).absolutePath();
}

QString noPrinterNotice(const QString& folder) {
    return QStringLiteral(
               "No printer is installed. Printouts are written as PDF files beside the championship "
               "file, to the folder:\n\n%1")
        .arg(QDir::toNativeSeparators(folder));
}

SystemPrintTarget::SystemPrintTarget(PrinterProbe probe) : m_probe(std::move(probe)) {}

// A probe, if given, decides alone. Otherwise a printer needs a name, or PDF output with a file
// name set.
bool SystemPrintTarget::printerAvailable() const {
    if (m_probe) return m_probe();
    const QPrinter& p = DefaultPrinter();
    return !p.printerName().isEmpty() ||
           (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty());
}

// Without a printer this is false, so the PDF route counts as colour.
bool SystemPrintTarget::monochrome() const {
    return printerAvailable() && DefaultPrinter().colorMode() == QPrinter::GrayScale;
}

bool SystemPrintTarget::print(const Document& doc) {
    return printerAvailable() ? printOnPrinter(doc) : printToPdf(doc);
}

bool SystemPrintTarget::printOnPrinter(const Document& doc) {
    QPrinter& printer = DefaultPrinter();
    // The job's orientation only for this job: the printer's own settings come back afterwards.
    const QPageLayout savedLayout = printer.pageLayout();
    const bool savedFullPage = printer.fullPage();
    const QString savedDocName = printer.docName();
    printer.setDocName(doc.jobName);
    printer.setFullPage(true);
    printer.setPageOrientation(doc.setup.orientation);
    const bool ok = paintDocument(doc, printer) && printer.printerState() != QPrinter::Error;
    // Runs after a failure too, and before the message; the saved layout brings the old
    // orientation back.
    printer.setPageLayout(savedLayout);
    printer.setFullPage(savedFullPage);
    printer.setDocName(savedDocName);
    if (!ok)
        MsgBox(QStringLiteral("The printout \"%1\" could not be printed on %2.")
                   .arg(doc.jobName, printer.printerName().isEmpty() ? QStringLiteral("the printer")
                                                                     : printer.printerName()),
               MessageBoxes::Icon::Warning, PrintTitle);
    return ok;
}

bool SystemPrintTarget::printToPdf(const Document& doc) {
    const QString path = pdfPathForJob(openDatabasePath(), doc.jobName);
    if (!writePdf(doc, path)) {
        MsgBox(QStringLiteral("The printout \"%1\" could not be written to %2.")
                   .arg(doc.jobName, QDir::toNativeSeparators(path)),
               MessageBoxes::Icon::Warning, PrintTitle);
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    // The notice follows a successful write and is skipped while the folder stays the same; going
    // from one folder to another and back shows it again.
    if (folder != m_toldFolder) {
        m_toldFolder = folder;
        MsgBox(noPrinterNotice(folder), MessageBoxes::Icon::Information, PrintTitle);
    }
    return true;
}

PrintTarget& currentTarget() {
    auto& t = installed();
    if (!t) t = std::make_unique<SystemPrintTarget>();
    return *t;
}

// Destroys the previous target, so a reference obtained from currentTarget must not be kept across
// this call. After a null target, the next use creates the default again.
void setTarget(std::unique_ptr<PrintTarget> target) {
    installed() = std::move(target);
}

bool printDocument(const Document& doc) {
    return currentTarget().print(doc);
}

QImage currentReportLogo() {
    return reportLogo(currentTarget().monochrome(), programFolder());
}

// The layout is made once and each copy is a job of its own. A failure at the second of three
// copies returns false with one printed; a count of 0 prints nothing and returns true.
bool printGrid(const Grid& grid, const GridPrintOptions& options, int copies) {
    const Document doc = layoutGrid(grid, options);
    for (int i = 0; i < copies; ++i)
        if (!printDocument(doc)) return false;
    return true;
}

bool printGridFitLandscape(const Grid& grid, const QString& header, const QString& footer,
                           const QString& jobName, int copies) {
    GridPrintOptions o;
    o.jobName = jobName;
    o.header = header;
    o.footer = footer;
    o.page.orientation = QPageLayout::Landscape;
    o.fitToPage = true;
    return printGrid(grid, o, copies);
}

} // namespace print
