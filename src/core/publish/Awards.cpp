/*
 * Turns standings into the announcer's script, in stages that each take the previous one's result.
 * BuildAnnouncementData pulls the leading rows out of the standings through two callbacks,
 * AwardsScript words them into paragraphs of runs, and AwardsScriptDocument serialises those as
 * Flat ODF XML. WriteAwardsScript runs the last two stages, saves the bytes and hands the file to
 * the function held by DocumentOpener, the one changeable state kept between calls. ScriptQuestion
 * reads the same AwardsData, so the operator can be asked before anything is written. The tables
 * in AwardsData are indexed from 1, the standings and the print choice from 0.
 */
#include "core/publish/Awards.h"

#include "core/publish/ResultSections.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>

namespace awards {

// The callbacks run only for what is ticked: individual once per chosen weapon, teams at most
// once. The two weapon lists hold w itself, 0 to 5, ready to index weaponCaptions, whereas
// awardFencers and fencerRows are indexed by w + 1.
AwardsData BuildAnnouncementData(const standings::PrintChoice& choice,
                                 const std::function<standings::IndividualStandings(int weapon)>& individual,
                                 const std::function<standings::TeamTable()>& teams) {
    AwardsData data;
    for (int w = 0; w < 6; ++w) {
        if (!choice.weapons[w]) continue;
        const auto st = individual(w);
        // A weapon lands in one list at most: the empty case is tested first, so a weapon without
        // fencers is not reported as undecided too.
        if (st.rows.empty())
            data.weaponsWithoutFencers.push_back(w);
        else if (FinalFourUndecided(st))
            data.undecidedWeapons.push_back(w);
        // Eight is the most the table can take, as slot 0 of its nine is unused. With 5 rows in
        // the standings n is 5 and slots 6 to 8 stay blank.
        const int n = std::min<int>(int(st.rows.size()), 8);
        for (int r = 1; r <= n; ++r) {
            const auto& row = st.rows[r - 1];
            // Dropping the letter T leaves a bare number, so "T3" is stored as "3". The mark is
            // not needed later, because tied() works ties out from the numbers.
            data.awardFencers[w + 1][r] = {QString(row.place).remove('T'), row.name, row.school};
        }
        data.fencerRows[w + 1] = n;
    }
    if (choice.teams[0]) {
        const auto table = teams();
        const int n = std::min<int>(int(table.rows.size()), 4);
        for (int t = 1; t <= n; ++t) {
            const auto& row = table.rows[t - 1];
            QString school = row.school;
            // Every school below the leader carries its magic number; the ceremony names the school.
            if (t >= 2) {
                // The search runs from the end so that only the last bracket goes: "Alder (North)
                // (7)" becomes "Alder (North)". The leader is left whole, brackets and all.
                const auto p = school.lastIndexOf(QLatin1String(" ("));
                if (p >= 0) school = school.left(p);
            }
            data.awardTeams[t] = {QString(row.place).remove('T'), row.total, school};
        }
        data.teamRows = n;
    }
    return data;
}

QString OrdinalWord(int n) {
    // Eight cells of exactly seven characters, padded with blanks. For n = 3, mid(14, 7) gives
    // "third  ", which is then trimmed; "seventh" fills its cell, so it runs straight into
    // "eighth". Changing a cell's width would shift every word after it.
    static const QString words = "first  second third  fourth fifth  sixth  seventheighth ";
    if (n < 1 || n > 8) return QString();
    return words.mid((n - 1) * 7, 7).trimmed();
}

bool FinalFourUndecided(const standings::IndividualStandings& standings) {
    // The order matters: finalFour is looked at only when the standings say there is one.
    return !standings.hasFinalFour || standings.finalFour.finalFourInProgress;
}

QString PlaceWord(const QString& place, int row) {
    int n = publish::LeadingNumber(place);
    // The row stands in when the text gives no number, and max keeps n at 1 or more, so the result
    // is never an empty word.
    if (n < 1) n = std::max(1, row);
    if (n <= 8) return OrdinalWord(n);
    // 11, 12 and 13 take "th" in spite of their last digit, in every hundred: 21 gives "21st", but
    // 112 has lastTwo 12 and gives "112th".
    const int lastTwo = n % 100;
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
                         : n % 10 == 1                    ? "st"
                         : n % 10 == 2                    ? "nd"
                         : n % 10 == 3                    ? "rd"
                                                          : "th";
    return QString::number(n) + QLatin1String(suffix);
}

QString ScriptParagraph::text() const {
    QString t;
    for (const auto& run : runs)
        t += run.text;
    return t;
}

namespace {

// Types the script as a word processor would: a CR LF ends the paragraph; a paragraph takes the
// alignment and keep-with-next that are current when it ends, each run the bold current when typed.
class Typist {
public:
    // The formatting now in force, like the toolbar of an editor. The caller changes it between
    // calls to type(), and it stays until changed again.
    bool centred = false, keepWithNext = false, bold = false;
    std::vector<ScriptParagraph> paragraphs;

    void type(const QString& text) {
        // Splitting gives one piece more than there are breaks, so a mark goes before each piece
        // but the first. "A\r\n\r\n" gives "A", "" and "": A's paragraph is ended, then an empty
        // one, and nothing is left open.
        const QStringList pieces = text.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) paragraphMark();
            // Empty pieces add no run, so a blank line is a paragraph without runs.
            if (!pieces[i].isEmpty()) m_current.runs.push_back({pieces[i], bold});
        }
    }
    // Alignment and keep-with-next are read here, at the paragraph's end. Text typed without a
    // break therefore still follows a later change of those two flags, while its bold is already
    // fixed in the run.
    void paragraphMark() {
        m_current.centred = centred;
        m_current.keepWithNext = keepWithNext;
        paragraphs.push_back(std::move(m_current));
        // A moved-from paragraph has no dependable content, so the next one starts from a fresh
        // value.
        m_current = {};
    }
    std::vector<ScriptParagraph> finish() {
        // Ends a last paragraph that was typed without a break, which would otherwise be missing
        // from the result. The list is moved out, so the Typist is finished after this call.
        if (!m_current.runs.empty()) paragraphMark();
        return std::move(paragraphs);
    }

private:
    ScriptParagraph m_current;
};

// Tied unless the place is the row's own number and differs from the next filled row's.
template <typename Rows> bool tied(const Rows& rows, int r, int filled) {
    // With places 1, 2, 3, 3, 5, row 4 is tied because its place is 3, not 4. Row 3 passes this
    // test and is caught by the next one, as row 4 has the same place.
    if (publish::LeadingNumber(rows[r].place) != r) return true;
    // The check on filled keeps the last row from being compared with a blank one, and row 8 from
    // reading a slot 9 that does not exist.
    return r < filled && rows[r].place == rows[r + 1].place;
}

// Shared by the lines that add it and the one that takes it out again, which must match it
// character for character.
const QString Coach = ", coached by ________________";

} // namespace

std::vector<ScriptParagraph> AwardsScript(const AwardsData& data, const standings::PrintChoice& choice,
                                          const QString& year) {
    Typist t;
    t.centred = true;
    t.bold = true;
    t.type("AWARDS CEREMONY SCRIPT\r\n\r\n");
    // Ends one more empty paragraph while centred is still set; the resets have to follow it,
    // since alignment is taken at the paragraph's end.
    t.paragraphMark();
    t.centred = false;
    t.bold = false;
    t.type("At this time, we would like to recognize the top eight finishers in each weapon at the " + year +
           " Corvellian Fencing Championships.\r\n\r\n\r\n");

    bool first = true;
    for (int w = 0; w < 6; ++w) {
        // The countdown starts at the last row actually filled: a weapon with fewer finishers
        // announces only those, and one without fencers has no section.
        const int filled = data.fencerRows[w + 1];
        if (!choice.weapons[w] || filled == 0) continue;
        const auto& rows = data.awardFencers[w + 1];
        // Ties the heading, the countdown and the blank lines between them to what follows, so
        // that a page break does not split a weapon's list.
        t.keepWithNext = true;
        // Depends on the sections written, not on w: when weapon 0 is left out, the next one with
        // fencers opens with "First, the".
        t.type(first ? "First, the" : "The");
        first = false;
        t.type(" top eight finishers in the ");
        t.bold = true;
        t.type(choice.weaponCaptions[w].toUpper());
        t.bold = false;
        t.type(":\r\n\r\n");
        // Stops at row 2 because the champion has a sentence of its own. With filled at 1 the loop
        // does not run and only the champion is announced.
        for (int r = filled; r >= 2; --r) {
            t.type("In ");
            if (tied(rows, r, filled)) t.type("a tie for ");
            t.type(PlaceWord(rows[r].place, r) + " place, from " + rows[r].school + ", " + rows[r].name +
                   "\r\n\r\n");
        }
        // Switched off only now, after the runner-up's blank line was ended with it on: the
        // champion's line stays with the list, and a page may break after it.
        t.keepWithNext = false;
        t.type("And your " + year + " ZEVA champion in the " + choice.weaponCaptions[w] + ", from " +
               rows[1].school + ", " + rows[1].name + "\r\n\r\n\r\n");
    }
    t.type("Congratulations to all participants.\r\n\r\n\r\n");
    // Not cleared again, so it covers the whole team section up to the last line.
    t.keepWithNext = true;

    if (choice.teams[0]) {
        const auto& rows = data.awardTeams;
        const int filled = data.teamRows;
        t.bold = true;
        t.type("TEAM TROPHY PRESENTATION\r\n\r\n");
        t.type(
            "Now, we would like to introduce the top four team finishers at the Corvellian Men's and Women's "
            "Fencing Championships and present them with their trophies.\r\n\r\n");
        t.bold = false;
        QString coChampions;
        for (int r = filled; r >= 2; --r) {
            // A lower row with place 1 shares the title. It is held back from the countdown and
            // collected for the champions' sentence.
            if (publish::LeadingNumber(rows[r].place) == 1) {
                coChampions += rows[r].school + Coach + ", and ";
                continue;
            }
            t.type(tied(rows, r, filled) ? "In a tie for " : "In ");
            t.type(PlaceWord(rows[r].place, r) + " place, with " + rows[r].name + " points, " +
                   rows[r].school + Coach + "\r\n\r\n");
        }
        QString title = "Champions";
        if (coChampions.isEmpty()) {
            coChampions = rows[1].school;
        } else {
            // Row 1 goes last and without its coach, which the sentence below adds. With A in row
            // 1 and B in row 2, both placed 1, the text is B, its coach blank, ", and A", and the
            // title becomes "Co-champions".
            coChampions += rows[1].school;
            title = "Co-champions";
        }
        t.type("And your " + year + " Corvellian Men's and Women's Fencing " + title + ", with " +
               rows[1].name + " points, " + coChampions + Coach + "\r\n\r\n\r\n");
        // Taking out the coach text together with its following comma turns the collected text
        // into "B and A". A single champion has no such text here and is left as it is.
        t.type("Congratulations to " + QString(coChampions).remove(Coach + ",") +
               " and all the participants at the " + year + " ZEVA championships!\r\n\r\n");
        t.type(
            "Ladies and Gentlemen, this concludes the " + year +
            " Corvellian Men's and Women's Fencing Championships.  On behalf of the ZEVA Men's and Women's "
            "Fencing Committee and [host institution], we thank you for your attendance and support of ZEVA "
            "Championships.\r\n");
    }
    return t.finish();
}

namespace {

// ODF collapses runs of blanks: every blank after the first of a run is written as text:s.
void writeText(QXmlStreamWriter& x, const QString& text) {
    // At most one of pending and blanks holds anything at a time, since each is written out before
    // the other grows. That keeps text and blanks in order.
    QString pending;
    int blanks = 0;
    auto flushBlanks = [&] {
        if (blanks > 0) {
            x.writeEmptyElement("text:s");
            // Without text:c the element stands for one blank, so the count is written only from
            // two up.
            if (blanks > 1) x.writeAttribute("text:c", QString::number(blanks));
            blanks = 0;
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // The first blank of a run stays ordinary text. "a   b" is written as "a ", a text:s with
        // count 2, then "b".
        if (ch == ' ' && i > 0 && text[i - 1] == ' ') {
            if (!pending.isEmpty()) {
                x.writeCharacters(pending);
                pending.clear();
            }
            ++blanks;
            continue;
        }
        flushBlanks();
        pending += ch;
    }
    if (!pending.isEmpty()) x.writeCharacters(pending);
    flushBlanks();
}

QString paragraphStyle(const ScriptParagraph& p) {
    // Packs both flags into one number: P1 is plain, P2 keeps with next, P3 is centred, P4 is
    // both. The loop that writes the styles unpacks it the same way, so the two must change
    // together.
    return QStringLiteral("P%1").arg((p.centred ? 2 : 0) + (p.keepWithNext ? 1 : 0) + 1);
}

} // namespace

QByteArray AwardsScriptDocument(const std::vector<ScriptParagraph>& paragraphs) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter x(&buffer);
    // Indentation must stay off, as line breaks and blanks added inside a paragraph would count as
    // its text.
    x.setAutoFormatting(false);
    x.writeStartDocument();
    x.writeStartElement("office:document");
    x.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:office:1.0", "office");
    x.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:style:1.0", "style");
    x.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:text:1.0", "text");
    x.writeNamespace("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0", "fo");
    x.writeAttribute("office:version", "1.3");
    x.writeAttribute("office:mimetype", "application/vnd.oasis.opendocument.text");

    x.writeStartElement("office:styles");
    x.writeStartElement("style:default-style");
    x.writeAttribute("style:family", "paragraph");
    x.writeEmptyElement("style:text-properties");
    x.writeAttribute("fo:font-size", "12pt");
    x.writeEndElement();
    x.writeEndElement(); // office:styles

    x.writeStartElement("office:automatic-styles");
    x.writeStartElement("style:page-layout");
    x.writeAttribute("style:name", "pm1");
    x.writeEmptyElement("style:page-layout-properties");
    x.writeAttribute("fo:margin-left", "0.75in");
    x.writeAttribute("fo:margin-right", "0.75in");
    x.writeEndElement();
    // i is the style number less one: 2 and 3 are the centred styles, odd values keep with next.
    for (int i = 0; i < 4; ++i) {
        x.writeStartElement("style:style");
        x.writeAttribute("style:name", QStringLiteral("P%1").arg(i + 1));
        x.writeAttribute("style:family", "paragraph");
        x.writeEmptyElement("style:paragraph-properties");
        x.writeAttribute("fo:text-align", i >= 2 ? "center" : "start");
        x.writeAttribute("fo:keep-with-next", i % 2 ? "always" : "auto");
        x.writeEmptyElement("style:text-properties");
        x.writeAttribute("fo:font-size", "12pt");
        x.writeEndElement();
    }
    x.writeStartElement("style:style");
    x.writeAttribute("style:name", "T1");
    x.writeAttribute("style:family", "text");
    x.writeEmptyElement("style:text-properties");
    x.writeAttribute("fo:font-weight", "bold");
    x.writeEndElement();
    x.writeEndElement(); // office:automatic-styles

    x.writeStartElement("office:master-styles");
    // Links the text to page layout pm1; the side margins reach the pages through this reference.
    x.writeEmptyElement("style:master-page");
    x.writeAttribute("style:name", "Standard");
    x.writeAttribute("style:page-layout-name", "pm1");
    x.writeEndElement();

    x.writeStartElement("office:body");
    x.writeStartElement("office:text");
    for (const auto& p : paragraphs) {
        // Written for paragraphs without runs too, as they are the script's blank lines.
        x.writeStartElement("text:p");
        x.writeAttribute("text:style-name", paragraphStyle(p));
        for (const auto& run : p.runs) {
            if (run.bold) {
                x.writeStartElement("text:span");
                x.writeAttribute("text:style-name", "T1");
                writeText(x, run.text);
                x.writeEndElement();
            } else {
                writeText(x, run.text);
            }
        }
        x.writeEndElement();
    }
    x.writeEndElement(); // office:text
    x.writeEndElement(); // office:body
    x.writeEndElement(); // office:document
    x.writeEndDocument();
    return bytes;
}

QString AwardsScriptPath(const QString& databasePath) {
    // completeBaseName drops only the last suffix, so "meet.2025.db" gives "meet.2025 Awards
    // Script.fodt".
    const QFileInfo db(databasePath);
    return db.path() + QLatin1Char('/') + db.completeBaseName() + QStringLiteral(" Awards Script.fodt");
}

std::function<bool(const QUrl&)>& DocumentOpener() {
    // Returned by reference, so that assigning to the call's result installs the opener. Until
    // then it is empty, which WriteAwardsScript tests for.
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

QString ScriptQuestion(const AwardsData& data, const standings::PrintChoice& choice) {
    auto names = [&](const std::vector<int>& weapons) {
        QStringList n;
        for (int w : weapons)
            n << choice.weaponCaptions[size_t(w)];
        return n.join(", ");
    };
    const bool undecided = !data.undecidedWeapons.empty();
    const size_t empty = data.weaponsWithoutFencers.size();
    if (!undecided && empty == 0) return QString();
    // Built even when no weapon is without fencers, but used only where empty is above 0.
    const QString noFencers =
        names(data.weaponsWithoutFencers) + (empty == 1 ? " has no fencers" : " have no fencers");
    QString why;
    if (!undecided) {
        why = noFencers +
              (empty == 1 ? ": the script would leave it out." : ": the script would leave them out.");
    } else {
        // With one weapon of each kind this reads: not decided in the first, "and" the second has
        // no fencers, then after the colon both consequences in the same order.
        why = "The final four is not decided in " + names(data.undecidedWeapons);
        if (empty > 0) why += ", and " + noFencers;
        why += ": the script would name a champion who has not won the gold bout";
        if (empty > 0)
            why += empty == 1 ? " and leave out the weapon without fencers"
                              : " and leave out the weapons without fencers";
        why += '.';
    }
    return why + "\n\nDo you want to create the script anyway?";
}

Outcome<> WriteAwardsScript(const AwardsData& data, const standings::PrintChoice& choice, const QString& year,
                            const QString& path) {
    const QByteArray bytes = AwardsScriptDocument(AwardsScript(data, choice, year));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure at any of
    // the three steps leaves an earlier script as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Failure{"The awards script could not be written to " + path + ": " + file.errorString()};
    const auto& open = DocumentOpener();
    // The file is already saved here and stays when opening fails, hence the different message.
    // The path is made absolute because a file URL needs one.
    if (!open || !open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
        return Failure{"The awards script was written to " + path + " but could not be opened."};
    return {};
}

} // namespace awards
