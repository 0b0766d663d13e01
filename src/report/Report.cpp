#include "Report.h"

#include "PreparedData.h"
#include "ReportFormat.h"
#include "ReportTemplate.h"
#include "TextMeasure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QVarLengthArray>
#include <cmath>
#include <optional>

namespace report {

namespace {

// Stand-ins for the page number and the page count in a memo's text until
// the pages are known (Unicode non-characters: never in data).
constexpr char16_t kPageMarker = 0xFDD0;
constexpr char16_t kTotalMarker = 0xFDD1;
constexpr qreal kEps = 0.01; // mm
constexpr int kAllSides = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

// A band laid out for one row, in millimetres from its top-left corner.
struct LText {
    float x, y; // baseline
    float top, bottom;
    QString text;
    quint16 style;
};
struct LLine {
    float x1, y1, x2, y2;
    quint16 pen;
};
struct LRect {
    float x, y, w, h;
    qint16 pen, brush;
};
// A memo whose text waits for the page numbers; its frame is already laid.
struct LDeferred {
    const Object* memo;
    float x, y, w, h;
    QString text;
};

struct LaidBand {
    BandType type = BandType::MasterData;
    const Band* band = nullptr;
    qreal height = 0;
    QList<LText> texts;
    QList<LLine> lines;
    QList<LRect> rects;
    QList<LDeferred> deferred;

    bool keepWithNext() const { return band && band->keepWithNext; }

    // Where the band can be cut at or above `cut` without cutting a text line.
    qreal safeCut(qreal cut) const {
        for (const LText& t : texts)
            if (t.top < cut - kEps && t.bottom > cut + kEps)
                cut = std::min<qreal>(cut, t.top);
        for (const LDeferred& d : deferred)
            if (d.y < cut - kEps && d.y + d.h > cut + kEps)
                cut = std::min<qreal>(cut, d.y);
        return cut;
    }

    // Keeps what lies above `cut`, returns the rest moved up to start at 0.
    LaidBand splitAt(qreal cut) {
        LaidBand rest;
        rest.type = type;
        rest.band = band;
        rest.height = height - cut;
        const float c = float(cut);
        QList<LText> keepTexts;
        for (LText& t : texts) {
            if (t.bottom <= c + kEps) {
                keepTexts.append(std::move(t));
            } else {
                t.y -= c;
                t.top -= c;
                t.bottom -= c;
                rest.texts.append(std::move(t));
            }
        }
        texts = std::move(keepTexts);
        QList<LLine> keepLines;
        for (const LLine& l : lines) {
            const float lo = std::min(l.y1, l.y2), hi = std::max(l.y1, l.y2);
            if (hi <= c + kEps) {
                keepLines.append(l);
            } else if (lo >= c - kEps) {
                rest.lines.append(LLine{l.x1, l.y1 - c, l.x2, l.y2 - c, l.pen});
            } else {
                const float t = (c - l.y1) / (l.y2 - l.y1);
                const float xc = l.x1 + t * (l.x2 - l.x1);
                const bool firstAbove = l.y1 < l.y2;
                const float xa = firstAbove ? l.x1 : l.x2, ya = firstAbove ? l.y1 : l.y2;
                const float xb = firstAbove ? l.x2 : l.x1, yb = firstAbove ? l.y2 : l.y1;
                keepLines.append(LLine{xa, ya, xc, c, l.pen});
                rest.lines.append(LLine{xc, 0, xb, yb - c, l.pen});
            }
        }
        lines = std::move(keepLines);
        QList<LRect> keepRects;
        for (const LRect& r : rects) {
            if (r.y + r.h <= c + kEps) {
                keepRects.append(r);
            } else if (r.y >= c - kEps) {
                rest.rects.append(LRect{r.x, r.y - c, r.w, r.h, r.pen, r.brush});
            } else {
                keepRects.append(LRect{r.x, r.y, r.w, c - r.y, r.pen, r.brush});
                rest.rects.append(LRect{r.x, 0, r.w, r.y + r.h - c, r.pen, r.brush});
            }
        }
        rects = std::move(keepRects);
        QList<LDeferred> keepDeferred;
        for (LDeferred& d : deferred) {
            if (d.y < c - kEps) {
                keepDeferred.append(std::move(d));
            } else {
                d.y -= c;
                rest.deferred.append(std::move(d));
            }
        }
        deferred = std::move(keepDeferred);
        height = cut;
        return rest;
    }
};

struct PageDeferred {
    int page;
    LDeferred item; // y from the page's top
};

QString describe(const Object& o, const QString& file) {
    if (!o.name.isEmpty())
        return QStringLiteral("objektu \"%1\" šablona \"%2\"").arg(o.name, file);
    return QStringLiteral("objektu u redu %1 šablona \"%2\"").arg(o.sourceLine).arg(file);
}

class Preparer {
public:
    Preparer(Template& t, const QHash<QString, DataSet*>& dataSets, const QString& main,
             const QDate& date, const QPageSize& pageSize, const QString& title)
        : m_t(t), m_dataSets(dataSets), m_main(main), m_date(date), m_pageSize(pageSize) {
        m_out = std::make_shared<PreparedData>();
        m_out->title = title;
    }

    std::shared_ptr<PreparedData> run(QString* error) {
        if (!bind(error))
            return nullptr;
        m_sums.fill(0, m_t.aggregates.size());
        m_counts.fill(0, m_t.aggregates.size());
        for (DataSet* ds : std::as_const(m_unbanded))
            first(ds);
        for (int i = 0; i < m_t.pages.size(); ++i)
            runPage(m_t.pages[i]);
        resolveDeferred();
        for (PreparedPage& p : m_out->pages) {
            p.text.squeeze();
            p.texts.squeeze();
            p.lines.squeeze();
            p.rects.squeeze();
        }
        for (const FontSpec& f : std::as_const(m_fontSpecs))
            m_out->fonts.append(referenceFont(f));
        return m_out;
    }

private:
    // ---- binding: datasets, fields and the tables of fonts, styles, pens
    DataSet* dataSet(const QString& name) const { return m_dataSets.value(name.toLower()); }

    int fontIndex(const FontSpec& f) {
        const qsizetype i = m_fontSpecs.indexOf(f);
        if (i >= 0)
            return int(i);
        m_fontSpecs.append(f);
        m_measures.push_back(std::make_unique<FontMeasure>(referenceFont(f)));
        return int(m_fontSpecs.size() - 1);
    }
    int styleIndex(int font, QRgb color) {
        for (int i = 0; i < m_out->styles.size(); ++i)
            if (m_out->styles[i].font == font && m_out->styles[i].color == color)
                return i;
        m_out->styles.append(TextStyle{quint16(font), color});
        return int(m_out->styles.size() - 1);
    }
    int penIndex(qreal width, const QColor& color, Qt::PenStyle style) {
        if (!color.isValid() || width <= 0)
            return -1;
        const PenSpec p{float(width), color.rgba(), quint8(style)};
        const qsizetype i = m_out->pens.indexOf(p);
        if (i >= 0)
            return int(i);
        m_out->pens.append(p);
        return int(m_out->pens.size() - 1);
    }
    int brushIndex(const QColor& color) {
        if (!color.isValid())
            return -1;
        const qsizetype i = m_out->brushes.indexOf(color.rgba());
        if (i >= 0)
            return int(i);
        m_out->brushes.append(color.rgba());
        return int(m_out->brushes.size() - 1);
    }

    bool bind(QString* error) {
        QSet<DataSet*> banded;
        QSet<DataSet*> referenced;
        const QString& file = m_t.fileName;
        for (TemplatePage& page : m_t.pages) {
            for (auto& slot : page.bands) {
                if (!slot)
                    continue;
                Band& band = *slot;
                if (band.type == BandType::MasterData || band.type == BandType::DetailData) {
                    const QString name = band.dataSet.isEmpty() ? m_main : band.dataSet;
                    if (name.isEmpty()) {
                        *error = QStringLiteral("Traka sa podacima u redu %1 šablona \"%2\" "
                                                "nema skup podataka.")
                                     .arg(band.sourceLine)
                                     .arg(file);
                        return false;
                    }
                    DataSet* ds = dataSet(name);
                    if (!ds) {
                        *error = QStringLiteral("Skup podataka \"%1\" (traka u redu %2 šablona "
                                                "\"%3\") nije zadat.")
                                     .arg(name)
                                     .arg(band.sourceLine)
                                     .arg(file);
                        return false;
                    }
                    banded.insert(ds);
                    m_bandDataSets.insert(&band, ds);
                }
                for (Object& o : band.objects) {
                    if (!o.visible)
                        continue;
                    if (o.kind == Object::Memo) {
                        o.fontIndex = fontIndex(o.font);
                        o.styleIndex = styleIndex(o.fontIndex, o.color.rgba());
                        o.penIndex = penIndex(o.frameWidth, o.frameColor, Qt::SolidLine);
                        o.brushIndex = brushIndex(o.fill);
                        if (o.literal)
                            continue;
                        for (Segment& s : o.segments) {
                            if (s.dataSet.isEmpty())
                                continue;
                            s.source = dataSet(s.dataSet);
                            if (!s.source) {
                                *error = QStringLiteral("Nepoznat skup podataka \"%1\" u %2.")
                                             .arg(s.dataSet, describe(o, file));
                                return false;
                            }
                            if (!s.column.isEmpty() && !s.source->hasColumn(s.column)) {
                                *error = QStringLiteral("Nepoznata kolona \"%1\" skupa podataka "
                                                        "\"%2\" u %3.")
                                             .arg(s.column, s.dataSet, describe(o, file));
                                return false;
                            }
                            referenced.insert(s.source);
                            if (s.aggregate >= 0)
                                m_aggregatesOf[s.source].append(s.aggregate);
                            if (s.kind == Segment::Field)
                                s.kept = keptColumn(s.source, s.column);
                        }
                    } else {
                        o.penIndex = penIndex(o.lineWidth, o.lineColor, o.penStyle);
                        o.brushIndex = o.kind == Object::Rect ? brushIndex(o.fill) : -1;
                    }
                }
            }
        }
        for (auto it = m_aggregatesOf.begin(); it != m_aggregatesOf.end(); ++it) {
            // one entry per aggregate even when several memos show it
            QList<int>& list = it.value();
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        }
        for (DataSet* ds : std::as_const(referenced))
            if (!banded.contains(ds))
                m_unbanded.append(ds);
        return true;
    }

    // ---- moving through the rows
    // A dataset past its last row shows that row, as banded engines do: the
    // page header of a page that holds only the summary, the footers after
    // the last row. So the columns that fields show are kept from each row
    // before the dataset moves on.
    struct KeptRow {
        QStringList columns;
        QVariantList values;
        bool valid = false; // a row was left since first()
    };

    int keptColumn(DataSet* ds, const QString& column) {
        KeptRow& kept = m_keptRows[ds];
        const qsizetype i = kept.columns.indexOf(column, Qt::CaseInsensitive);
        if (i >= 0)
            return int(i);
        kept.columns.append(column);
        return int(kept.columns.size() - 1);
    }

    void first(DataSet* ds) {
        ds->first();
        if (const auto it = m_keptRows.find(ds); it != m_keptRows.end())
            it->valid = false;
    }

    void next(DataSet* ds) {
        if (const auto it = m_keptRows.find(ds); it != m_keptRows.end() && !ds->eof()) {
            KeptRow& kept = it.value();
            kept.values.resize(kept.columns.size());
            for (qsizetype i = 0; i < kept.columns.size(); ++i)
                kept.values[i] = ds->value(kept.columns[i]);
            kept.valid = true;
        }
        ds->next();
    }

    QVariant fieldValue(const Segment& s) const {
        if (!s.source->eof())
            return s.source->value(s.column);
        const auto it = m_keptRows.constFind(s.source);
        if (it == m_keptRows.cend() || !it->valid)
            return {}; // no rows at all
        return it->values.value(s.kept);
    }

    // ---- text of memos
    QString evaluate(const Object& o) {
        if (o.literal)
            return o.text;
        QString out;
        for (const Segment& s : o.segments) {
            switch (s.kind) {
            case Segment::Literal:
                out += s.text;
                break;
            case Segment::Field:
                out += formatValue(fieldValue(s), s.format, m_locale);
                break;
            case Segment::Page:
                out += QChar(kPageMarker);
                break;
            case Segment::TotalPages:
                out += QChar(kTotalMarker);
                break;
            case Segment::Date:
                out += formatDate(m_date.startOfDay(),
                                  s.format.isEmpty() || isNumberFormat(s.format)
                                      ? QStringLiteral("dd.mm.yyyy")
                                      : s.format,
                                  m_locale);
                break;
            case Segment::Line:
                out += QString::number(m_line);
                break;
            case Segment::Sum:
                out += formatValue(QVariant(m_sums[s.aggregate]), s.format, m_locale);
                break;
            case Segment::Count:
                out += formatValue(QVariant(m_counts[s.aggregate]), s.format, m_locale);
                break;
            }
        }
        return out;
    }

    static bool isStatic(const Object& o) {
        if (o.literal)
            return true;
        for (const Segment& s : o.segments)
            if (s.kind != Segment::Literal)
                return false;
        return true;
    }

    // Lines of a memo's text, the same for every device.
    QList<BrokenLine> breakMemo(const Object& o, const QString& text) {
        if (text.isEmpty())
            return {};
        const FontMeasure& fm = *m_measures[o.fontIndex];
        return fm.breakLines(text, std::max<qreal>(0, o.w - 2 * o.padX), o.wrap);
    }

    // Places a memo's lines in its box (x, y, w, h) by its alignment.
    void emitLines(const Object& o, const QList<BrokenLine>& lines, qreal x, qreal y, qreal w,
                   qreal h, bool clip, QList<LText>* out) {
        if (lines.isEmpty())
            return;
        const FontMeasure& fm = *m_measures[o.fontIndex];
        const qreal lineH = fm.lineHeight();
        qsizetype n = lines.size();
        if (clip) {
            // Without room to grow, only the lines that start inside the box.
            const qreal room = h - 2 * o.padY;
            n = std::max<qsizetype>(
                1, std::min<qsizetype>(n, qsizetype(std::floor((room + kEps) / lineH))));
        }
        const qreal textH = n * lineH;
        qreal top = y + o.padY;
        if (o.vAlign & Qt::AlignVCenter)
            top = y + (h - textH) / 2;
        else if (o.vAlign & Qt::AlignBottom)
            top = y + h - o.padY - textH;
        for (qsizetype i = 0; i < n; ++i) {
            const BrokenLine& line = lines[i];
            if (line.text.isEmpty())
                continue;
            qreal lx = x + o.padX;
            if (o.hAlign & Qt::AlignRight)
                lx = x + w - o.padX - line.width;
            else if (o.hAlign & Qt::AlignHCenter)
                lx = x + (w - line.width) / 2;
            const qreal lineTop = top + i * lineH;
            out->append(LText{float(lx), float(lineTop + fm.ascent()), float(lineTop),
                              float(lineTop + lineH), line.text, quint16(o.styleIndex)});
        }
    }

    LaidBand layoutBand(const Band& b) {
        LaidBand laid;
        laid.type = b.type;
        laid.band = &b;
        struct Memo {
            const Object* o;
            QList<BrokenLine> lines;
            QString deferredText;
            qreal h;
        };
        QVarLengthArray<Memo, 16> memos;
        qreal bandH = b.height;
        for (const Object& o : b.objects) {
            if (!o.visible || o.kind != Object::Memo)
                continue;
            Memo m{&o, {}, {}, o.h};
            if (isStatic(o)) {
                auto it = m_staticLines.constFind(&o);
                if (it == m_staticLines.cend())
                    it = m_staticLines.insert(&o, breakMemo(o, o.literal ? o.text : evaluate(o)));
                m.lines = it.value();
            } else {
                const QString text = evaluate(o);
                if (o.hasPageMarkers) {
                    // Measured with room for three-digit numbers; laid at the end.
                    m.deferredText = text;
                    QString estimate = text;
                    estimate.replace(QChar(kPageMarker), QLatin1String("999"));
                    estimate.replace(QChar(kTotalMarker), QLatin1String("999"));
                    m.lines = breakMemo(o, estimate);
                } else {
                    m.lines = breakMemo(o, text);
                }
            }
            if (b.stretch && o.stretch && !m.lines.isEmpty()) {
                const qreal needed =
                    m.lines.size() * m_measures[o.fontIndex]->lineHeight() + 2 * o.padY;
                m.h = std::max(o.h, needed);
                bandH = std::max(bandH, o.y + m.h);
            }
            memos.append(std::move(m));
        }
        laid.height = bandH;
        const qreal grow = bandH - b.height;
        // Objects that reach the band's bottom follow it when it grows, so the
        // cells of a table row keep one height.
        const auto grown = [&](qreal y, qreal h) {
            return grow > kEps && std::abs(y + h - b.height) < kEps ? h + grow : h;
        };
        qsizetype memoIndex = 0;
        for (const Object& o : b.objects) {
            if (!o.visible)
                continue;
            if (o.kind == Object::Memo) {
                const Memo& m = memos[memoIndex++];
                const qreal h = b.stretch ? std::max(m.h, grown(o.y, o.h)) : o.h;
                if (o.brushIndex >= 0)
                    laid.rects.append(LRect{float(o.x), float(o.y), float(o.w), float(h), -1,
                                            qint16(o.brushIndex)});
                if (o.frameSides && o.penIndex >= 0) {
                    const float x0 = o.x, y0 = o.y, x1 = o.x + o.w, y1 = o.y + h;
                    const quint16 pen = quint16(o.penIndex);
                    if (o.frameSides == kAllSides) {
                        laid.rects.append(LRect{x0, y0, x1 - x0, y1 - y0, qint16(pen), -1});
                    } else {
                        if (o.frameSides & Qt::TopEdge)
                            laid.lines.append(LLine{x0, y0, x1, y0, pen});
                        if (o.frameSides & Qt::BottomEdge)
                            laid.lines.append(LLine{x0, y1, x1, y1, pen});
                        if (o.frameSides & Qt::LeftEdge)
                            laid.lines.append(LLine{x0, y0, x0, y1, pen});
                        if (o.frameSides & Qt::RightEdge)
                            laid.lines.append(LLine{x1, y0, x1, y1, pen});
                    }
                }
                if (!m.deferredText.isNull())
                    laid.deferred.append(LDeferred{&o, float(o.x), float(o.y), float(o.w), float(h),
                                                   m.deferredText});
                else
                    emitLines(o, m.lines, o.x, o.y, o.w, h, !(b.stretch && o.stretch), &laid.texts);
            } else if (o.kind == Object::Line) {
                if (o.penIndex < 0)
                    continue;
                qreal y1 = o.y, y2 = o.y + o.h;
                if (b.stretch && grow > kEps && std::abs(o.w) < kEps) {
                    if (std::abs(y2 - b.height) < kEps)
                        y2 += grow;
                    else if (std::abs(y1 - b.height) < kEps)
                        y1 += grow;
                }
                laid.lines.append(
                    LLine{float(o.x), float(y1), float(o.x + o.w), float(y2), quint16(o.penIndex)});
            } else {
                const qreal h = b.stretch ? grown(o.y, o.h) : o.h;
                if (o.penIndex >= 0 || o.brushIndex >= 0)
                    laid.rects.append(LRect{float(o.x), float(o.y), float(o.w), float(h),
                                            qint16(o.penIndex), qint16(o.brushIndex)});
            }
        }
        return laid;
    }

    // ---- pages
    void newPage() {
        if (m_page >= 0)
            finishPage();
        PreparedPage page;
        page.layout = quint16(m_layout);
        m_out->pages.append(std::move(page));
        m_pageGroups.append(m_group);
        m_page = int(m_out->pages.size() - 1);
        m_y = m_tp->margins.top();
        const Band* footer = m_tp->band(BandType::PageFooter);
        m_bottom = m_pageHeight - m_tp->margins.bottom() - (footer ? footer->height : 0);
        if (const Band* header = m_tp->band(BandType::PageHeader))
            append(layoutBand(*header));
        if (m_masterHeader)
            append(*m_masterHeader);
        if (m_detailHeader)
            append(*m_detailHeader);
        // The headers repeated on every page are no data of a master row.
        m_dataPlaced = false;
        m_freshSpace = m_bottom - m_y;
    }

    void finishPage() {
        if (const Band* footer = m_tp->band(BandType::PageFooter)) {
            const int saved = m_line;
            m_line = 0;
            LaidBand laid = layoutBand(*footer);
            m_line = saved;
            m_y = m_pageHeight - m_tp->margins.bottom() - laid.height;
            append(laid);
        }
    }

    bool fits(qreal h) const { return m_y + h <= m_bottom + kEps; }

    // Copies a laid band onto the current page at m_y and moves m_y below it.
    void append(const LaidBand& b) {
        PreparedPage& page = m_out->pages[m_page];
        const float dx = float(m_tp->margins.left());
        const float dy = float(m_y);
        for (const LRect& r : b.rects)
            page.rects.append(RectItem{r.x + dx, r.y + dy, r.w, r.h, r.pen, r.brush});
        for (const LLine& l : b.lines)
            page.lines.append(LineItem{l.x1 + dx, l.y1 + dy, l.x2 + dx, l.y2 + dy, l.pen});
        for (const LText& t : b.texts) {
            const qsizetype length = std::min<qsizetype>(t.text.size(), 0xFFFF);
            page.texts.append(
                TextItem{t.x + dx, t.y + dy, quint32(page.text.size()), quint16(length), t.style});
            page.text.append(QStringView(t.text).left(length));
        }
        for (const LDeferred& d : b.deferred) {
            LDeferred moved = d;
            moved.x += dx;
            moved.y += dy;
            m_deferred.append(PageDeferred{m_page, std::move(moved)});
        }
        // What belongs to a master row: a row that starts on a new page (or
        // numbers its own pages) must not share this page, also when only
        // the previous row's detail footer went over to it.
        if (b.type == BandType::MasterData || b.type == BandType::DetailHeader ||
            b.type == BandType::DetailData || b.type == BandType::DetailFooter)
            m_dataPlaced = true;
        m_y += b.height;
    }

    // Places one band: on this page when it fits, else on the next; a band
    // taller than a whole page is cut between its text lines.
    void placeOne(LaidBand b) {
        if (b.type == BandType::MasterData || b.type == BandType::DetailFooter)
            m_detailHeader.reset();
        if (b.type == BandType::MasterFooter || b.type == BandType::ReportSummary) {
            m_detailHeader.reset();
            m_masterHeader.reset();
        }
        if (!fits(b.height)) {
            if (b.height <= m_freshSpace + kEps) {
                newPage();
            } else {
                for (int guard = 0; !fits(b.height) && guard < 10000; ++guard) {
                    const qreal cut = b.safeCut(m_bottom - m_y);
                    if (cut <= kEps) {
                        if (m_y - (m_bottom - m_freshSpace) <= kEps)
                            break; // not even one line fits on an empty page
                        newPage();
                        continue;
                    }
                    LaidBand rest = b.splitAt(cut);
                    append(b);
                    newPage();
                    b = std::move(rest);
                }
            }
        }
        const bool repeatable = b.band && b.band->repeat;
        if (repeatable && b.type == BandType::MasterHeader)
            m_masterHeader = b;
        if (repeatable && b.type == BandType::DetailHeader)
            m_detailHeader = b;
        append(b);
    }

    // Headers wait for the band after them, so that they are never the last
    // thing on a page.
    void place(LaidBand b) {
        if (b.keepWithNext()) {
            m_pending.append(std::move(b));
            return;
        }
        if (!m_pending.isEmpty()) {
            qreal total = b.height;
            for (const LaidBand& p : std::as_const(m_pending))
                total += p.height;
            if (!fits(total) && total <= m_freshSpace + kEps)
                newPage();
            const QList<LaidBand> pending = std::move(m_pending);
            m_pending.clear();
            for (const LaidBand& p : pending)
                placeOne(p);
        }
        placeOne(std::move(b));
    }

    void flushPending() {
        const QList<LaidBand> pending = std::move(m_pending);
        m_pending.clear();
        for (const LaidBand& p : pending)
            placeOne(p);
    }

    void resetAggregates(BandType scope) {
        for (int i = 0; i < m_t.aggregates.size(); ++i)
            if (m_t.aggregates[i].scope == scope) {
                m_sums[i] = 0;
                m_counts[i] = 0;
            }
    }

    void accumulate(DataSet* ds) {
        const auto it = m_aggregatesOf.constFind(ds);
        if (it == m_aggregatesOf.cend())
            return;
        for (int i : it.value()) {
            const Aggregate& a = m_t.aggregates[i];
            if (a.column.isEmpty()) {
                ++m_counts[i];
                continue;
            }
            const QVariant v = ds->value(a.column);
            if (v.isNull() || !v.isValid())
                continue;
            ++m_counts[i];
            if (a.kind == Segment::Sum)
                m_sums[i] += v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble()
                                                              : v.toDouble();
        }
    }

    LaidBand layoutAt(const Band& b, int line) {
        m_line = line;
        return layoutBand(b);
    }

    // One master row: its band, then its detail rows with their header and
    // footer.
    QList<LaidBand> masterGroup(const Band& master, int masterLine) {
        QList<LaidBand> group;
        group.append(layoutAt(master, masterLine));
        const Band* detail = m_tp->band(BandType::DetailData);
        if (!detail)
            return group;
        DataSet* ds = m_bandDataSets.value(detail);
        first(ds);
        if (const Band* h = m_tp->band(BandType::DetailHeader))
            group.append(layoutAt(*h, 0));
        int line = 0;
        for (; !ds->eof(); next(ds)) {
            accumulate(ds);
            group.append(layoutAt(*detail, ++line));
        }
        if (const Band* f = m_tp->band(BandType::DetailFooter))
            group.append(layoutAt(*f, line));
        return group;
    }

    void runPage(const TemplatePage& tp) {
        m_tp = &tp;
        const QPageLayout layout(m_pageSize.isValid() ? m_pageSize : tp.size, tp.orientation,
                                 tp.margins, QPageLayout::Millimeter, QMarginsF());
        m_out->layouts.append(layout);
        m_layout = int(m_out->layouts.size() - 1);
        m_pageHeight = layout.fullRect(QPageLayout::Millimeter).height();
        m_masterHeader.reset();
        m_detailHeader.reset();
        m_pending.clear();
        m_page = -1;
        ++m_group;
        // The master's first row is current before the first page starts, so
        // a page header can show its fields.
        const Band* master = tp.band(BandType::MasterData);
        DataSet* masterData = master ? m_bandDataSets.value(master) : nullptr;
        if (masterData)
            first(masterData);
        newPage();
        if (const Band* title = tp.band(BandType::ReportTitle))
            place(layoutAt(*title, 0));
        if (masterData) {
            DataSet* ds = masterData;
            resetAggregates(BandType::MasterFooter);
            if (const Band* h = tp.band(BandType::MasterHeader))
                place(layoutAt(*h, 0));
            int line = 0;
            for (; !ds->eof(); next(ds)) {
                // A detail footer totals its master row: the row itself and
                // its detail rows.
                resetAggregates(BandType::DetailFooter);
                accumulate(ds);
                ++line;
                if (master->resetPageNumbers) {
                    ++m_group;
                    if (m_dataPlaced)
                        newPage();
                    else
                        m_pageGroups[m_page] = m_group;
                } else if (master->newPage && m_dataPlaced) {
                    newPage();
                }
                QList<LaidBand> group = masterGroup(*master, line);
                if (master->keepTogether && m_dataPlaced) {
                    qreal total = 0;
                    for (const LaidBand& b : std::as_const(group))
                        total += b.height;
                    for (const LaidBand& b : std::as_const(m_pending))
                        total += b.height;
                    if (!fits(total) && total <= m_freshSpace + kEps)
                        newPage();
                }
                for (LaidBand& b : group)
                    place(std::move(b));
            }
            if (const Band* f = tp.band(BandType::MasterFooter))
                place(layoutAt(*f, line));
        }
        if (const Band* summary = tp.band(BandType::ReportSummary))
            place(layoutAt(*summary, 0));
        flushPending();
        finishPage();
    }

    // Page numbers and counts, then the memos that show them.
    void resolveDeferred() {
        QHash<int, int> groupSize;
        QList<int> numberInGroup(m_pageGroups.size());
        for (int i = 0; i < m_pageGroups.size(); ++i)
            numberInGroup[i] = ++groupSize[m_pageGroups[i]];
        for (const PageDeferred& pd : std::as_const(m_deferred)) {
            const LDeferred& d = pd.item;
            QString text = d.text;
            text.replace(QChar(kPageMarker), QString::number(numberInGroup[pd.page]));
            text.replace(QChar(kTotalMarker), QString::number(groupSize[m_pageGroups[pd.page]]));
            QList<LText> texts;
            emitLines(*d.memo, breakMemo(*d.memo, text), d.x, d.y, d.w, d.h, false, &texts);
            PreparedPage& page = m_out->pages[pd.page];
            for (const LText& t : texts) {
                page.texts.append(TextItem{t.x, t.y, quint32(page.text.size()),
                                           quint16(std::min<qsizetype>(t.text.size(), 0xFFFF)),
                                           t.style});
                page.text.append(t.text);
            }
        }
    }

    Template& m_t;
    const QHash<QString, DataSet*>& m_dataSets;
    QString m_main;
    QDate m_date;
    QPageSize m_pageSize;
    QLocale m_locale;
    std::shared_ptr<PreparedData> m_out;

    QList<FontSpec> m_fontSpecs;
    std::vector<std::unique_ptr<FontMeasure>> m_measures;
    QHash<const Band*, DataSet*> m_bandDataSets;
    QList<DataSet*> m_unbanded;
    QHash<DataSet*, QList<int>> m_aggregatesOf;
    QHash<const DataSet*, KeptRow> m_keptRows;
    QList<double> m_sums;
    QList<qint64> m_counts;
    QHash<const Object*, QList<BrokenLine>> m_staticLines;

    const TemplatePage* m_tp = nullptr;
    int m_layout = 0;
    qreal m_pageHeight = 0;
    int m_page = -1;
    int m_group = -1;
    QList<int> m_pageGroups;
    qreal m_y = 0;
    qreal m_bottom = 0;
    qreal m_freshSpace = 0;
    bool m_dataPlaced = false;
    int m_line = 0;
    std::optional<LaidBand> m_masterHeader; // repeated on each new page while set
    std::optional<LaidBand> m_detailHeader;
    QList<LaidBand> m_pending;
    QList<PageDeferred> m_deferred;
};

} // namespace

Report::Report() = default;
Report::~Report() = default;

bool Report::loadFromFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        m_template.reset();
        return fail(QStringLiteral("Šablon izveštaja \"%1\" ne postoji.")
                        .arg(QDir::toNativeSeparators(path)));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_template.reset();
        return fail(QStringLiteral("Šablon izveštaja \"%1\" nije moguće pročitati: %2.")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return loadFromData(file.readAll(), QDir::toNativeSeparators(path));
}

bool Report::loadFromData(const QByteArray& xml, const QString& nameForMessages) {
    m_template.reset();
    m_prepared = PreparedReport();
    QString error;
    std::optional<Template> t = readTemplate(xml, nameForMessages, &error);
    if (!t)
        return fail(error);
    m_template = std::make_unique<Template>(std::move(*t));
    m_errorText.clear();
    return true;
}

bool Report::isLoaded() const {
    return m_template != nullptr;
}
QString Report::errorText() const {
    return m_errorText;
}

int Report::templatePageCount() const {
    return m_template ? int(m_template->pages.size()) : 0;
}

void Report::setPageSize(const QPageSize& size) {
    m_pageSize = size;
}

QPageSize Report::templatePageSize(int page) const {
    if (!m_template || page < 0 || page >= m_template->pages.size())
        return {};
    return m_pageSize.isValid() ? m_pageSize : m_template->pages[page].size;
}

void Report::setDataSet(const QString& name, DataSet* dataSet) {
    if (dataSet)
        m_dataSets.insert(name.toLower(), dataSet);
    else
        m_dataSets.remove(name.toLower());
}

void Report::setMainDataSet(const QString& name) {
    m_mainDataSet = name;
}
QString Report::mainDataSet() const {
    return m_mainDataSet;
}

bool Report::hasObject(const QString& name) const {
    return m_template && m_template->names.contains(name.toLower());
}

bool Report::setMemoText(const QString& name, const QString& text) {
    Object* o = m_template ? m_template->object(name) : nullptr;
    if (!o || o->kind != Object::Memo)
        return false;
    o->text = text;
    o->literal = true;
    o->hasPageMarkers = false;
    o->segments.clear();
    return true;
}

bool Report::setObjectVisible(const QString& name, bool visible) {
    Object* o = m_template ? m_template->object(name) : nullptr;
    if (!o)
        return false;
    o->visible = visible;
    return true;
}

void Report::setTitle(const QString& title) {
    m_title = title;
}

QString Report::title() const {
    if (!m_title.isEmpty() || !m_template)
        return m_title;
    return m_template->title;
}

void Report::setReportDate(const QDate& date) {
    m_date = date;
}

bool Report::prepare() {
    m_prepared = PreparedReport();
    if (!m_template)
        return fail(QStringLiteral("Šablon izveštaja nije učitan."));
    Preparer preparer(*m_template, m_dataSets, m_mainDataSet,
                      m_date.isValid() ? m_date : QDate::currentDate(), m_pageSize, title());
    QString error;
    std::shared_ptr<PreparedData> data = preparer.run(&error);
    if (!data)
        return fail(error);
    m_prepared = PreparedReport(std::move(data));
    m_errorText.clear();
    return true;
}

const PreparedReport& Report::prepared() const {
    return m_prepared;
}
int Report::pageCount() const {
    return m_prepared.pageCount();
}

bool Report::fail(const QString& message) {
    m_errorText = message;
    return false;
}

} // namespace report
