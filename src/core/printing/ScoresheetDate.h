// The date printed on the pool and dual scoresheets: today, or tomorrow when the sheets are printed
// the evening before.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <functional>

// The forms of one date, longest first, each with the year: "Wednesday, September 24, 2025",
// "Wed, Sep 24, 2025" and the locale's numeric form. Day and month names in the locale's language.
struct SheetDate {
    QString longText;
    QString shortText;
    QString numericText;
};

SheetDate ScoresheetDate(const QDate& today, bool tomorrow, const QLocale& locale = QLocale::system());

// The first form that fits its field, so a long day and month never push the year out; the numeric
// form when none fits.
QString FittingDate(const SheetDate& date, const std::function<bool(const QString&)>& fits);
