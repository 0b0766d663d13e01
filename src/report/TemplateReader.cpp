/*
 * Parses a report template from XML into a Template, and splits the bracketed text of memos and
 * images into segments. One Reader walks the document top down: report, then pages, then bands,
 * then objects, each level reading its attributes before its children. Attribute problems collect
 * in one shared string and become the document's error once the element's attributes have been
 * read. The first error recorded wins, ends the reading loops and is returned with its line
 * number, so a caller gets either a complete template or a message. Named objects are indexed by
 * position along the way, and sums and counts are gathered into the template's aggregate list.
 */
#include "ReportTemplate.h"

#include <QRegularExpression>
#include <QSet>
#include <QSizeF>
#include <QXmlStreamReader>

namespace report {

// Names are matched without regard to case. The index holds positions rather than pointers, so its
// entries stay right while pages and the template itself are moved. The returned pointer leads
// into this template, so it holds only as long as its pages and objects are not rearranged.
Object* Template::object(const QString& name) {
    const auto it = names.constFind(name.toLower());
    if (it == names.cend())
        return nullptr;
    // A page keeps one slot per band type, and a slot may be empty; it has to be tested before it
    // is dereferenced.
    Band* band = pages[it->page].bands[it->band] ? &*pages[it->page].bands[it->band] : nullptr;
    return band ? &band->objects[it->object] : nullptr;
}

namespace {

const QHash<QString, BandType>& bandTypes() {
    // Built on the first call and shared afterwards. The keys must be lower case, because choice()
    // lowers the attribute's value before looking it up.
    static const QHash<QString, BandType> types{
        {QStringLiteral("report-title"), BandType::ReportTitle},
        {QStringLiteral("page-header"), BandType::PageHeader},
        {QStringLiteral("master-header"), BandType::MasterHeader},
        {QStringLiteral("master-data"), BandType::MasterData},
        {QStringLiteral("detail-header"), BandType::DetailHeader},
        {QStringLiteral("detail-data"), BandType::DetailData},
        {QStringLiteral("detail-footer"), BandType::DetailFooter},
        {QStringLiteral("master-footer"), BandType::MasterFooter},
        {QStringLiteral("page-footer"), BandType::PageFooter},
        {QStringLiteral("report-summary"), BandType::ReportSummary},
    };
    return types;
}

// Reads one element's attributes, each at most once, and complains about
// any attribute that is not expected or whose value is bad.
class Attributes {
public:
    // Copies names and values out of the reader, so it must be built while the reader still stands
    // on the start tag; afterwards it stays usable as the reader moves on. The error string
    // belongs to the caller and must outlive this object.
    Attributes(const QXmlStreamReader& xml, QString* error) : error_(error) {
        for (const QXmlStreamAttribute& a : xml.attributes())
            values_.insert(a.name().toString(), a.value().toString());
    }
    // Does not mark the attribute as used: one that is only tested here and never read is still
    // reported by checkUnknown().
    bool has(const QString& name) const { return values_.contains(name); }
    QString text(const QString& name, const QString& fallback = {}) {
        // Marked even when the attribute is absent, which does no harm: checkUnknown() goes
        // through the attributes present.
        used_.insert(name);
        return values_.value(name, fallback);
    }
    qreal number(const QString& name, qreal fallback, bool positive = false) {
        used_.insert(name);
        if (!values_.contains(name))
            return fallback;
        bool ok = false;
        const qreal v = values_[name].trimmed().toDouble(&ok);
        if (!ok || (positive && v <= 0) || v < 0)
            bad(name, positive ? QStringLiteral("pozitivan broj milimetara")
                               : QStringLiteral("broj milimetara"));
        return ok ? v : fallback;
    }
    qreal coordinate(const QString& name, qreal fallback) {
        // Lines may run up or left: their ends may be below zero.
        used_.insert(name);
        if (!values_.contains(name))
            return fallback;
        bool ok = false;
        const qreal v = values_[name].trimmed().toDouble(&ok);
        if (!ok)
            bad(name, QStringLiteral("broj milimetara"));
        return ok ? v : fallback;
    }
    bool flag(const QString& name, bool fallback) {
        used_.insert(name);
        // The fallback is for a missing attribute; one that is present but empty is an error, as
        // it is neither true nor false.
        if (!values_.contains(name))
            return fallback;
        const QString v = values_[name].trimmed().toLower();
        if (v == QLatin1String("true") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("false") || v == QLatin1String("0"))
            return false;
        bad(name, QStringLiteral("true ili false"));
        return fallback;
    }
    QColor color(const QString& name, const QColor& fallback) {
        used_.insert(name);
        if (!values_.contains(name))
            return fallback;
        const QString v = values_[name].trimmed();
        // An invalid QColor stands for "no colour". The word has to be caught before parsing,
        // since below an invalid colour means a bad value.
        if (v == QLatin1String("none"))
            return QColor();
        const QColor c = QColor::fromString(v);
        if (!c.isValid())
            bad(name, QStringLiteral("boja (#rrggbb, ime boje ili none)"));
        return c.isValid() ? c : fallback;
    }
    // The keys of `options` must be lower case, as the value is lowered before the lookup:
    // "Landscape" finds "landscape".
    template <typename T>
    T choice(const QString& name, const QHash<QString, T>& options, T fallback) {
        used_.insert(name);
        if (!values_.contains(name))
            return fallback;
        const auto it = options.constFind(values_[name].trimmed().toLower());
        if (it == options.cend()) {
            // A QHash has no fixed order; sorting keeps the list in the message the same from run
            // to run.
            QStringList keys = options.keys();
            keys.sort();
            bad(name, keys.join(QStringLiteral(", ")));
            return fallback;
        }
        return it.value();
    }
    void bad(const QString& name, const QString& expected) {
        // Keeps the first complaint only. The three-argument arg() fills all places in one pass,
        // so a "%1" inside the attribute's own value is not replaced again.
        if (error_->isEmpty())
            *error_ = QStringLiteral("neispravna vrednost atributa %1=\"%2\" (očekuje se: %3)")
                          .arg(name, values_.value(name), expected);
    }
    // Call after every attribute was read: names any left unread.
    void checkUnknown(const QString& element) {
        // A bad value found earlier takes precedence over an unknown name.
        if (!error_->isEmpty())
            return;
        for (auto it = values_.cbegin(); it != values_.cend(); ++it)
            if (!used_.contains(it.key())) {
                *error_ =
                    QStringLiteral("nepoznat atribut \"%1\" elementa <%2>").arg(it.key(), element);
                return;
            }
    }

private:
    QHash<QString, QString> values_;
    QSet<QString> used_;
    QString* error_;
};

// Attributes that are absent leave the font as it was, so the caller fills it with the defaults
// first.
void readFont(Attributes& a, FontSpec* font) {
    font->family = a.text(QStringLiteral("font-family"), font->family);
    font->size = a.number(QStringLiteral("font-size"), font->size, true);
    font->bold = a.flag(QStringLiteral("bold"), font->bold);
    font->italic = a.flag(QStringLiteral("italic"), font->italic);
    font->underline = a.flag(QStringLiteral("underline"), font->underline);
}

// Returns a bit mask of Qt::Edge values: "left, bottom" gives 2 | 8 = 10. Words may be parted by
// blanks or commas. "none" adds no side and does not cancel others, and an empty value also gives
// 0.
int readFrame(Attributes& a, int fallback, QString* error) {
    if (!a.has(QStringLiteral("frame")))
        return fallback;
    const QString text = a.text(QStringLiteral("frame")).toLower();
    int sides = 0;
    const QStringList parts =
        text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        if (p == QLatin1String("all"))
            sides |= Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
        else if (p == QLatin1String("none"))
            continue;
        else if (p == QLatin1String("left"))
            sides |= Qt::LeftEdge;
        else if (p == QLatin1String("top"))
            sides |= Qt::TopEdge;
        else if (p == QLatin1String("right"))
            sides |= Qt::RightEdge;
        else if (p == QLatin1String("bottom"))
            sides |= Qt::BottomEdge;
        else {
            a.bad(QStringLiteral("frame"), QStringLiteral("all, none ili left top right bottom"));
            return fallback;
        }
    }
    Q_UNUSED(error);
    return sides;
}

// For an unknown name `ok` is false and the page size is an invalid one; the caller has to report
// it.
QPageSize namedPageSize(const QString& name, bool* ok) {
    static const QHash<QString, QPageSize::PageSizeId> sizes{
        {QStringLiteral("a3"), QPageSize::A3},       {QStringLiteral("a4"), QPageSize::A4},
        {QStringLiteral("a5"), QPageSize::A5},       {QStringLiteral("a6"), QPageSize::A6},
        {QStringLiteral("b5"), QPageSize::B5},       {QStringLiteral("letter"), QPageSize::Letter},
        {QStringLiteral("legal"), QPageSize::Legal},
    };
    const auto it = sizes.constFind(name.trimmed().toLower());
    *ok = it != sizes.cend();
    return *ok ? QPageSize(it.value()) : QPageSize();
}

class Reader {
public:
    // The font family set here is the one used when the <report> element names none.
    Reader(const QByteArray& data, const QString& fileName) : xml_(data) {
        template_.fileName = fileName;
        template_.defaultFont.family = QStringLiteral("DejaVu Sans");
    }

    // Works once per Reader: the reader's position is spent and the template is moved out on
    // success. On failure `error` receives the full sentence and the half-filled template is not
    // handed out.
    std::optional<Template> read(QString* error) {
        readDocument();
        // An XML error is turned into a message only if nothing was recorded before it, so the
        // earlier cause, with its own line, is the one reported.
        if (error_.isEmpty() && xml_.hasError()) {
            error_ = QStringLiteral("neispravan XML (%1)").arg(xml_.errorString());
            line_ = xml_.lineNumber();
        }
        if (!error_.isEmpty()) {
            *error = QStringLiteral("Greška u šablonu izveštaja \"%1\", red %2: %3.")
                         .arg(template_.fileName)
                         .arg(line_)
                         .arg(error_);
            return std::nullopt;
        }
        return std::move(template_);
    }

private:
    // The loops ask this before reading on. After an error a method returns in the middle of its
    // element, and further reading would take that element's children for those of the parent.
    bool failed() {
        if (!error_.isEmpty())
            return true;
        return xml_.hasError();
    }
    void failAt(qint64 line, const QString& message) {
        // Later calls change nothing, so a follow-up error cannot hide the first, and message and
        // line stay a pair.
        if (error_.isEmpty()) {
            error_ = message;
            line_ = line;
        }
    }
    // Does not skip the element; the recorded error is what ends the caller's loop.
    void unknownElement() {
        failAt(xml_.lineNumber(),
               QStringLiteral("nepoznat element <%1>").arg(xml_.name().toString()));
    }
    // Attribute errors are reported at the element's line.
    bool checkAttributes(Attributes& a, const QString& element, qint64 line) {
        // Runs after all the element's attributes were asked for; one read later than this would
        // be reported as unknown.
        a.checkUnknown(element);
        if (!attrError_.isEmpty()) {
            failAt(line, attrError_);
            return false;
        }
        return true;
    }

    void readDocument() {
        // False without an XML error means that no root element was found, which needs a message
        // of its own; a real XML error is worded in read().
        if (!xml_.readNextStartElement()) {
            if (!xml_.hasError())
                failAt(xml_.lineNumber(), QStringLiteral("nema elementa <report>"));
            return;
        }
        if (xml_.name() != QLatin1String("report")) {
            failAt(xml_.lineNumber(), QStringLiteral("koreni element mora biti <report>, a ne <%1>")
                                          .arg(xml_.name().toString()));
            return;
        }
        const qint64 line = xml_.lineNumber();
        Attributes a(xml_, &attrError_);
        template_.title = a.text(QStringLiteral("title"));
        // The default font must be settled before any page is read, because each memo copies it
        // when it is read.
        template_.defaultFont.family =
            a.text(QStringLiteral("font-family"), template_.defaultFont.family);
        template_.defaultFont.size =
            a.number(QStringLiteral("font-size"), template_.defaultFont.size, true);
        // The value is not used; reading it keeps checkUnknown() from rejecting the attribute.
        a.text(QStringLiteral("version"));
        if (!checkAttributes(a, QStringLiteral("report"), line))
            return;
        // readNextStartElement() returns false at the end tag of the current element. This works
        // only if each child method consumes its element through its own end tag, or records an
        // error.
        while (!failed() && xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("page"))
                readPage();
            else
                unknownElement();
        }
        if (!failed() && template_.pages.isEmpty())
            failAt(xml_.lineNumber(), QStringLiteral("šablon nema nijednu stranu <page>"));
    }

    void readPage() {
        // Taken now, because the reader will be further down by the time the checks after the
        // bands need the page's line.
        const qint64 line = xml_.lineNumber();
        TemplatePage page;
        Attributes a(xml_, &attrError_);
        if (a.has(QStringLiteral("size"))) {
            bool ok = false;
            page.size = namedPageSize(a.text(QStringLiteral("size")), &ok);
            if (!ok)
                a.bad(QStringLiteral("size"), QStringLiteral("A3, A4, A5, A6, B5, Letter, Legal"));
        }
        // Explicit measures come after the named size and so replace it when both are given.
        if (a.has(QStringLiteral("width")) || a.has(QStringLiteral("height"))) {
            const qreal w = a.number(QStringLiteral("width"), 0, true);
            const qreal h = a.number(QStringLiteral("height"), 0, true);
            // A missing measure comes back as 0. With width="100" alone, h is 0 and the message
            // about needing both is set; with height="0" number() has already complained, and that
            // message is kept.
            if (w > 0 && h > 0)
                page.size = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(),
                                      QPageSize::ExactMatch);
            else if (attrError_.isEmpty())
                attrError_ = QStringLiteral("strana mora imati i width i height");
        }
        page.orientation = a.choice<QPageLayout::Orientation>(
            QStringLiteral("orientation"),
            {{QStringLiteral("portrait"), QPageLayout::Portrait},
             {QStringLiteral("landscape"), QPageLayout::Landscape}},
            QPageLayout::Portrait);
        // `margin` is the fallback for the four sides: margin="15" with margin-left="20" gives 20
        // on the left and 15 elsewhere; with none given all are 10.
        qreal m = a.number(QStringLiteral("margin"), 10);
        page.margins = QMarginsF(a.number(QStringLiteral("margin-left"), m),
                                 a.number(QStringLiteral("margin-top"), m),
                                 a.number(QStringLiteral("margin-right"), m),
                                 a.number(QStringLiteral("margin-bottom"), m));
        if (!checkAttributes(a, QStringLiteral("page"), line))
            return;
        while (!failed() && xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("band"))
                readBand(&page);
            else
                unknownElement();
        }
        if (failed())
            return;
        // Checked only after all bands are in, since they may stand in any order in the XML.
        const bool hasDetail = page.band(BandType::DetailData) != nullptr;
        if (hasDetail && !page.band(BandType::MasterData))
            failAt(line, QStringLiteral("traka detail-data zahteva traku master-data"));
        for (BandType t : {BandType::DetailHeader, BandType::DetailFooter})
            if (page.band(t) && !hasDetail)
                failAt(page.band(t)->sourceLine,
                       QStringLiteral("zaglavlje i podnožje detalja zahtevaju traku detail-data"));
        // Comes after the bands on purpose: readBand() has stored this page's future index, which
        // is the size of the list before this append.
        template_.pages.append(std::move(page));
    }

    void readBand(TemplatePage* page) {
        const qint64 line = xml_.lineNumber();
        Band band;
        band.sourceLine = int(line);
        Attributes a(xml_, &attrError_);
        if (!a.has(QStringLiteral("type"))) {
            failAt(line, QStringLiteral("traci nedostaje atribut type"));
            return;
        }
        band.type = a.choice(QStringLiteral("type"), bandTypes(), BandType::MasterData);
        band.height = a.number(QStringLiteral("height"), 0);
        band.dataSet = a.text(QStringLiteral("dataset"));
        band.stretch = a.flag(QStringLiteral("stretch"), false);
        band.keepTogether = a.flag(QStringLiteral("keep-together"), false);
        const bool header =
            band.type == BandType::MasterHeader || band.type == BandType::DetailHeader;
        // Headers stay with the band that follows unless the template says otherwise; for other
        // bands the default is off.
        band.keepWithNext = a.flag(QStringLiteral("keep-with-next"), header);
        band.newPage = a.flag(QStringLiteral("new-page"), false);
        band.repeat = a.flag(QStringLiteral("repeat"), false);
        band.resetPageNumbers = a.flag(QStringLiteral("reset-page-numbers"), false);
        if (!checkAttributes(a, QStringLiteral("band"), line))
            return;
        const bool data = band.type == BandType::MasterData || band.type == BandType::DetailData;
        // An empty dataset counts as a missing one. Detail data must name its data set, whereas
        // master data may go without.
        if (band.type == BandType::DetailData && band.dataSet.isEmpty())
            return failAt(line, QStringLiteral("traka detail-data mora imati atribut dataset"));
        if (!data && !band.dataSet.isEmpty())
            return failAt(line, QStringLiteral("samo trake sa podacima imaju atribut dataset"));
        // These rules look at the flags' values, not at their presence: new-page="false" is
        // accepted on any band.
        if ((band.newPage || band.resetPageNumbers) && band.type != BandType::MasterData)
            return failAt(line, QStringLiteral("new-page i reset-page-numbers važe samo za "
                                               "traku master-data"));
        if (band.repeat && !header)
            return failAt(line, QStringLiteral("repeat važi samo za zaglavlja master-header i "
                                               "detail-header"));
        // The slot is filled only at the end of this method, so a filled one means an earlier band
        // of the same type on this page.
        if (page->bands[int(band.type)])
            return failAt(line, QStringLiteral("traka %1 se ponavlja na istoj strani")
                                    .arg(a.text(QStringLiteral("type"))));
        while (!failed() && xml_.readNextStartElement()) {
            const QString name = xml_.name().toString();
            if (name == QLatin1String("memo") || name == QLatin1String("line") ||
                name == QLatin1String("rect") || name == QLatin1String("image"))
                readObject(&band, name);
            else
                unknownElement();
        }
        if (failed())
            return;
        // The index this page will get once readPage() appends it. No page may be appended between
        // here and there, or the names would lead to the wrong page.
        const int pageIndex = int(template_.pages.size());
        for (int i = 0; i < band.objects.size(); ++i) {
            const Object& o = band.objects[i];
            // Objects without a name are left out of the index, so any number of them may exist.
            if (o.name.isEmpty())
                continue;
            // Names must be unique in the whole template, not just on a page, and case does not
            // set them apart: "Total" and "total" clash.
            if (template_.names.contains(o.name.toLower()))
                return failAt(o.sourceLine,
                              QStringLiteral("objekat \"%1\" je već definisan").arg(o.name));
            template_.names.insert(o.name.toLower(), ObjectRef{pageIndex, int(band.type), i});
        }
        // Moved last, because the loop above still needs the band's objects and type.
        page->bands[int(band.type)] = std::move(band);
    }

    void readObject(Band* band, const QString& element) {
        const qint64 line = xml_.lineNumber();
        Object o;
        o.sourceLine = int(line);
        Attributes a(xml_, &attrError_);
        o.name = a.text(QStringLiteral("name"));
        o.visible = a.flag(QStringLiteral("visible"), true);
        if (element == QLatin1String("line")) {
            o.kind = Object::Line;
            o.x = a.coordinate(QStringLiteral("x1"), 0);
            o.y = a.coordinate(QStringLiteral("y1"), 0);
            // A line is kept as a start and a signed extent: x1="10" x2="4" gives x = 10 and w =
            // -6. A missing end falls back to the start, so that extent is 0.
            o.w = a.coordinate(QStringLiteral("x2"), o.x) - o.x;
            o.h = a.coordinate(QStringLiteral("y2"), o.y) - o.y;
        } else {
            o.kind = element == QLatin1String("memo")    ? Object::Memo
                     : element == QLatin1String("image") ? Object::Image
                                                         : Object::Rect;
            o.x = a.coordinate(QStringLiteral("x"), 0);
            o.y = a.coordinate(QStringLiteral("y"), 0);
            o.w = a.number(QStringLiteral("width"), 0);
            o.h = a.number(QStringLiteral("height"), 0);
        }
        if (o.kind == Object::Image) {
            o.keepAspect = a.flag(QStringLiteral("keep-aspect"), true);
        } else if (o.kind == Object::Memo) {
            // The report's default font is the starting point, and the memo's own attributes
            // override it one by one.
            o.font = template_.defaultFont;
            readFont(a, &o.font);
            o.hAlign = a.choice<Qt::Alignment>(QStringLiteral("align"),
                                               {{QStringLiteral("left"), Qt::AlignLeft},
                                                {QStringLiteral("center"), Qt::AlignHCenter},
                                                {QStringLiteral("right"), Qt::AlignRight}},
                                               Qt::AlignLeft);
            o.vAlign = a.choice<Qt::Alignment>(QStringLiteral("valign"),
                                               {{QStringLiteral("top"), Qt::AlignTop},
                                                {QStringLiteral("middle"), Qt::AlignVCenter},
                                                {QStringLiteral("bottom"), Qt::AlignBottom}},
                                               Qt::AlignTop);
            o.wrap = a.flag(QStringLiteral("wrap"), true);
            o.stretch = a.flag(QStringLiteral("stretch"), true);
            o.frameSides = readFrame(a, 0, &attrError_);
            o.frameWidth = a.number(QStringLiteral("frame-width"), o.frameWidth);
            o.frameColor = a.color(QStringLiteral("frame-color"), o.frameColor);
            o.color = a.color(QStringLiteral("color"), o.color);
            o.fill = a.color(QStringLiteral("fill"), QColor());
            o.format = a.text(QStringLiteral("format"));
            // "2 1" gives padX = 2 and padY = 1; "2" sets padX alone and padY keeps its default.
            // Skipping empty parts allows several blanks between the numbers.
            const QStringList pad =
                a.text(QStringLiteral("padding")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!pad.isEmpty()) {
                bool ok1 = true, ok2 = true;
                o.padX = pad[0].toDouble(&ok1);
                o.padY = pad.size() > 1 ? pad[1].toDouble(&ok2) : o.padY;
                if (!ok1 || !ok2 || pad.size() > 2 || o.padX < 0 || o.padY < 0)
                    a.bad(QStringLiteral("padding"),
                          QStringLiteral("jedan ili dva broja milimetara"));
            }
        } else {
            // On a line "width" is the thickness of the pen. On a rectangle that name is already
            // taken by the box, so the pen has "line-width".
            const QString widthName =
                o.kind == Object::Line ? QStringLiteral("width") : QStringLiteral("line-width");
            o.lineWidth = a.number(widthName, o.lineWidth);
            o.lineColor = a.color(QStringLiteral("color"), o.lineColor);
            o.penStyle = a.choice<Qt::PenStyle>(QStringLiteral("style"),
                                                {{QStringLiteral("solid"), Qt::SolidLine},
                                                 {QStringLiteral("dash"), Qt::DashLine},
                                                 {QStringLiteral("dot"), Qt::DotLine}},
                                                Qt::SolidLine);
            // A line never reads "fill", so giving it one is reported as an unknown attribute.
            if (o.kind == Object::Rect)
                o.fill = a.color(QStringLiteral("fill"), QColor());
        }
        if (!checkAttributes(a, element, line))
            return;
        if (o.kind == Object::Memo) {
            // Also moves the reader past the memo's end tag, as the loop in readBand() expects.
            // Blanks and line breaks around the text are kept.
            o.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (xml_.hasError()) {
                failAt(xml_.lineNumber(),
                       xml_.error() == QXmlStreamReader::UnexpectedElementError
                           ? QStringLiteral("memo sadrži samo tekst, bez elemenata")
                           : QStringLiteral("neispravan XML (%1)").arg(xml_.errorString()));
                return;
            }
            QString error;
            if (!parseMemoText(o.text, &o.segments, &error)) {
                // Errors in the brackets are reported at the memo's start tag, even if its text
                // spans several lines.
                failAt(line, error);
                return;
            }
            for (Segment& s : o.segments) {
                if (s.kind == Segment::Page || s.kind == Segment::TotalPages)
                    o.hasPageMarkers = true;
                // A format inside the brackets, after "|", beats the memo's format attribute; an
                // empty one, as in "[a.b|]", counts as none.
                if (s.format.isEmpty())
                    s.format = o.format;
                if (s.kind == Segment::Sum || s.kind == Segment::Count) {
                    // Sums and counts belong to a band whose rows are already added up when it is
                    // shown, so they are accepted in the footers and the summary alone.
                    const bool allowed = band->type == BandType::DetailFooter ||
                                         band->type == BandType::MasterFooter ||
                                         band->type == BandType::ReportSummary;
                    if (!allowed) {
                        failAt(line, QStringLiteral("%1 je dozvoljen samo u trakama "
                                                    "detail-footer, master-footer i "
                                                    "report-summary")
                                         .arg(s.text));
                        return;
                    }
                    // The index is the list's size before the append, so segment and aggregate
                    // match: the first one gets 0, the next 1. Running totals are kept by the same
                    // index, so the list must not be reordered afterwards.
                    s.aggregate = int(template_.aggregates.size());
                    template_.aggregates.append(Aggregate{s.kind, band->type, s.dataSet, s.column});
                }
            }
        } else if (o.kind == Object::Image) {
            if (!readImageSource(&o))
                return;
        } else {
            // Moves to the end tag, so that the loop in readBand() goes on with the next object.
            xml_.skipCurrentElement();
        }
        band->objects.append(std::move(o));
    }

    // An image's text: nothing (the picture comes from the program) or one
    // field of a dataset's current row.
    bool readImageSource(Object* o) {
        const qint64 line = xml_.lineNumber();
        const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError()) {
            failAt(xml_.lineNumber(),
                   xml_.error() == QXmlStreamReader::UnexpectedElementError
                       ? QStringLiteral("slika sadrži samo polje, bez elemenata")
                       : QStringLiteral("neispravan XML (%1)").arg(xml_.errorString()));
            return false;
        }
        // An image with blank text is valid and keeps an empty segment list.
        if (text.trimmed().isEmpty())
            return true;
        QString error;
        QList<Segment> segments;
        if (!parseMemoText(text.trimmed(), &segments, &error)) {
            failAt(line, error);
            return false;
        }
        // Text beside the field would make a segment of its own, so "Logo [a.b]" has two and is
        // refused, as are sums, dates and page numbers.
        if (segments.size() != 1 || segments[0].kind != Segment::Field) {
            failAt(line, QStringLiteral("slika sadrži jedno polje ([skup.\"kolona\"]) ili ništa"));
            return false;
        }
        o->text = text.trimmed();
        o->segments = std::move(segments);
        return true;
    }

    QXmlStreamReader xml_;
    // Filled while reading; its page list, name index and aggregate list must agree with each
    // other, because they refer to one another by position.
    Template template_;
    QString error_;
    // Shared by the Attributes objects through a pointer. checkAttributes() turns it into error_,
    // which adds the line.
    QString attrError_;
    qint64 line_ = 0;
};

// "specifications."br"" or "specifications.br" -> data set and column.
bool splitField(const QString& text, QString* dataSet, QString* column) {
    static const QRegularExpression re(QStringLiteral(
        "^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*(?:\"([^\"]+)\"|([A-Za-z_][A-Za-z0-9_]*))\\s*$"));
    // Group 2 is a quoted column and group 3 a bare one. The quoted form allows blanks, as in
    // items."unit price", and cannot be empty, so an empty group 2 means the bare form was used.
    // On a mismatch the outputs are left untouched.
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    *dataSet = m.captured(1);
    *column = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
    return true;
}

// Takes the text between the brackets. On success it sets the kind and, where they apply, the data
// set, column and format; on failure the segment may be partly filled and must be dropped.
bool parseExpression(const QString& inner, Segment* s, QString* error) {
    QString expr = inner;
    // The first bar parts expression and format: "SUM(items.price)|0.00" gives "SUM(items.price)"
    // and "0.00".
    const qsizetype bar = inner.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        expr = inner.left(bar);
        s->format = inner.mid(bar + 1).trimmed();
    }
    expr = expr.trimmed();
    // Keeps the source with its brackets, format included; the error messages quote it.
    s->text = QLatin1Char('[') + inner + QLatin1Char(']');
    const QString upper = expr.toUpper();
    if (upper == QLatin1String("PAGE#")) {
        s->kind = Segment::Page;
        return true;
    }
    if (upper == QLatin1String("TOTALPAGES")) {
        s->kind = Segment::TotalPages;
        return true;
    }
    if (upper == QLatin1String("DATE")) {
        s->kind = Segment::Date;
        return true;
    }
    if (upper == QLatin1String("LINE#")) {
        s->kind = Segment::Line;
        return true;
    }
    static const QRegularExpression agg(QStringLiteral("^(SUM|COUNT)\\s*\\((.*)\\)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = agg.match(expr);
    if (m.hasMatch()) {
        s->kind = m.captured(1).toUpper() == QLatin1String("SUM") ? Segment::Sum : Segment::Count;
        const QString arg = m.captured(2).trimmed();
        // Tried first for both functions. COUNT(items.price) sets a column and so counts non-null
        // values.
        if (splitField(arg, &s->dataSet, &s->column))
            return true;
        static const QRegularExpression bare(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        // A bare name is accepted for COUNT alone and leaves the column empty, which means
        // counting rows. SUM(items) falls through to the error, since there is no column to add.
        if (s->kind == Segment::Count && bare.match(arg).hasMatch()) {
            s->dataSet = arg;
            return true;
        }
        *error = QStringLiteral("neispravan izraz %1").arg(s->text);
        return false;
    }
    if (splitField(expr, &s->dataSet, &s->column)) {
        s->kind = Segment::Field;
        return true;
    }
    *error = QStringLiteral("nepoznat izraz %1").arg(s->text);
    return false;
}

} // namespace

// Splits text into literal and expression segments in their order: "Total: [SUM(a.b)] kg" gives
// "Total: ", the sum and " kg". Empty text gives no segments. On failure the list may hold the
// segments found so far, so callers must check the result.
bool parseMemoText(const QString& text, QList<Segment>* segments, QString* error) {
    segments->clear();
    QString literal;
    // Ends the current run of plain text. An empty run adds nothing, so "[a.b][a.c]" gives exactly
    // two segments.
    auto flush = [&] {
        if (!literal.isEmpty()) {
            Segment s;
            s.text = literal;
            segments->append(s);
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('[')) {
            literal += c;
            continue;
        }
        // Only the opening bracket is doubled; a "]" outside an expression is plain text.
        // "[[a.b]]" therefore comes out as "[a.b]]".
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            literal += c; // "[[" is a bracket of the text
            ++i;
            continue;
        }
        // The expression ends at the first "]", so neither a format nor a quoted column name can
        // contain one. "[]" gives an empty expression, which is refused as unknown.
        const qsizetype end = text.indexOf(QLatin1Char(']'), i + 1);
        if (end < 0) {
            *error = QStringLiteral("nezatvorena zagrada [ u tekstu \"%1\"").arg(text);
            return false;
        }
        Segment s;
        if (!parseExpression(text.mid(i + 1, end - i - 1), &s, error))
            return false;
        // The text before the bracket must go in first, or the segments would be out of order.
        flush();
        segments->append(s);
        // Leaves i on the closing bracket; the loop's own step moves past it.
        i = end;
    }
    flush();
    return true;
}

// `error` must point to a string: it is written on failure and left alone on success. `fileName`
// is kept in the template and quoted in messages; no file is opened here.
std::optional<Template> readTemplate(const QByteArray& xml, const QString& fileName,
                                     QString* error) {
    Reader reader(xml, fileName);
    return reader.read(error);
}

} // namespace report
