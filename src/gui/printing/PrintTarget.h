// Where every printout goes: the printer chosen in File > Print Setup (or the default printer),
// without a dialog; on a machine without a printer, a PDF file beside the database named after the
// job, and the operator is told where once. Tests replace the target.
#pragma once

#include "core/printing/GridPrint.h"
#include "core/printing/PageModel.h"

#include <QString>
#include <functional>
#include <memory>

namespace print {

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // The logo rule asks for it: a black-and-white logo for a monochrome printer.
    virtual bool monochrome() const = 0;
    // Prints the document as one job. A failure is told to the operator, naming the job; nothing else
    // changes. Returns false on failure.
    virtual bool print(const Document& doc) = 0;
};

// The PDF file of a job: the database's folder, the job name made safe as a file name, ".pdf".
QString pdfPathForJob(const QString& databasePath, const QString& jobName);
// The folder the PDF files of a machine without a printer go to: the open championship file's.
QString pdfFolder();
// What the operator is told about that folder; the folder stands on a line of its own.
QString noPrinterNotice(const QString& folder);

class SystemPrintTarget : public PrintTarget {
public:
    // Whether a printer is there to print on; by default the Print Setup printer has a name (a test
    // stands in for a printer with a PDF output file).
    using PrinterProbe = std::function<bool()>;
    explicit SystemPrintTarget(PrinterProbe probe = {});

    bool monochrome() const override;
    bool print(const Document& doc) override;

    bool printerAvailable() const;

private:
    bool printOnPrinter(const Document& doc);
    bool printToPdf(const Document& doc);

    PrinterProbe m_probe;
    QString m_toldFolder; // the PDF folder the operator was told about
};

// The target of the run (a SystemPrintTarget unless a test installed another).
PrintTarget& currentTarget();
// Installs a target; nullptr goes back to the system's.
void setTarget(std::unique_ptr<PrintTarget> target);

// Prints a laid-out document on the current target.
bool printDocument(const Document& doc);
// The logo for the banded reports on the current target (program folder, else the built-in picture).
QImage currentReportLogo();

// Prints a grid `copies` times, each copy one job.
bool printGrid(const Grid& grid, const GridPrintOptions& options, int copies = 1);
// The bout-table way: landscape, scaled to fit the page, header and footer code, the job name.
bool printGridFitLandscape(const Grid& grid, const QString& header, const QString& footer,
                           const QString& jobName, int copies = 1);

} // namespace print
