/*
 * Formats one day in three lengths for a locale and picks between them through a caller's width
 * test, so nothing here depends on fonts or paper.
 */
#include "core/printing/ScoresheetDate.h"

SheetDate ScoresheetDate(const QDate& today, bool tomorrow, const QLocale& locale) {
    const QDate d = tomorrow ? today.addDays(1) : today;
    return {locale.toString(d, QStringLiteral("dddd, MMMM d, yyyy")).trimmed(),
            locale.toString(d, QStringLiteral("ddd, MMM d, yyyy")).trimmed(),
            locale.toString(d, QLocale::ShortFormat).trimmed()};
}

QString FittingDate(const SheetDate& date, const std::function<bool(const QString&)>& fits) {
    for (const QString* s : {&date.longText, &date.shortText})
        if (fits(*s)) return *s;
    // Returned without asking fits, so it can still be too wide.
    return date.numericText;
}
