// Names as written into HTML result files.
#pragma once

#include <QString>
#include <array>

struct HtmlEntityRow {
    QChar letter;
    QString entity;
};

// The 57 accented Latin-1 letters and their HTML named entities.
extern std::array<HtmlEntityRow, 57> HtmlEntities;

void BuildHtmlEntityTable();

// Optionally turns "Last, First" into "First Last", then replaces the accented letters by entities.
QString ToHtmlName(QString Text, bool SwapNames);

// Text written into HTML: & < > " escaped.
QString HtmlEscape(const QString& text);

// A stored HTML name: its well-formed character references stay, everything else is escaped.
QString HtmlEscapeKeepingReferences(const QString& text);
