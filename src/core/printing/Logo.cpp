/*
 * Picks the logo for the banded reports and fills the title and logo controls of a layout. A
 * picture file in the given folder comes before the one in the resources, which also stands in
 * when the file cannot be decoded.
 */
#include "core/printing/Logo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The resource lives in a static library: pull it in explicitly.
static void initPrintingResources() {
    // The macro declares a function in the enclosing scope, so this helper has to stay outside
    // namespace print.
    Q_INIT_RESOURCE(printing);
}

namespace print {

QString logoFile(bool monochromePrinter, const QString& folder) {
    const QDir dir(folder);
    if (monochromePrinter) {
        const QString bw = dir.filePath(QStringLiteral("ZEVALogoBW.jpg"));
        if (QFileInfo(bw).isFile()) return bw;
    }
    const QString colour = dir.filePath(QStringLiteral("ZEVALogo.jpg"));
    return QFileInfo(colour).isFile() ? colour : QString();
}

QImage builtInLogo() {
    // Loaded once on first use; the resource must be registered before the picture path is opened.
    static const QImage logo = [] {
        initPrintingResources();
        return QImage(QStringLiteral(":/printing/ZEVALogo.png"));
    }();
    return logo;
}

QImage reportLogo(bool monochromePrinter, const QString& folder) {
    const QString file = logoFile(monochromePrinter, folder);
    if (!file.isEmpty()) {
        QImage img(file);
        if (!img.isNull()) return img;
    }
    return builtInLogo();
}

QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

QString championshipTitle(const QString& year) {
    return year + QStringLiteral(" ZEVA Championships");
}

} // namespace print

#include "core/printing/BandedReport.h"

namespace print {

void setTitleAndLogo(ReportLayout& layout, const QString& year, const QImage& logo) {
    if (Control* title = layout.control(QStringLiteral("lTournamentYear")))
        title->caption = championshipTitle(year);
    // A layout without one of these controls is left as it is.
    if (Control* img = layout.control(QStringLiteral("imgLogo")); img && !logo.isNull()) img->picture = logo;
}

} // namespace print
