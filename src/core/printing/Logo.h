// The title and logo of the banded reports.
#pragma once

#include <QImage>
#include <QString>

namespace print {

// "ZEVALogoBW.jpg" from the folder for a monochrome printer, else "ZEVALogo.jpg" from the folder,
// else an empty path: the layout keeps its built-in picture. A missing file is no error.
QString logoFile(bool monochromePrinter, const QString& folder);

// The picture for the report's logo box: the file chosen above, else the built-in picture (also when
// the file cannot be read as a picture).
QImage reportLogo(bool monochromePrinter, const QString& folder);

// The picture kept in the program's resources.
QImage builtInLogo();

// The program's folder, where the logo files are looked for.
QString programFolder();

// The title of the banded reports: the year followed by " ZEVA Championships".
QString championshipTitle(const QString& year);

} // namespace print

namespace print {
struct ReportLayout;

// The running steps every banded report shares: the title label "lTournamentYear" receives the
// championship title, the image "imgLogo" the logo (a null logo keeps the layout's picture).
void setTitleAndLogo(ReportLayout& layout, const QString& year, const QImage& logo);
} // namespace print
