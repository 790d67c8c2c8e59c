// A reader of Code 128 bars for the tests: what a scanner would read along one line of an image, and the
// printed page it reads.
#pragma once

#include "core/printing/Code128.h"
#include "core/printing/PageModel.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <vector>

namespace testing_support {

// A page painted as a printer of that resolution paints it, on white.
inline QImage renderPage(const print::Document& doc, size_t page, int dpi) {
    const QSize paper = doc.setup.pageSize();
    QImage image(paper.width() * dpi / print::TwipsPerInch, paper.height() * dpi / print::TwipsPerInch,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    print::paintPage(doc.pages[page], p, print::twipsToDevice(dpi, dpi));
    return image;
}

// A small reader of one scan line: runs of dark and light pixels, cut into symbols of six runs (seven
// for the stop), each matched against the table of patterns. Returns the text, or why it failed.
inline QString decodeScanLine(const QImage& image, int y) {
    std::vector<int> runs;
    bool dark = false;
    int run = 0;
    int first = -1;
    for (int x = 0; x < image.width(); ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        if (first < 0) {
            if (!d) continue;
            first = x;
            dark = true;
        }
        if (d == dark) {
            ++run;
        } else {
            runs.push_back(run);
            run = 1;
            dark = d;
        }
    }
    if (dark && run) runs.push_back(run);
    if (first < 0 || runs.size() < 13) return "no bars";
    int lastDark = image.width() - 1;
    while (lastDark > 0 && qGray(image.pixel(lastDark, y)) >= 128)
        --lastDark;
    const double module = (runs[0] + runs[1] + runs[2] + runs[3] + runs[4] + runs[5]) / 11.0;
    if (first < 10 * module - 0.5 || image.width() - 1 - lastDark < 10 * module - 0.5) return "no quiet zone";

    std::vector<int> values;
    size_t i = 0;
    while (i < runs.size()) {
        const size_t n = runs.size() - i == 7 ? 7 : 6;
        if (runs.size() - i < n) return "bars cut short";
        QByteArray widths;
        for (size_t k = 0; k < n; ++k)
            widths += char('0' + qRound(runs[i + k] / module));
        int value = -1;
        for (int v = 0; v <= 106; ++v)
            if (widths == code128::Pattern(v)) value = v;
        if (value < 0) return "unknown pattern " + QString::fromLatin1(widths);
        values.push_back(value);
        i += n;
    }
    if (values.size() < 3 || values.front() != code128::StartA || values.back() != code128::Stop)
        return "no start A or stop";
    const int check = values[values.size() - 2];
    const std::vector<int> data(values.begin(), values.end() - 2);
    if (code128::CheckValue(data) != check) return "check value wrong";
    QString text;
    bool setC = false;
    for (size_t k = 1; k < data.size(); ++k) {
        const int v = data[k];
        if (setC) {
            text += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        } else if (v == code128::CodeC) {
            setC = true;
        } else if (v < 64) {
            text += QChar(v + 32);
        } else {
            return "unexpected symbol";
        }
    }
    return text;
}

} // namespace testing_support
