#include "InflowChart.h"

#include <QLocale>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>

using inflow::Bar;
using inflow::Figures;
using inflow::Period;
using inflow::Series;

namespace {

// Five grey levels and four patterns: twenty looks that a black-and-white
// print keeps apart; past them the looks come round again.
constexpr int kLevels = 5;
constexpr int kPatterns = 4;
constexpr int kLooks = kLevels * kPatterns;
constexpr std::array<int, kLevels> kGrey = {55, 100, 145, 190, 232};
constexpr int kTile = 8;
constexpr double kBarWidth = 0.76;

// The grey a colour prints as (Qt's own weights, as a grey image of the
// picture has it).
int luma(const QColor& c) {
    return qGray(c.rgb());
}

// A colour of the look's hue whose grey is the look's level, so the screen's
// colours and the printer's greys tell the same stacks apart.
QColor lookColour(int look) {
    const double hue = std::fmod(0.58 + look * 0.618034, 1.0);
    const int target = kGrey[size_t(look % kLevels)];
    QColor best;
    int bestDiff = 256;
    for (int l = 0; l <= 255; ++l) {
        const QColor c = QColor::fromHslF(float(hue), 0.55f, float(l) / 255.0f);
        const int diff = std::abs(luma(c) - target);
        if (diff < bestDiff) {
            bestDiff = diff;
            best = c;
        }
    }
    return best.toRgb();
}

const std::array<QColor, kLooks>& lookColours() {
    static const std::array<QColor, kLooks> colours = [] {
        std::array<QColor, kLooks> c;
        for (int i = 0; i < kLooks; ++i)
            c[size_t(i)] = lookColour(i);
        return c;
    }();
    return colours;
}

// Whether the pattern's pixel at (x, y) of a tile is drawn.
bool patternAt(int pattern, int x, int y) {
    switch (pattern) {
    case 1: // rising lines
        return (x + y) % kTile == 0;
    case 2: // level lines
        return y % 4 == 0;
    case 3: // crossing lines
        return (x + y) % kTile == 0 || (x - y + kTile) % kTile == 0;
    default:
        return false;
    }
}

const QPen kOutline(QColor(40, 40, 40), 1);

} // namespace

QColor InflowChart::stackColour(int stack) {
    return lookColours()[size_t(stack % kLooks)];
}

QBrush InflowChart::stackBrush(int stack, bool deposited) {
    // Made once: the same look on every showing.
    static QHash<int, QBrush> made;
    const int key = (stack % kLooks) * 2 + (deposited ? 1 : 0);
    if (const auto it = made.constFind(key); it != made.constEnd())
        return *it;
    const int look = stack % kLooks;
    const QColor fill = stackColour(stack);
    const QColor mark =
        kGrey[size_t(look % kLevels)] >= 140 ? QColor(Qt::black) : QColor(Qt::white);
    const int pattern = look / kLevels;
    QImage tile(kTile, kTile, QImage::Format_RGB32);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const bool dot = deposited && x % 4 == 1 && y % 4 == 1;
            tile.setPixelColor(x, y, patternAt(pattern, x, y) || dot ? mark : fill);
        }
    return *made.insert(key, QBrush(tile));
}

InflowChart::InflowChart(QWidget* parent) : QCustomPlot(parent) {
    setObjectName(QStringLiteral("inflowChart"));
    setMouseTracking(true);
    // The amounts in the system's separators, whole dinars.
    QLocale loc;
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    setLocale(loc);
    yAxis->setNumberFormat(QStringLiteral("f"));
    yAxis->setNumberPrecision(0);
    yAxis->setLabel(QStringLiteral("rsd"));
    xAxis->grid()->setVisible(false);
    xAxis->setTickLength(0, 4);
    xAxis->setSubTicks(false);
    ticker_ = QSharedPointer<QCPAxisTickerText>::create();
    xAxis->setTicker(ticker_);

    // The legend under the bars, not over them, in as many columns as the
    // width holds.
    legend->setVisible(true);
    legend->setBorderPen(Qt::NoPen);
    legend->setIconSize(22, 12);
    legend->setRowSpacing(0);
    legend->setColumnSpacing(12);
    legend->setFillOrder(QCPLegend::foColumnsFirst);
    QFont small = font();
    small.setPointSizeF(std::max(7.0, small.pointSizeF() * 0.9));
    legend->setFont(small);
    plotLayout()->addElement(1, 0, legend);
    plotLayout()->setRowStretchFactor(1, 0.001);
}

void InflowChart::showFigures(const Figures& figures) {
    figures_ = &figures;
    rebuild();
    // The labels for the axis as wide as the last layout left it (laid out
    // first when there was none) ...
    updateLabels(labelledWidth_ < 0);
    replot(rpImmediateRefresh);
    // ... and again when these figures' amounts gave the axis another width
    // that names other periods.
    if (axisRect()->width() != labelledWidth_) {
        const QMap<double, QString> before = ticker_->ticks();
        updateLabels(false);
        if (ticker_->ticks() != before)
            replot(rpImmediateRefresh);
    }
}

void InflowChart::rebuild() {
    clearPlottables();
    clearItems();
    parts_.clear();
    if (!figures_)
        return;
    const Figures& f = *figures_;
    // Bottom up in every slot: the series in their order, within each the
    // stacks in theirs, each part above the one before.
    QCPBars* below = nullptr;
    std::vector<double> heights(size_t(f.slotCount()), 0.0);
    for (int s = 0; s < inflow::kSeriesCount; ++s) {
        const Series series = Series(s);
        for (int k = 0; k < f.stackCount(); ++k) {
            QVector<double> keys, values;
            for (int slot = 0; slot < f.slotCount(); ++slot) {
                const inflow::Cell& c = f.cell(series, k, slot);
                if (c.count == 0)
                    continue;
                keys << slot;
                values << double(c.para) / 100.0;
                heights[size_t(slot)] += double(c.para) / 100.0;
            }
            if (keys.isEmpty())
                continue;
            auto* part = new QCPBars(xAxis, yAxis);
            if (series == Series::Overdue)
                keys = {overdueKey()};
            part->setData(keys, values, true);
            part->setWidth(series == Series::Overdue ? overdueWidth() : kBarWidth);
            part->setBrush(stackBrush(k, series == Series::Deposited));
            part->setPen(kOutline);
            part->setName(f.stacks()[size_t(k)].name);
            part->setSelectable(QCP::stNone);
            part->removeFromLegend();
            if (below)
                part->moveAbove(below);
            below = part;
            parts_.insert(part, {series, k});
        }
    }

    // The legend: each stack's look, and what the dots mean.
    const auto swatch = [this](const QString& name, const QBrush& brush) {
        auto* entry = new QCPBars(xAxis, yAxis);
        entry->setName(name);
        entry->setBrush(brush);
        entry->setPen(kOutline);
        entry->setSelectable(QCP::stNone);
    };
    QFontMetrics fm(legend->font());
    for (int k = 0; k < f.stackCount(); ++k)
        swatch(fm.elidedText(f.stacks()[size_t(k)].name, Qt::ElideRight, 170),
               stackBrush(k, false));
    if (f.seriesTotal(Series::Deposited).count > 0) {
        QImage tile(kTile, kTile, QImage::Format_RGB32);
        tile.fill(Qt::white);
        for (int y = 1; y < kTile; y += 4)
            for (int x = 1; x < kTile; x += 4)
                tile.setPixelColor(x, y, Qt::black);
        swatch(inflow::seriesName(Series::Deposited), QBrush(tile));
    }

    const double top = *std::max_element(heights.begin(), heights.end());
    yAxis->setRange(0, top > 0 ? top * 1.08 : 1000.0);
    xAxis->setRange(overdueKey() - overdueWidth() / 2 - 0.3, f.slotCount() - 0.4);
    legend->setVisible(legend->itemCount() > 0);

    // Today, where it lies within its period.
    if (const auto at = f.todayPosition()) {
        auto* line = new QCPItemStraightLine(this);
        line->setPen(QPen(QColor(170, 0, 0), 1.5, Qt::DashLine));
        line->point1->setCoords(*at, 0);
        line->point2->setCoords(*at, 1);
        line->setSelectable(false);
        auto* text = new QCPItemText(this);
        text->setText(QStringLiteral("danas"));
        text->setColor(QColor(170, 0, 0));
        text->position->setTypeX(QCPItemPosition::ptPlotCoords);
        text->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        text->position->setCoords(*at, 0.0);
        text->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setPadding(QMargins(3, 1, 3, 1));
        text->setSelectable(false);
    }
}

void InflowChart::updateLabels(bool layOut) {
    ticker_->clear();
    if (!figures_)
        return;
    const Figures& f = *figures_;
    if (layOut)
        updateLayout();
    const int width = axisRect()->width();
    labelledWidth_ = width;
    const double perSlot = double(std::max(1, width)) / double(std::max(1, f.slotCount()));
    const QFontMetrics fm(xAxis->tickLabelFont());
    const QString overdue = QStringLiteral("dospelo,\nnije deponovano");
    ticker_->addTick(overdueKey(), overdue);
    if (f.slotCount() <= 1)
        return;

    const Period period = f.view().period;
    const auto first = [&](int slot) {
        const QDate d = f.slotList()[size_t(slot)].first;
        return period == Period::Month ? inflow::shortMonthName(d.month())
                                       : d.toString(QStringLiteral("d.M."));
    };
    int widest = fm.horizontalAdvance(QStringLiteral("0000"));
    for (int slot = 1; slot < f.slotCount(); ++slot)
        widest = std::max(widest, fm.horizontalAdvance(first(slot)));
    const int gap = fm.horizontalAdvance(QStringLiteral("  "));
    static const std::vector<int> daySteps = {1, 2, 7, 14, 28, 56, 91, 182, 364};
    static const std::vector<int> weekSteps = {1, 2, 4, 8, 13, 26, 52};
    static const std::vector<int> monthSteps = {1, 2, 3, 6, 12, 24, 60};
    const std::vector<int>& steps = period == Period::Day    ? daySteps
                                    : period == Period::Week ? weekSteps
                                                             : monthSteps;
    int step = steps.back();
    for (int s : steps)
        if (s * perSlot >= widest + gap) {
            step = s;
            break;
        }
    // The first period named clears the overdue bar's two lines.
    const int overdueHalf = std::max(fm.horizontalAdvance(QStringLiteral("dospelo,")),
                                     fm.horizontalAdvance(QStringLiteral("nije deponovano"))) /
                            2;
    const double clear = overdueKey() + (overdueHalf + widest / 2.0 + gap) / perSlot;
    // Once not every day can be named, days are named on Mondays, or at the
    // first of a month; weeks and months by their count.
    int months = 0;
    if (period == Period::Day && step >= 28)
        months = step < 56 ? 1 : step < 91 ? 2 : step < 182 ? 3 : step < 364 ? 6 : 12;
    int lastYear = 0;
    int lastSlot = -1000000;
    for (int slot = 1; slot < f.slotCount(); ++slot) {
        if (slot < clear)
            continue;
        const QDate d = f.slotList()[size_t(slot)].first;
        if (months > 0) {
            if (d.day() != 1 || (d.month() - 1) % months != 0)
                continue;
        } else if (period == Period::Day && step >= 7) {
            if (d.dayOfWeek() != 1 || slot - lastSlot < step)
                continue;
        } else if (slot - lastSlot < step) {
            continue;
        }
        QString label = first(slot);
        if (d.year() != lastYear)
            label += QLatin1Char('\n') + QString::number(d.year());
        lastYear = d.year();
        lastSlot = slot;
        ticker_->addTick(slot, label);
    }
    // The legend's columns as the width holds them.
    const QFontMetrics legendFont(legend->font());
    int legendWidth = 0;
    for (int i = 0; i < legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i)))
            legendWidth =
                std::max(legendWidth, legendFont.horizontalAdvance(item->plottable()->name()));
    legendWidth += legend->iconSize().width() + legend->iconTextPadding() + 16;
    const int room = rect().width() - 16;
    legend->setWrap(std::max(1, room / (legendWidth + legend->columnSpacing())));
    legend->setFillOrder(QCPLegend::foColumnsFirst, true); // the items in the new columns
    updatePens();
}

double InflowChart::overdueWidth() const {
    // As wide as a month's bar of a year's months, however many periods.
    const int count = figures_ ? figures_->slotCount() : 1;
    return std::max(kBarWidth, count * 0.05);
}

double InflowChart::overdueKey() const {
    return 0.5 - std::max(0.5, overdueWidth() * 0.4) - overdueWidth() / 2;
}

void InflowChart::updatePens() {
    // Bars narrower than a few pixels show their fill, not their outline.
    const double pixels = std::abs(xAxis->coordToPixel(kBarWidth) - xAxis->coordToPixel(0));
    for (auto it = parts_.constBegin(); it != parts_.constEnd(); ++it)
        if (it.value().first != Series::Overdue)
            it.key()->setPen(pixels < 5 ? QPen(Qt::NoPen) : kOutline);
}

QMap<double, QString> InflowChart::slotLabels() const {
    return ticker_->ticks();
}

void InflowChart::resizeEvent(QResizeEvent* e) {
    QCustomPlot::resizeEvent(e);
    if (figures_ && axisRect()->width() != labelledWidth_) {
        updateLabels(true);
        replot(rpQueuedReplot);
    }
}

std::optional<Bar> InflowChart::barOf(const QCPBars* part, int dataIndex) const {
    const auto it = parts_.constFind(const_cast<QCPBars*>(part));
    if (it == parts_.constEnd() || dataIndex < 0 || dataIndex >= part->dataCount())
        return {};
    if (it->first == Series::Overdue)
        return Bar{it->first, it->second, 0};
    const int slot = int(std::lround((part->data()->constBegin() + dataIndex)->key));
    return Bar{it->first, it->second, slot};
}

std::optional<Bar> InflowChart::barAt(const QPointF& pos) const {
    int index = -1;
    auto* part = qobject_cast<QCPBars*>(plottableAt(pos, false, &index));
    if (!part)
        return {};
    return barOf(part, index);
}

std::optional<QPointF> InflowChart::barCentre(const Bar& bar) const {
    if (!figures_)
        return {};
    const Figures& f = *figures_;
    if (bar.slot < 0 || bar.slot >= f.slotCount() || bar.stack < 0 || bar.stack >= f.stackCount())
        return {};
    if (f.cell(bar.series, bar.stack, bar.slot).count == 0)
        return {};
    // The parts below it in the slot, in the order they are stacked.
    qint64 base = 0;
    for (int s = 0; s < inflow::kSeriesCount; ++s)
        for (int k = 0; k < f.stackCount(); ++k) {
            if (Series(s) == bar.series && k == bar.stack) {
                const double low = double(base) / 100.0;
                const double high = double(base + f.cell(bar.series, k, bar.slot).para) / 100.0;
                return QPointF(xAxis->coordToPixel(bar.slot == 0 ? overdueKey() : bar.slot),
                               yAxis->coordToPixel((low + high) / 2));
            }
            base += f.cell(Series(s), k, bar.slot).para;
        }
    return {};
}

void InflowChart::mouseMoveEvent(QMouseEvent* e) {
    QCustomPlot::mouseMoveEvent(e);
    const std::optional<Bar> bar = barAt(e->position());
    if (bar && barText_)
        QToolTip::showText(e->globalPosition().toPoint(), barText_(*bar), this);
    else
        QToolTip::hideText();
}

void InflowChart::leaveEvent(QEvent* e) {
    QCustomPlot::leaveEvent(e);
    QToolTip::hideText();
}

void InflowChart::mouseReleaseEvent(QMouseEvent* e) {
    QCustomPlot::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    if (const std::optional<Bar> bar = barAt(e->position()))
        emit barClicked(*bar);
}

QImage InflowChart::picture(const Figures& figures, const QSize& size) {
    InflowChart chart;
    chart.resize(size);
    chart.showFigures(figures);
    // Drawn at twice the size, so a printer's dots show sharp lines.
    return chart.toPixmap(size.width(), size.height(), 2.0).toImage();
}
