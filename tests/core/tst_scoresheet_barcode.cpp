// The reference-number barcode: its symbol values and check values, and the drawn bars read back.
#include "BarcodeReader.h"
#include "core/entry/RefNum.h"
#include "core/printing/Code128.h"
#include "core/printing/HeaderCode.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The image keeps 20 white pixels at each side of the symbol and 10 above and below, so a height
// of 60 puts the bars on rows 10 to 69. Cutting the width to whole pixels costs less than one
// pixel of the right margin.
QImage renderBarcode(const std::vector<int>& symbols, double module, int height) {
    const double width = code128::SymbolWidth(symbols, module);
    QImage image(int(width) + 40, height + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    code128::drawCode128(p, QRectF(20, 10, width, height), symbols);
    return image;
}

} // namespace

class TestScoresheetBarcode : public QObject {
    Q_OBJECT
private slots:
    void symbols_data();
    void symbols();
    void patternTable();
    void fontCharacters();
    void roundTrip_data();
    void roundTrip();
    void roundTripWithZbar();
    void sheetTextAndEscape();
};

// Round, weapon and strip set count from 0 here, while the digits of the row names count from 1:
// 3, 1, 0 is reference 421.
void TestScoresheetBarcode::symbols_data() {
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("weapon");
    QTest::addColumn<int>("stripset");
    QTest::addColumn<int>("check");
    QTest::addColumn<QList<int>>("characters");
    // The check value is the start value plus each later symbol times its position, modulo 103:
    // 103 + 15*1 + 99*2 + 1*3 + 11*4 = 363, which leaves 54.
    QTest::newRow("111") << 0 << 0 << 0 << 54 << QList<int>{153, 47, 149, 33, 43, 86, 156};
    // The digit pairs 04 and 21 bring the sum to 412, exactly 4 * 103, so the check value is 0.
    // Its font character is 128, not 32, which would be a space.
    QTest::newRow("421 check 0") << 3 << 1 << 0 << 0 << QList<int>{153, 47, 149, 36, 53, 128, 156};
    QTest::newRow("221 check 97") << 1 << 1 << 0 << 97 << QList<int>{153, 47, 149, 34, 53, 147, 156};
    QTest::newRow("764 largest") << 6 << 5 << 3 << 78 << QList<int>{153, 47, 149, 39, 96, 110, 156};
    QTest::newRow("132") << 0 << 2 << 1 << 35 << QList<int>{153, 47, 149, 33, 64, 67, 156};
}

void TestScoresheetBarcode::symbols() {
    QFETCH(int, round);
    QFETCH(int, weapon);
    QFETCH(int, stripset);
    QFETCH(int, check);
    QFETCH(QList<int>, characters);
    const std::vector<int> s = RefNumSymbols(round, weapon, stripset);
    QCOMPARE(s.size(), size_t(7));
    QCOMPARE(RefNumCheckValue(round, weapon, stripset), check);
    // The seven symbols are start, slash, the switch to digit pairs, two pairs, check and stop.
    // The check therefore sits at index 5, and the sum below runs over the five symbols before it.
    QCOMPARE(s[5], check);
    // The reduced form and the full weighted sum of the symbology agree.
    QCOMPARE(code128::CheckValue(std::vector<int>(s.begin(), s.begin() + 5)), check);
    const QString text = RefNumBarcodeText(round, weapon, stripset);
    QList<int> got;
    for (QChar ch : text)
        got << ch.unicode();
    QCOMPARE(got, characters);
    QCOMPARE(code128::SymbolsOfFontText(text), s);
}

void TestScoresheetBarcode::patternTable() {
    // Every symbol is 11 modules wide with an even number of bar modules, and no two are alike: a
    // mistyped entry breaks one of these.
    QSet<QByteArray> seen;
    // The loop ends at 105 because the stop symbol has seven elements and 13 modules, so it would
    // fail these checks. It is compared by itself below.
    for (int v = 0; v <= 105; ++v) {
        const QByteArray p(code128::Pattern(v));
        QCOMPARE(p.size(), 6);
        int total = 0, bars = 0;
        for (int k = 0; k < 6; ++k) {
            total += p[k] - '0';
            // Elements alternate between bar and space, starting with a bar, so the even indexes
            // are the bars.
            if (k % 2 == 0) bars += p[k] - '0';
        }
        QCOMPARE(total, 11);
        QCOMPARE(bars % 2, 0);
        QVERIFY(!seen.contains(p));
        seen.insert(p);
    }
    QCOMPARE(QByteArray(code128::Pattern(code128::Stop)), QByteArray("2331112"));
    // Start, five inner symbols and stop: six of 11 modules and one of 13 make 79.
    QCOMPARE(code128::BarModules(RefNumSymbols(0, 0, 0)), 6 * 11 + 13);
}

void TestScoresheetBarcode::fontCharacters() {
    // Only the check character can fall on 128 or on 145 to 152.
    for (int r = 0; r < 7; ++r)
        for (int w = 0; w < 6; ++w)
            for (int s = 0; s < 4; ++s) {
                const QString t = RefNumBarcodeText(r, w, s);
                // The first pair is a zero and the round, 01 to 07, and the second is weapon and
                // strip set, 11 to 64. With the font's offset of 32 they become 33 to 39 and 43 to
                // 96.
                QVERIFY(t[3].unicode() >= 33 && t[3].unicode() <= 39);
                QVERIFY(t[4].unicode() >= 43 && t[4].unicode() <= 96);
                const int c = t[5].unicode();
                QVERIFY((c >= 33 && c <= 126) || c == 128 || (c >= 145 && c <= 152));
            }
    // Mapping to the font and back must return every symbol value, stop included, so no two values
    // may share a character.
    for (int v = 0; v <= 106; ++v)
        QCOMPARE(code128::SymbolOfFontCharacter(code128::FontCharacter(v)), v);
    QCOMPARE(code128::SymbolOfFontCharacter(32), -1);
    QCOMPARE(code128::SymbolOfFontCharacter(140), -1);
}

void TestScoresheetBarcode::roundTrip_data() {
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("weapon");
    QTest::addColumn<int>("stripset");
    QTest::addColumn<double>("module");
    QTest::newRow("111") << 0 << 0 << 0 << 2.0;
    QTest::newRow("421 check 0") << 3 << 1 << 0 << 3.0;
    QTest::newRow("221 check 97") << 1 << 1 << 0 << 2.0;
    QTest::newRow("764") << 6 << 5 << 3 << 4.0;
    // 15 twips at 300 dots per inch: bar edges fall between pixels.
    QTest::newRow("532 at 300 dpi") << 4 << 2 << 1 << 3.125;
}

void TestScoresheetBarcode::roundTrip() {
    QFETCH(int, round);
    QFETCH(int, weapon);
    QFETCH(int, stripset);
    QFETCH(double, module);
    const QImage image = renderBarcode(RefNumSymbols(round, weapon, stripset), module, 60);
    // For 4, 2, 1 the sum is 500 + 30 + 2, so the bars must read "/0532".
    const QString expected = "/0" + QString::number(100 * (round + 1) + 10 * (weapon + 1) + stripset + 1);
    // The bars cover rows 10 to 69, so these rows test them near the top edge, in the middle and
    // near the bottom edge.
    for (int y : {12, 40, 68})
        QCOMPARE(testing_support::decodeScanLine(image, y), expected);
    // Go To drops the slash and reads the rest as the number of the same pool or matchup.
    const auto n = ReadRefNumText(testing_support::decodeScanLine(image, 40).mid(1));
    // A failed QVERIFY returns from the test, so the dereference below is reached only with a
    // value.
    QVERIFY(n.has_value());
    const DecodedRef ref = DecodeRefNum(int(*n));
    QCOMPARE(ref.round, round);
    QCOMPARE(ref.weapon, weapon);
    QCOMPARE(ref.stripset, stripset);
}

void TestScoresheetBarcode::roundTripWithZbar() {
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    if (zbar.isEmpty()) QSKIP("zbarimg is not installed");
    QTemporaryDir dir;
    for (const auto& [r, w, s] : {std::tuple{0, 0, 0}, {3, 1, 0}, {1, 1, 0}, {6, 5, 3}, {4, 2, 1}}) {
        const QString file = dir.filePath(QStringLiteral("ref%1%2%3.png").arg(r).arg(w).arg(s));
        QVERIFY(renderBarcode(RefNumSymbols(r, w, s), 3.0, 90).save(file));
        QProcess p;
        // With --raw the program prints the bare data without the symbology's name, and -q drops
        // the summary. Only the line end is left for trimmed() to remove.
        p.start(zbar, {"--raw", "-q", file});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()).trimmed(),
                 "/0" + QString::number(100 * (r + 1) + 10 * (w + 1) + s + 1));
    }
}

void TestScoresheetBarcode::sheetTextAndEscape() {
    QCOMPARE(RefNumSheetText("2025", 0, 2, 1), QString("2025-132"));
    QCOMPARE(RefNumSheetText("2025", 6, 5, 3), QString("2025-764"));
    QCOMPARE(print::escapeHeaderText("A/B //"), QString("A//B ////"));
    // The barcode text has seven characters and one of them is the slash, so doubling it gives
    // eight.
    QCOMPARE(print::escapeHeaderText(RefNumBarcodeText(0, 0, 0)).size(), 8);
}

// There is no GUI application here, so tests that need fonts cannot go in this file. Painting
// shapes onto a QImage works without one.
QTEST_GUILESS_MAIN(TestScoresheetBarcode)
#include "tst_scoresheet_barcode.moc"
