// A line chart drawn with QPainter: a title above the plot, a value axis
// below it and one on its left (ticks, labels, grid lines and a title each),
// the lines clipped to the plot, and a legend of the lines underneath. Its
// own drawing, so that the program needs no chart library on any system.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace dlt::gui {

class LineChart : public QWidget {
    Q_OBJECT
public:
    struct Line {
        QString name;
        QColor colour;
        qreal width = 1.5;
        Qt::PenStyle style = Qt::SolidLine;
        QList<QPointF> points;
    };
    // The range shown, a tick (with its label and grid line) at every step
    // from low on, the labels with this many decimals.
    struct Axis {
        QString title;
        double low = 0;
        double high = 1;
        double step = 1;
        int decimals = 0;
    };

    explicit LineChart(QWidget* parent = nullptr);

    void setChart(const QString& title, const Axis& x, const Axis& y, const QList<Line>& lines);
    const QString& title() const { return title_; }
    const Axis& xAxis() const { return x_; }
    const Axis& yAxis() const { return y_; }
    const QList<Line>& lines() const { return lines_; }

    // The rectangle the lines are drawn in, and where a value falls in the
    // widget (inside the plot when the value is within both axes' ranges).
    QRectF plotArea() const;
    QPointF position(QPointF value) const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QList<double> ticks(const Axis& axis) const;
    QString label(const Axis& axis, double value) const;

    QString title_;
    Axis x_;
    Axis y_;
    QList<Line> lines_;
};

} // namespace dlt::gui
