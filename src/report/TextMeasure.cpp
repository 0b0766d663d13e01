#include "TextMeasure.h"

#include "ReportFonts.h"

namespace report {

QFont referenceFont(const FontSpec& spec) {
    QFont f(resolveFontFamily(spec.family));
    f.setPixelSize(std::max(1, qRound(spec.size * kPxPerPoint)));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // Text is measured letter by letter; drawn without ligatures, the page
    // shows those widths and a PDF's text reads "fi" where a ligature
    // would give one character.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

FontMeasure::FontMeasure(const QFont& font) : font_(font), metrics_(font) {
    ascent_ = metrics_.ascent() * kMmPerPx;
    descent_ = metrics_.descent() * kMmPerPx;
    line_ = metrics_.lineSpacing() * kMmPerPx;
    latin_.fill(-1.f);
}

qreal FontMeasure::charWidth(char16_t c) const {
    if (c < latin_.size()) {
        float& w = latin_[c];
        if (w < 0)
            w = float(metrics_.horizontalAdvance(QChar(c)) * kMmPerPx);
        return w;
    }
    auto it = beyondLatin_.find(c);
    if (it == beyondLatin_.end())
        it = beyondLatin_.insert(c, float(metrics_.horizontalAdvance(QChar(c)) * kMmPerPx));
    return it.value();
}

qreal FontMeasure::width(QStringView text) const {
    // Without kerning a line is the sum of its letters' advances; text with
    // surrogates or combining marks goes through the shaper.
    qreal sum = 0;
    for (QChar c : text) {
        if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing)
            return metrics_.horizontalAdvance(text.toString()) * kMmPerPx;
        sum += charWidth(c.unicode());
    }
    return sum;
}

QList<BrokenLine> FontMeasure::breakLines(const QString& text, qreal maxWidth, bool wrap) const {
    QList<BrokenLine> lines;
    const auto add = [&](QStringView line) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines.append(BrokenLine{line.toString(), width(line)});
    };
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start <= n) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = n;
        QStringView para = QStringView(text).mid(start, end - start);
        if (para.endsWith(QLatin1Char('\r')))
            para.chop(1);
        if (!wrap || width(para) <= maxWidth) {
            add(para);
        } else {
            // Greedy: as many words as fit; a word wider than the line is cut.
            qsizetype lineStart = 0;
            while (lineStart < para.size()) {
                qreal w = 0;
                qsizetype lastBreak = -1; // index of the blank after the last whole word
                qsizetype i = lineStart;
                for (; i < para.size(); ++i) {
                    const QChar c = para[i];
                    const qreal cw = charWidth(c.unicode());
                    if (c == QLatin1Char(' ')) {
                        lastBreak = i;
                        w += cw;
                        continue;
                    }
                    if (w + cw > maxWidth + 1e-6)
                        break;
                    w += cw;
                }
                if (i >= para.size()) {
                    add(para.mid(lineStart));
                    break;
                }
                qsizetype cut = lastBreak > lineStart ? lastBreak : i;
                if (cut == lineStart)
                    cut = lineStart + 1; // not even one letter fits: one per line
                add(para.mid(lineStart, cut - lineStart));
                lineStart = cut;
                while (lineStart < para.size() && para[lineStart] == QLatin1Char(' '))
                    ++lineStart;
            }
        }
        start = end + 1;
    }
    return lines;
}

} // namespace report
