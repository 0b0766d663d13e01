#pragma once

#include "InflowFigures.h"
#include "InflowTable.h"

#include <QHash>
#include <QImage>
#include <functional>
#include <optional>
#include <qcustomplot.h>

// The chart of the inflow view: one stacked bar per slot (the overdue bar,
// then the periods), a part of it per stack and series, with the legend of
// the stacks, today marked, the periods named in Serbian under the bars and
// the amounts in the system's separators beside them. Pointing at a part
// tells its period, sum and count; clicking it emits barClicked().
//
// Each stack has a look of its own: a grey level and a pattern that stay
// apart when printed in black and white (five levels, four patterns), tinted
// with a colour of its own on the screen. What was deposited carries dots
// over its stack's look, so the month of today shows what is in the bank
// apart from what is still to come.
class InflowChart : public QCustomPlot {
    Q_OBJECT
public:
    explicit InflowChart(QWidget* parent = nullptr);

    // Draws these figures (they stay the caller's and must outlive the
    // chart's next showFigures()).
    void showFigures(const inflow::Figures& figures);
    const inflow::Figures* figures() const { return figures_; }

    // What the tool tip of a bar says (the period, the sum, the count).
    void setBarText(std::function<QString(const inflow::Bar&)> text) { barText_ = std::move(text); }

    // The bar under a point of the widget, and the middle of a bar.
    std::optional<inflow::Bar> barAt(const QPointF& pos) const;
    std::optional<QPointF> barCentre(const inflow::Bar& bar) const;
    // The parts drawn, each with its bar: what the tests and the benchmark
    // look at.
    QList<QCPBars*> barParts() const { return parts_.keys(); }
    std::optional<inflow::Bar> barOf(const QCPBars* part, int dataIndex) const;

    // The fill of a stack's look, without its pattern: where the chart's
    // picture shows this colour, it shows a bar of the stack.
    static QColor stackColour(int stack);
    static QBrush stackBrush(int stack, bool deposited);
    // The labels under the bars, by their slot, as the axis shows them now.
    QMap<double, QString> slotLabels() const;

    // The chart of the figures as a picture of the given size in pixels, for
    // a printed page: drawn off the screen, without changing what is shown.
    static QImage picture(const inflow::Figures& figures, const QSize& size);

signals:
    void barClicked(const inflow::Bar& bar);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void rebuild();
    // Names the slots under the bars, leaving out as many as the width needs
    // so no two labels touch.
    void updateLabels(bool layOut);
    void updatePens();
    // The overdue bar stands apart from the periods, and is as wide as a
    // month's bar of a year's months whatever the period.
    double overdueWidth() const;
    double overdueKey() const;

    const inflow::Figures* figures_ = nullptr;
    std::function<QString(const inflow::Bar&)> barText_;
    QHash<QCPBars*, std::pair<inflow::Series, int>> parts_;
    QSharedPointer<QCPAxisTickerText> ticker_;
    int labelledWidth_ = -1;
};
