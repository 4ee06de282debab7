// The chart of the backtest, drawn by the program itself: its lines lie in
// the picture where their figures put them, clipped to the plot, with the
// axes and the legend around it.
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/form/line_chart.h"

using dlt::gui::LineChart;

namespace {

const QColor kRed(0xE0, 0x26, 0x2B);
const QColor kBlue(0x1E, 0x5A, 0xC8);

int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The darkest pixel within a pixel of the point.
int darkest(const QImage& image, QPointF at) {
    int lightness = 255;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            lightness = std::min(
                lightness,
                image.pixelColor(QPoint(qRound(at.x()) + dx, qRound(at.y()) + dy)).lightness());
    return lightness;
}

// How close the picture comes to the colour within a pixel of the point.
int nearest(const QImage& image, QPointF at, QColor colour) {
    int best = 3 * 255;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint p(qRound(at.x()) + dx, qRound(at.y()) + dy);
            if (image.rect().contains(p))
                best = std::min(best, distance(image.pixelColor(p), colour));
        }
    return best;
}

class LineChartPicture : public ::testing::Test {
protected:
    LineChartPicture() {
        chart.resize(480, 360);
        chart.setChart(QStringLiteral("平均命中个数"), {QStringLiteral("期数"), 0, 100, 20, 0},
                       {QStringLiteral("命中"), 0, 1, 0.2, 1},
                       {{QStringLiteral("平均"),
                         kRed,
                         2,
                         Qt::SolidLine,
                         {QPointF(0, 0), QPointF(50, 0.5), QPointF(100, 0.9)}},
                        {QStringLiteral("期望"),
                         kBlue,
                         2,
                         Qt::SolidLine,
                         {QPointF(0, 0.3), QPointF(100, 0.3)}},
                        // Far above the scale: nothing of it shows.
                        {QStringLiteral("越界"),
                         Qt::green,
                         2,
                         Qt::SolidLine,
                         {QPointF(0, 5), QPointF(100, 5)}}});
        image = chart.grab().toImage();
    }
    LineChart chart;
    QImage image;
};

TEST_F(LineChartPicture, TheLinesLieWhereTheirFiguresPutThem) {
    const QRectF plot = chart.plotArea();
    EXPECT_EQ(chart.position(QPointF(0, 0)), plot.bottomLeft());
    EXPECT_EQ(chart.position(QPointF(100, 1)), plot.topRight());
    // Each figure, and points between them on the straight segments.
    struct Case {
        QPointF value;
        QColor colour;
    };
    const Case cases[] = {{{25, 0.25}, kRed}, {{50, 0.5}, kRed},  {{75, 0.7}, kRed},
                          {{90, 0.82}, kRed}, {{10, 0.3}, kBlue}, {{60, 0.3}, kBlue},
                          {{99, 0.3}, kBlue}};
    for (const Case& c : cases) {
        const QPointF at = chart.position(c.value);
        EXPECT_LT(nearest(image, at, c.colour), 40) << c.value.x() << "," << c.value.y();
        // Eight pixels off the line the plot is bare.
        EXPECT_GT(nearest(image, at + QPointF(0, 8), c.colour), 200)
            << c.value.x() << "," << c.value.y();
    }
}

TEST_F(LineChartPicture, NothingIsDrawnOutsideThePlot) {
    const QRect plot = chart.plotArea().toAlignedRect();
    // Above the legend (where its name and colour do show), nothing green.
    for (int y = 0; y <= plot.bottom(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ASSERT_FALSE(c.green() > 200 && c.red() < 100 && c.blue() < 100)
                << "the line above the scale shows at " << x << "," << y;
        }
    // The legend names each line with a stretch of it under the plot.
    int redBelow = 0;
    for (int y = plot.bottom() + 1; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            redBelow += distance(image.pixelColor(x, y), kRed) < 40;
    EXPECT_GT(redBelow, 20);
}

TEST_F(LineChartPicture, TheAxesAreDrawnOnTheirTicks) {
    // The axis lines along the plot's left and bottom edges, dark on white.
    const QRectF plot = chart.plotArea();
    for (double v : {0.0, 20.0, 40.0, 60.0, 80.0, 100.0}) {
        EXPECT_LT(darkest(image, chart.position(QPointF(v, 0)) + QPointF(0, 3)), 150) << v;
    }
    // Above the axis only the light grid line of the tick.
    EXPECT_GT(darkest(image, chart.position(QPointF(40, 0)) + QPointF(0, -8)), 150);
    EXPECT_LT(darkest(image, QPointF(plot.left(), plot.center().y())), 150);
    EXPECT_EQ(image.pixelColor(QPoint(2, 2)), QColor(Qt::white));
}

TEST(LineChart, IsBlankUntilItHasLines) {
    LineChart chart;
    chart.resize(300, 200);
    const QImage image = chart.grab().toImage();
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

} // namespace
