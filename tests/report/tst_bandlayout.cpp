// One band laid out alone, without data or pages: line breaking at the
// memo's width, alignment in its box, a stretching band growing with its
// text, clipping where it cannot grow, memos waiting for the page numbers,
// and cutting a laid band in two.

#include "BandLayout.h"
#include "PreparedData.h"
#include "ReportFixtures.h"
#include "TestMain.h"

#include <QTest>

using namespace report;

namespace {

// A template of one band, laid out with the memos' texts as written (or as
// given by name), counting how often each memo's text is asked for.
struct Fixture : MemoTexts {
    // Laid results can point at objects in this template, as the deferred memo does, so the
    // fixture must outlive the bands it lays.
    Template t;
    PreparedData out;
    // Built on the output above, which therefore has to be declared first; pictures met while
    // laying are collected there.
    BandLayout layout{out};
    QHash<QString, QString> texts;
    QHash<QString, int> asked;

    explicit Fixture(const QString& band) {
        QString error;
        std::optional<Template> read = readTemplate(fixtures::page(band), "t.lrf", &error);
        // A constructor has no result to report a bad template with, so the program ends with the
        // parser's message.
        if (!read)
            qFatal("%s", qPrintable(error));
        // The template reaches its final place before anything is laid, because pointers to its
        // objects are handed out later.
        t = std::move(*read);
        layout.addStyles(t);
    }
    // Takes the first band present on the first page; slots of absent band types are empty.
    // Further bands in a test's template would be ignored.
    const Band& band() {
        for (auto& slot : t.pages[0].bands)
            if (slot)
                return *slot;
        qFatal("no band");
    }
    // Gives write access, so a test can resize the box. Do that, and fill texts, before the first
    // lay(): text without expressions is broken once and then kept.
    Object& memo(const QString& name) { return *t.object(name); }
    const FontMeasure& measure(const QString& name) { return layout.measure(memo(name).fontIndex); }
    LaidBand lay() { return layout.layout(band(), *this); }
    QString text(const Object& o) override {
        // Counted on each request, which shows whether the layout came back for a text or used the
        // lines it had kept.
        ++asked[o.name];
        // No expression is evaluated here: a memo without an entry gets its text exactly as the
        // template has it.
        return texts.value(o.name, o.text);
    }
    QHash<QString, QImage> pictures;
    // An unknown name gives a null image, which means there is no picture.
    QImage picture(const Object& o) override { return pictures.value(o.name); }
};

// Lists only what has been laid: empty lines have no entry, and memos waiting for page numbers are
// missing.
QStringList textsOf(const LaidBand& b) {
    QStringList out;
    for (const LaidText& t : b.texts)
        out.append(t.text);
    return out;
}

} // namespace

// Each test builds its own fixture, so request counts and kept pictures start from nothing.
// Positions are stored as floats while the measures are qreal, hence the tolerance of 1e-3 in most
// comparisons.
class BandLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void lineBreaking_data() {
        QTest::addColumn<QString>("text");
        // Giving the width as a sample text keeps the rows independent of the font's actual letter
        // widths.
        QTest::addColumn<QString>("fits"); // the memo is as wide as this text
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits on one line")
            << "jedan dva tri"
            << "jedan dva tri" << true << QStringList{"jedan dva tri"};
        QTest::newRow("at the last blank that fits")
            << "jedan dva tri"
            << "jedan dva" << true << QStringList{"jedan dva", "tri"};
        // The text has four blanks and the line has room for one, yet none may show at the end of
        // the first line or the start of the second.
        QTest::newRow("blanks at the break dropped")
            << "jedan    dva"
            << "jedan " << true << QStringList{"jedan", "dva"};
        // Ten digits in room for four give 4 + 4 + 2, which counts on digits of equal width.
        QTest::newRow("a word wider than the line cut at a letter")
            << "1234567890"
            << "1234" << true << QStringList{"1234", "5678", "90"};
        QTest::newRow("line breaks in the text")
            << "prvi\ndrugi"
            << "prvi drugi tri" << true << QStringList{"prvi", "drugi"};
        // The first line stays whole although it is wider than the memo.
        QTest::newRow("without wrap only line breaks")
            << "jedan dva tri\nčetiri"
            << "jedan" << false << QStringList{"jedan dva tri", "četiri"};
        QTest::newRow("an empty line keeps its place")
            << "a\n\nb"
            << "a b c" << true << QStringList{"a", "", "b"};
        // The memo is only 0.001 wide, so no letter fits. One still has to be placed on each line,
        // or breaking would never get through the text.
        QTest::newRow("not one letter fits: one a line")
            << "abc"
            << "" << true << QStringList{"a", "b", "c"};
    }
    void lineBreaking() {
        QFETCH(QString, text);
        QFETCH(QString, fits);
        QFETCH(bool, wrap);
        QFETCH(QStringList, lines);
        // Without padding the text starts exactly at the memo's x of 5. The width of 50 is a
        // placeholder replaced below, and stretching lets the height follow the lines.
        Fixture f(QStringLiteral("<band type=\"master-data\" dataset=\"M\" height=\"3\" "
                                 "stretch=\"true\"><memo name=\"m\" x=\"5\" y=\"0\" width=\"50\" "
                                 "height=\"3\" padding=\"0 0\" wrap=\"%1\">x</memo></band>")
                      .arg(wrap ? "true" : "false"));
        f.texts.insert("m", text);
        // The small surplus keeps rounding from pushing out the very text the width was measured
        // from.
        f.memo("m").w = f.measure("m").width(fits) + 0.001;
        const LaidBand laid = f.lay();
        // An empty line takes up height but yields no laid text, so it is left out of this
        // comparison and checked through the positions below.
        QStringList shown = lines;
        shown.removeAll(QString());
        QCOMPARE(textsOf(laid), shown);
        // Line i on the i-th line from the top, empty lines counted.
        const FontMeasure& fm = f.measure("m");
        int t = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            QCOMPARE(laid.texts[t].x, 5.f);
            QVERIFY(qAbs(laid.texts[t].y - (i * fm.lineHeight() + fm.ascent())) < 1e-3);
            ++t;
        }
        // The band's own height of 3 is a minimum: stretching makes it grow for more lines but
        // never shrink.
        QVERIFY(qAbs(laid.height - std::max<qreal>(3, lines.size() * fm.lineHeight())) < 1e-3);
    }

    // Three rows cover each horizontal and each vertical setting once, not every pairing of them.
    void alignment_data() {
        QTest::addColumn<QString>("align");
        QTest::addColumn<QString>("valign");
        QTest::newRow("left top") << "left"
                                  << "top";
        QTest::newRow("center middle") << "center"
                                       << "middle";
        QTest::newRow("right bottom") << "right"
                                      << "bottom";
    }
    void alignment() {
        QFETCH(QString, align);
        QFETCH(QString, valign);
        Fixture f(
            QStringLiteral("<band type=\"page-header\" height=\"20\"><memo name=\"m\" x=\"10\" "
                           "y=\"0\" width=\"60\" height=\"20\" padding=\"2 1\" align=\"%1\" "
                           "valign=\"%2\">1.234,50</memo></band>")
                .arg(align, valign));
        const LaidBand laid = f.lay();
        QCOMPARE(laid.texts.size(), 1);
        const FontMeasure& fm = f.measure("m");
        const qreal w = fm.width(u"1.234,50");
        // The padding is 2 at the sides, so left starts at 12 and right ends at 68. In the centre
        // the equal paddings cancel out and only the box counts.
        const qreal x = align == "left"    ? 10 + 2
                        : align == "right" ? 10 + 60 - 2 - w
                                           : 10 + (60 - w) / 2;
        // This is the top of the line, with a padding of 1 above and below; the ascent is added in
        // the check because the laid y is the baseline.
        const qreal top = valign == "top"      ? 1
                          : valign == "bottom" ? 20 - 1 - fm.lineHeight()
                                               : (20 - fm.lineHeight()) / 2;
        QVERIFY2(qAbs(laid.texts[0].x - x) < 1e-3, qPrintable(QString::number(laid.texts[0].x)));
        QVERIFY(qAbs(laid.texts[0].y - (top + fm.ascent())) < 1e-3);
        QCOMPARE(laid.height, 20.0); // a band that does not stretch keeps its height
    }

    // A table row: the long cell grows the band, the cells and the vertical
    // rule that reach its bottom follow, what ends above stays as it is.
    void stretchingBandGrowsWithItsTallestText() {
        // The band is 6 high. Everything reaches that bottom except "mark", which ends at 5 and so
        // must not follow the growth.
        Fixture f(
            "<band type=\"master-data\" dataset=\"M\" height=\"6\" stretch=\"true\">"
            "<memo name=\"long\" x=\"0\" y=\"0\" width=\"30\" height=\"6\" frame=\"all\">x</memo>"
            "<memo name=\"short\" x=\"30\" y=\"0\" width=\"30\" height=\"6\" "
            "frame=\"all\">kratko</memo>"
            "<memo name=\"mark\" x=\"60\" y=\"0\" width=\"10\" height=\"5\" "
            "frame=\"all\">A</memo>"
            "<line x1=\"70\" y1=\"0\" x2=\"70\" y2=\"6\"/>"
            "<rect x=\"72\" y=\"0\" width=\"5\" height=\"6\"/></band>");
        f.texts.insert("long", QString("reč ").repeated(20));
        const LaidBand laid = f.lay();
        const FontMeasure& fm = f.measure("long");
        const Object& memo = f.memo("long");
        // The expected line count comes from the same breaking routine, at the width left between
        // the side paddings. This test is about the growth; the breaking itself is checked in
        // lineBreaking().
        const qsizetype lines = fm.breakLines(f.texts["long"], memo.w - 2 * memo.padX, true).size();
        // Makes sure the text really outgrows the band; otherwise the height checks below could
        // pass without any stretching.
        QVERIFY(lines > 3);
        const qreal height = lines * fm.lineHeight() + 2 * memo.padY;
        QVERIFY(qAbs(laid.height - height) < 1e-3);
        // The checks by index rely on the order of the template: the frames of long, short and
        // mark, then the rectangle.
        QCOMPARE(laid.rects.size(), 4); // three memo frames, the rectangle
        QVERIFY(qAbs(laid.rects[0].h - height) < 1e-3);
        QVERIFY(qAbs(laid.rects[1].h - height) < 1e-3);
        QCOMPARE(laid.rects[2].h, 5.f); // ends above the bottom
        QVERIFY(qAbs(laid.rects[3].h - height) < 1e-3);
        QCOMPARE(laid.lines.size(), 1);
        QVERIFY(qAbs(laid.lines[0].y2 - height) < 1e-3);
        QCOMPARE(laid.lines[0].y1, 0.f);
    }

    void withoutRoomToGrowOnlyTheLinesThatFit_data() {
        QTest::addColumn<qreal>("boxLines"); // the box's height in lines
        QTest::addColumn<int>("shown");
        // Of 2.2 lines only the two whole ones are drawn. In half a line the first is drawn all
        // the same, so that a memo with text never comes out blank.
        QTest::newRow("two lines of room") << 2.2 << 2;
        QTest::newRow("less than one: still the first") << 0.5 << 1;
    }
    void withoutRoomToGrowOnlyTheLinesThatFit() {
        QFETCH(qreal, boxLines);
        QFETCH(int, shown);
        // The band is 30 high and does not stretch, so it is the memo's own box that limits the
        // text.
        Fixture f("<band type=\"page-header\" height=\"30\"><memo name=\"m\" x=\"0\" y=\"0\" "
                  "width=\"60\" height=\"1\" padding=\"0 0\">x</memo></band>");
        f.texts.insert("m", "prvi\ndrugi\ntreći\nčetvrti");
        f.memo("m").h = boxLines * f.measure("m").lineHeight();
        const LaidBand laid = f.lay();
        QCOMPARE(textsOf(laid), QStringList({"prvi", "drugi", "treći", "četvrti"}).mid(0, shown));
    }

    void pageNumbersWaitForThePages() {
        Fixture f("<band type=\"page-footer\" height=\"10\"><memo name=\"n\" x=\"50\" y=\"2\" "
                  "width=\"30\" height=\"5\" align=\"right\">[PAGE#]/[TOTALPAGES]</memo>"
                  "<memo name=\"c\" x=\"0\" y=\"2\" width=\"30\" height=\"5\">dno</memo></band>");
        // The fixture evaluates no expressions, so the marker characters for the page and the
        // total are put in by hand.
        f.texts.insert("n", QString(QChar(kPageMarker)) + '/' + QChar(kTotalMarker));
        const LaidBand laid = f.lay();
        // The memo with markers yields no text yet; it is found among the deferred ones instead.
        QCOMPARE(textsOf(laid), QStringList{"dno"});
        QCOMPARE(laid.deferred.size(), 1);
        const DeferredMemo& d = laid.deferred[0];
        // The deferred entry points at the template's own memo rather than a copy, so the template
        // has to live until the numbers are filled in.
        QCOMPARE(d.memo, &f.memo("n"));
        QCOMPARE(d.y, 2.f);
        const QList<LaidText> texts = f.layout.layoutDeferred(d, "3/12");
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts[0].text, QStringLiteral("3/12"));
        // Alignment has to use the width of the final "3/12", not of the markers: the text ends at
        // 80 less the side padding.
        const qreal right = texts[0].x + f.measure("n").width(u"3/12");
        QVERIFY(qAbs(right - (50 + 30 - f.memo("n").padX)) < 1e-3);
    }

    // Text without expressions is broken once for every row.
    void constantTextIsBrokenOnce() {
        Fixture f(
            "<band type=\"master-data\" dataset=\"M\" height=\"10\">"
            "<memo name=\"title\" width=\"40\" height=\"5\">Iznos</memo>"
            "<memo name=\"field\" y=\"5\" width=\"40\" height=\"5\">[M.&quot;iznos&quot;]</memo>"
            "</band>");
        f.texts.insert("field", "1,00");
        // Three rows from the same layout: the constant title is asked for once, the field with an
        // expression for each row.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(textsOf(f.lay()), QStringList({"Iznos", "1,00"}));
        QCOMPARE(f.asked.value("title"), 1);
        QCOMPARE(f.asked.value("field"), 3);
    }

    // A picture in its box: as large as the box holds it without changing
    // its shape, in the middle, or filling the box when told to; nothing
    // without a picture.
    void imageInItsBox_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("keepAspect");
        QTest::addColumn<QRectF>("expected"); // empty: nothing laid
        // 200 by 100 shrinks to 40 by 20 in the 40 by 40 box, which leaves 20 over in height; half
        // of it goes above, so y is 10 + 10 = 20.
        QTest::newRow("wide") << QSize(200, 100) << true << QRectF(5, 20, 40, 20);
        // The same sideways: 20 by 40 leaves 20 in width, so x is 5 + 10 = 15.
        QTest::newRow("tall") << QSize(100, 200) << true << QRectF(15, 10, 20, 40);
        QTest::newRow("filling") << QSize(100, 200) << false << QRectF(5, 10, 40, 40);
        // A default QSize is invalid, so the test registers no picture and expects nothing to be
        // laid, not even an empty box.
        QTest::newRow("none") << QSize() << true << QRectF();
    }
    void imageInItsBox() {
        QFETCH(QSize, picture);
        QFETCH(bool, keepAspect);
        QFETCH(QRectF, expected);
        Fixture f(QStringLiteral("<band type=\"page-header\" height=\"60\"><image name=\"i\" "
                                 "x=\"5\" y=\"10\" width=\"40\" height=\"40\" "
                                 "keep-aspect=\"%1\"/></band>")
                      .arg(keepAspect ? "true" : "false"));
        if (picture.isValid()) {
            QImage image(picture, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            f.pictures.insert("i", image);
        }
        const LaidBand laid = f.lay();
        if (expected.isEmpty()) {
            QVERIFY(laid.images.isEmpty());
            return;
        }
        QCOMPARE(laid.images.size(), 1);
        const LaidImage& i = laid.images[0];
        QCOMPARE(QRectF(i.x, i.y, i.w, i.h), expected);
        // The laid image carries a key into the output's pictures, where the original size is
        // kept; fitting to the box changes only the laid rectangle.
        QCOMPARE(f.out.images.value(int(i.image)).size(), picture);
        // The same picture in the next row is kept once.
        f.lay();
        QCOMPARE(f.out.images.size(), 1);
    }

    // A cut never goes through a picture: it moves up to the picture's top,
    // and the picture goes whole with the part below.
    void cutAbovePicture() {
        Fixture f("<band type=\"master-data\" dataset=\"M\" height=\"50\">"
                  "<image name=\"i\" x=\"0\" y=\"20\" width=\"30\" height=\"20\"/></band>");
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::gray);
        f.pictures.insert("i", image);
        LaidBand laid = f.lay();
        // The picture reaches from 20 to 40. A cut at 30 would go through it and moves up to 20,
        // while 45 lies below it and stays.
        QCOMPARE(laid.safeCut(30), 20.0);
        QCOMPARE(laid.safeCut(45), 45.0);
        // splitAt() leaves the upper part in laid and returns the lower one, whose positions count
        // from the cut: the picture's y becomes 20 - 20 = 0.
        LaidBand rest = laid.splitAt(laid.safeCut(30));
        QVERIFY(laid.images.isEmpty());
        QCOMPARE(rest.images.size(), 1);
        QCOMPARE(QRectF(rest.images[0].x, rest.images[0].y, rest.images[0].w, rest.images[0].h),
                 QRectF(0, 0, 30, 20));
    }

    void cutBetweenTextLines() {
        // There is no padding above or below, so the height is exactly ten lines and a cut between
        // lines is a whole multiple of the line height.
        Fixture f("<band type=\"master-data\" dataset=\"M\" height=\"5\" stretch=\"true\">"
                  "<memo name=\"m\" x=\"0\" y=\"0\" width=\"60\" height=\"5\" padding=\"1 0\" "
                  "frame=\"all\">x</memo><line x1=\"70\" y1=\"0\" x2=\"70\" y2=\"5\"/></band>");
        QStringList lines;
        for (int i = 1; i <= 10; ++i)
            lines.append(QString::number(i));
        f.texts.insert("m", lines.join('\n'));
        LaidBand laid = f.lay();
        const qreal lineH = f.measure("m").lineHeight();
        // Kept now because splitAt() below shortens the laid band.
        const qreal height = laid.height;
        QVERIFY(qAbs(height - 10 * lineH) < 1e-3);
        // A cut through the fourth line moves up to its top.
        const qreal cut = laid.safeCut(3.5 * lineH);
        QVERIFY(qAbs(cut - 3 * lineH) < 1e-3);
        // The line height is not a round number, so this also shows that a cut already on a line's
        // edge does not slip up a whole line.
        QVERIFY(qAbs(laid.safeCut(3 * lineH) - 3 * lineH) < 1e-3); // between lines: where asked
        LaidBand rest = laid.splitAt(cut);
        QCOMPARE(textsOf(laid), lines.mid(0, 3));
        QCOMPARE(textsOf(rest), lines.mid(3));
        // This checks the top of the line; y would be the baseline, lower by the ascent.
        QVERIFY(qAbs(rest.texts[0].top) < 1e-3); // the rest starts at its top
        QCOMPARE(laid.height, cut);
        QVERIFY(qAbs(rest.height - (height - cut)) < 1e-3);
        // The frame and the rule are cut in two.
        QCOMPARE(laid.rects.size(), 1);
        QCOMPARE(rest.rects.size(), 1);
        // Of the ten lines three stay above the cut: the frame there is three lines high, and its
        // other piece starts at 0 and is seven lines high. The vertical rule divides in the same
        // way.
        QVERIFY(qAbs(laid.rects[0].h - cut) < 1e-3);
        QVERIFY(qAbs(rest.rects[0].y) < 1e-3 && qAbs(rest.rects[0].h - (height - cut)) < 1e-3);
        QVERIFY(qAbs(laid.lines[0].y2 - cut) < 1e-3);
        QVERIFY(qAbs(rest.lines[0].y1) < 1e-3 && qAbs(rest.lines[0].y2 - (height - cut)) < 1e-3);
    }
};

TALIRO_TEST(BandLayoutTest)
#include "tst_bandlayout.moc"
