#include "app/form/line_chart.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace dlt::gui {

namespace {

constexpr int kMargin = 8;
constexpr int kTick = 4;
constexpr int kGap = 4;
// A legend entry: a stretch of its line, then its name.
constexpr int kLegendLine = 24;
constexpr int kLegendSpacing = 16;

const QColor kBackground(Qt::white);
const QColor kGrid(0xE0, 0xE0, 0xE0);
const QColor kAxis(0x60, 0x60, 0x60);
const QColor kText(0x20, 0x20, 0x20);

} // namespace

LineChart::LineChart(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LineChart::setChart(const QString& title, const Axis& x, const Axis& y,
                         const QList<Line>& lines) {
    title_ = title;
    x_ = x;
    y_ = y;
    lines_ = lines;
    update();
}

QFont LineChart::titleFont() const {
    QFont f = font();
    f.setBold(true);
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() + 2);
    return f;
}

QList<double> LineChart::ticks(const Axis& axis) const {
    QList<double> out;
    if (axis.step <= 0 || axis.high <= axis.low)
        return out;
    // Counted in steps, so that 0.2 added up does not drift past the end.
    const int count = static_cast<int>(std::floor((axis.high - axis.low) / axis.step + 1e-9));
    for (int i = 0; i <= count; ++i)
        out.append(axis.low + i * axis.step);
    return out;
}

QString LineChart::label(const Axis& axis, double value) const {
    return QString::number(value, 'f', axis.decimals);
}

QRectF LineChart::plotArea() const {
    const QFontMetrics fm(font());
    int labelWidth = 0;
    for (double v : ticks(y_))
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(label(y_, v)));
    const int left = kMargin + fm.height() + kGap + labelWidth + kGap + kTick;
    const int right = kMargin + fm.horizontalAdvance(label(x_, x_.high)) / 2;
    const int top = kMargin + QFontMetrics(titleFont()).height() + kMargin;
    const int bottom =
        kTick + kGap + fm.height() + kGap + fm.height() + kMargin + fm.height() + kMargin;
    return QRectF(left, top, std::max(1, width() - left - right),
                  std::max(1, height() - top - bottom));
}

QPointF LineChart::position(QPointF value) const {
    const QRectF plot = plotArea();
    const double xSpan = x_.high > x_.low ? x_.high - x_.low : 1;
    const double ySpan = y_.high > y_.low ? y_.high - y_.low : 1;
    return {plot.left() + (value.x() - x_.low) / xSpan * plot.width(),
            plot.bottom() - (value.y() - y_.low) / ySpan * plot.height()};
}

QSize LineChart::minimumSizeHint() const {
    return {240, 200};
}

void LineChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    // Until there is something to show (the backtest still walking), a blank.
    if (lines_.isEmpty())
        return;
    const QFontMetrics fm(font());
    const QRectF plot = plotArea();

    p.setPen(kText);
    p.setFont(titleFont());
    p.drawText(QRectF(0, kMargin, width(), QFontMetrics(titleFont()).height()), Qt::AlignCenter,
               title_);
    p.setFont(font());

    // Grid lines and labels at every tick, then the two axes over them.
    for (double v : ticks(x_)) {
        const double at = position({v, y_.low}).x();
        p.setPen(kGrid);
        p.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
        p.setPen(kAxis);
        p.drawLine(QPointF(at, plot.bottom()), QPointF(at, plot.bottom() + kTick));
        p.setPen(kText);
        p.drawText(QRectF(at - 50, plot.bottom() + kTick + kGap, 100, fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, label(x_, v));
    }
    for (double v : ticks(y_)) {
        const double at = position({x_.low, v}).y();
        p.setPen(kGrid);
        p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
        p.setPen(kAxis);
        p.drawLine(QPointF(plot.left() - kTick, at), QPointF(plot.left(), at));
        p.setPen(kText);
        p.drawText(QRectF(0, at - fm.height() / 2.0, plot.left() - kTick - kGap, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, label(y_, v));
    }
    p.setPen(kAxis);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());

    p.setPen(kText);
    const double xTitleTop = plot.bottom() + kTick + kGap + fm.height() + kGap;
    p.drawText(QRectF(plot.left(), xTitleTop, plot.width(), fm.height()), Qt::AlignCenter,
               x_.title);
    p.save();
    p.translate(kMargin, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), fm.height()), Qt::AlignCenter,
               y_.title);
    p.restore();

    p.save();
    p.setClipRect(plot);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const Line& line : lines_) {
        QPolygonF polyline;
        polyline.reserve(line.points.size());
        for (const QPointF& value : line.points)
            polyline.append(position(value));
        p.setPen(QPen(line.colour, line.width, line.style, Qt::FlatCap, Qt::RoundJoin));
        p.drawPolyline(polyline);
    }
    p.restore();

    // The legend: one row, centred under the plot.
    int legendWidth = 0;
    for (const Line& line : lines_)
        legendWidth += kLegendLine + kGap + fm.horizontalAdvance(line.name) + kLegendSpacing;
    legendWidth -= lines_.isEmpty() ? 0 : kLegendSpacing;
    double at = (width() - legendWidth) / 2.0;
    const double legendTop = xTitleTop + fm.height() + kMargin;
    const double middle = legendTop + fm.height() / 2.0;
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const Line& line : lines_) {
        p.setPen(QPen(line.colour, std::max<qreal>(line.width, 2), line.style, Qt::FlatCap));
        p.drawLine(QPointF(at, middle), QPointF(at + kLegendLine, middle));
        at += kLegendLine + kGap;
        p.setPen(kText);
        const int nameWidth = fm.horizontalAdvance(line.name);
        p.drawText(QRectF(at, legendTop, nameWidth + 1, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, line.name);
        at += nameWidth + kLegendSpacing;
    }
}

} // namespace dlt::gui
