// SPDX-License-Identifier: MIT
// The window's colour stays in its client area: scroll bars, the corner square
// between two bars and the edit box's sunken edge keep the system's colours.

#include <set>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "tests/ui/Form1Fixture.h"

namespace {

const QColor kCyan(128, 255, 255);

// Every colour in the widget as it paints itself.
std::set<QRgb> ColoursOf(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

QColor PixelAt(QWidget& widget, QPoint at) {
    return widget.grab().toImage().pixelColor(at);
}

QColor System(QPalette::ColorRole role) {
    return QApplication::palette().color(QPalette::Active, role);
}

class Form1ColoursTest : public Form1Test {
protected:
    // The grid with both bars: more columns and rows than fit.
    void GridWithBothBars() {
        W().StringGrid1->SetColCount(20);
        W().StringGrid1->SetRowCount(20);
        QApplication::processEvents();
    }
    // The window smaller than its controls, so that it shows both of its bars.
    void WindowWithBothBars() {
        W().resize(300, 200);
        QApplication::processEvents();
    }
};

// A bar at its start has its whole track on one side of the thumb: the
// classic track is a checker of button highlight and button face.
TEST_F(Form1ColoursTest, ScrollBarTracksAreButtonFaceAndHighlight) {
    GridWithBothBars();
    WindowWithBothBars();
    QScrollBar* bars[] = {W().StringGrid1->horizontalScrollBar(),
                          W().StringGrid1->verticalScrollBar(), W().HorzScrollBar(),
                          W().VertScrollBar()};
    const char* names[] = {"grid horizontal", "grid vertical", "window horizontal",
                           "window vertical"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        QScrollBar& bar = *bars[i];
        ASSERT_TRUE(bar.isVisible());
        EXPECT_EQ(bar.palette().color(QPalette::Window), System(QPalette::Window));
        EXPECT_EQ(bar.palette().color(QPalette::Button), System(QPalette::Button));
        EXPECT_EQ(bar.palette().color(QPalette::Light), System(QPalette::Light));
        const std::set<QRgb> colours = ColoursOf(bar);
        EXPECT_EQ(colours.count(kCyan.rgb()), 0u);
        // Far from the thumb, at the end before the last arrow: the track.
        const bool horizontal = bar.orientation() == Qt::Horizontal;
        const QSize arrow =
            horizontal ? QSize(bar.height(), bar.height()) : QSize(bar.width(), bar.width());
        const QPoint trackEnd = horizontal
                                    ? QPoint(bar.width() - arrow.width() - 2, bar.height() / 2)
                                    : QPoint(bar.width() / 2, bar.height() - arrow.height() - 2);
        const QPoint neighbour = trackEnd + (horizontal ? QPoint(1, 0) : QPoint(0, 1));
        const std::set<QRgb> checker = {PixelAt(bar, trackEnd).rgb(),
                                        PixelAt(bar, neighbour).rgb()};
        EXPECT_EQ(checker,
                  (std::set<QRgb>{System(QPalette::Window).rgb(), System(QPalette::Light).rgb()}));
    }
}

TEST_F(Form1ColoursTest, CornerSquaresAreButtonFace) {
    GridWithBothBars();
    WindowWithBothBars();
    TStringGrid& grid = *W().StringGrid1;
    // Right of the vertical bar's left edge, below the horizontal bar's top.
    const auto corner = [](QAbstractScrollArea& area, QWidget& in) {
        return QPoint(area.verticalScrollBar()->mapTo(&in, QPoint(0, 0)).x() + 2,
                      area.horizontalScrollBar()->mapTo(&in, QPoint(0, 0)).y() + 2);
    };
    EXPECT_EQ(PixelAt(grid, corner(grid, grid)).rgb(), System(QPalette::Window).rgb());
    auto* windowArea = W().HorzScrollBar()->parentWidget()->parentWidget();
    auto* area = qobject_cast<QAbstractScrollArea*>(windowArea);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(PixelAt(W(), corner(*area, W())).rgb(), System(QPalette::Window).rgb());
    // The client area itself keeps the window's colour.
    EXPECT_EQ(PixelAt(W(), QPoint(2, 2)).rgb(), kCyan.rgb());
}

// A sunken edge: dark and shadow above and left, button highlight and 3-D
// light below and right, on the edit box as on the grid.
TEST_F(Form1ColoursTest, SunkenEdgesAreSystemColours) {
    QWidget* controls[] = {W().Edit1, W().StringGrid1};
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        const int w = control->width();
        const int h = control->height();
        EXPECT_EQ(PixelAt(*control, QPoint(w / 2, h - 1)).rgb(), System(QPalette::Light).rgb());
        EXPECT_EQ(PixelAt(*control, QPoint(w - 1, h / 2)).rgb(), System(QPalette::Light).rgb());
        EXPECT_EQ(PixelAt(*control, QPoint(w / 2, h - 2)).rgb(), System(QPalette::Midlight).rgb());
        EXPECT_EQ(PixelAt(*control, QPoint(w - 2, h / 2)).rgb(), System(QPalette::Midlight).rgb());
        EXPECT_EQ(PixelAt(*control, QPoint(w / 2, 0)).rgb(), System(QPalette::Dark).rgb());
        EXPECT_EQ(PixelAt(*control, QPoint(w / 2, 1)).rgb(), System(QPalette::Shadow).rgb());
    }
    EXPECT_EQ(ColoursOf(*W().Edit1).count(kCyan.rgb()), 0u);
}

// The window's colour reaches the controls that take it, as their Color only.
TEST_F(Form1ColoursTest, ParentColorHandsDownTheColourOnly) {
    EXPECT_EQ(PixelAt(*W().Label1, QPoint(0, 0)).rgb(), kCyan.rgb());
    EXPECT_EQ(PixelAt(*W().CheckBox1, QPoint(W().CheckBox1->width() - 1, 0)).rgb(), kCyan.rgb());
    for (QWidget* control :
         std::initializer_list<QWidget*>{W().Edit1, W().StringGrid1, W().Button1, W().CheckBox1}) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_NE(control->palette().color(QPalette::Button), kCyan);
        EXPECT_NE(control->palette().color(QPalette::Light), kCyan);
        EXPECT_NE(control->palette().color(QPalette::Midlight), kCyan);
    }
    EXPECT_EQ(W().StringGrid1->palette().color(QPalette::Window), System(QPalette::Window));
    EXPECT_EQ(W().Edit1->palette().color(QPalette::Button), System(QPalette::Button));
}

} // namespace
