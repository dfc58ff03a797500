/*
 * Draws the icon with QPainter into a transparent ARGB image: a rounded light tile, a brown soil
 * mound, a stem and two leaves. All shapes are laid out in 64-unit coordinates and scaled to the
 * requested size. ProgramIconImage returns one such image; ProgramIcon collects seven sizes from
 * 16 to 256 into one QIcon, so each use can take the nearest drawn size instead of scaling a
 * single pixmap.
 */
#include "about/qt/ProgramIcon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace heronfarm {
namespace {

// Drawn on a 64-unit square and scaled, so every size keeps the same shape.
QImage DrawSprout(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Example: size 16 gives a scale of 0.25, so the 60-unit tile becomes 15 pixels wide.
    painter.scale(size / 64.0, size / 64.0);

    // Sky tile.
    painter.setPen(QPen(QColor(0x3C, 0x7D, 0x22), 2));
    painter.setBrush(QColor(0xE8, 0xF6, 0xD4));
    // The tile is inset 2 units, so its 2-unit outline stays inside the image.
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // Soil.
    QPainterPath soil;
    soil.moveTo(8, 54);
    soil.cubicTo(16, 40, 48, 40, 56, 54);
    // Closing the path adds a straight line back to (8, 54), which gives the mound its flat
    // bottom.
    soil.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8B, 0x5A, 0x2B));
    painter.drawPath(soil);

    // Stem.
    QPainterPath stem;
    stem.moveTo(32, 46);
    stem.cubicTo(32, 38, 30, 30, 32, 22);
    painter.setPen(QPen(QColor(0x2E, 0x8B, 0x23), 4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stem);

    // Two leaves.
    painter.setPen(QPen(QColor(0x1F, 0x6B, 0x16), 1.5));
    painter.setBrush(QColor(0x5C, 0xC2, 0x3A));
    QPainterPath left;
    left.moveTo(32, 26);
    left.cubicTo(24, 12, 10, 14, 8, 18);
    left.cubicTo(12, 28, 24, 32, 32, 26);
    painter.drawPath(left);
    QPainterPath right;
    right.moveTo(32, 22);
    right.cubicTo(38, 8, 52, 6, 56, 10);
    right.cubicTo(52, 22, 42, 26, 32, 22);
    painter.drawPath(right);

    // Ending the painter finishes all drawing before the image is returned.
    painter.end();
    return image;
}

}  // namespace

QImage ProgramIconImage(int size) { return DrawSprout(size); }

QIcon ProgramIcon() {
    QIcon icon;
    // Each size is drawn separately rather than scaled down from one large image.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(DrawSprout(size)));
    return icon;
}

}  // namespace heronfarm
