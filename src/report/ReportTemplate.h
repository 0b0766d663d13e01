#pragma once

// The template as loaded from an .lrf file: pages, bands, objects and the
// parsed text of every memo. Private to the engine.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <array>
#include <optional>

namespace report {

class DataSet;

enum class BandType {
    ReportTitle,
    PageHeader,
    MasterHeader,
    MasterData,
    DetailHeader,
    DetailData,
    DetailFooter,
    MasterFooter,
    PageFooter,
    ReportSummary,
};
constexpr int BandTypeCount = 10;

struct FontSpec {
    QString family;
    qreal size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// One piece of a memo's text: plain text or a bracketed expression.
struct Segment {
    enum Kind { Literal, Field, Page, TotalPages, Date, Line, Sum, Count };
    Kind kind = Literal;
    QString text;              // Literal: the text; otherwise the expression as written
    QString dataSet;           // Field, Sum, Count
    QString column;            // Field, Sum, Count (empty for COUNT(dataset))
    QString format;            // from "[expr | format]", else the memo's format
    int aggregate = -1;        // Sum, Count: index among the template's aggregates
    DataSet* source = nullptr; // bound at prepare
    int kept = -1;             // Field: index among the columns kept of its row, bound at prepare
};

struct Object {
    enum Kind { Memo, Line, Rect, Image };
    Kind kind = Memo;
    QString name;
    int sourceLine = 0;
    bool visible = true;
    qreal x = 0, y = 0, w = 0, h = 0; // Line: from (x, y) to (x + w, y + h)

    // memo
    QString text;         // as written, or as set by code
    bool literal = false; // text set by code: no fields in it
    QList<Segment> segments;
    bool hasPageMarkers = false; // [PAGE#] or [TOTALPAGES]: laid out when the pages are known
    FontSpec font;
    Qt::Alignment hAlign = Qt::AlignLeft;
    Qt::Alignment vAlign = Qt::AlignTop;
    bool wrap = true;
    bool stretch = true; // grows with its text in a stretching band
    int frameSides = 0;  // Qt::Edge flags
    qreal frameWidth = 0.2;
    QColor frameColor = Qt::black;
    QColor color = Qt::black;
    QColor fill; // invalid: none
    QString format;
    qreal padX = 1.0, padY = 0.5;

    // image: a field of the current row ([dataset."column"] in its text,
    // in `segments`), or else the picture set by code
    QImage image;
    bool keepAspect = true;

    // line and rectangle
    qreal lineWidth = 0.2;
    QColor lineColor = Qt::black;
    Qt::PenStyle penStyle = Qt::SolidLine;

    // Indexes into the prepared report's tables, set when preparation starts.
    int fontIndex = -1;
    int styleIndex = -1;
    int penIndex = -1;   // frame of a memo, outline of a line or rectangle
    int brushIndex = -1; // fill

    // A memo whose text has no expression in it: the same for every row.
    bool constantText() const {
        if (literal)
            return true;
        for (const Segment& s : segments)
            if (s.kind != Segment::Literal)
                return false;
        return true;
    }
};

// Stand-ins for the page number and the page count in a memo's evaluated
// text until the pages are known (Unicode non-characters: never in data).
constexpr char16_t kPageMarker = 0xFDD0;
constexpr char16_t kTotalMarker = 0xFDD1;

struct Band {
    BandType type = BandType::MasterData;
    int sourceLine = 0;
    qreal height = 0;
    QString dataSet;
    bool stretch = false;
    bool keepTogether = false;
    bool keepWithNext = false;
    bool newPage = false;
    bool repeat = false;
    bool resetPageNumbers = false;
    QList<Object> objects;
};

struct TemplatePage {
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    std::array<std::optional<Band>, BandTypeCount> bands;
    Band* band(BandType t) { return bands[int(t)] ? &*bands[int(t)] : nullptr; }
    const Band* band(BandType t) const { return bands[int(t)] ? &*bands[int(t)] : nullptr; }
};

struct Aggregate {
    Segment::Kind kind = Segment::Sum;
    BandType scope = BandType::ReportSummary; // the band whose text shows it
    QString dataSet;
    QString column;
};

struct ObjectRef {
    int page = 0;
    int band = 0;
    int object = 0;
};

struct Template {
    QString fileName; // for messages
    QString title;
    FontSpec defaultFont;
    QList<TemplatePage> pages;
    QList<Aggregate> aggregates;
    QHash<QString, ObjectRef> names; // by lower-case name

    Object* object(const QString& name);
};

// Reads an .lrf template; on failure returns nothing and a Serbian message
// naming `fileName`, the line and what is wrong.
std::optional<Template> readTemplate(const QByteArray& xml, const QString& fileName,
                                     QString* error);
// Splits a memo's text into literal text and bracketed expressions.
bool parseMemoText(const QString& text, QList<Segment>* segments, QString* error);

} // namespace report
