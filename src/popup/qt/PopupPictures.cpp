/*
 * Paints the popup's background and its close button, in two states, into RGB888 images first
 * filled with a key colour, so any pixel left in that colour marks a see-through area.
 * PopupPicture draws the card outline first without antialiasing, then switches antialiasing on
 * for the title band, note paper, field, sprouts and sun. DrawSprout and DrawBell draw at a given
 * point, so the same shape can repeat at several places and sizes.
 */
#include "popup/qt/PopupPictures.h"

#include "common/qt/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace heronfarm {
namespace {

// No colour inside a picture may equal the key colour, or it would be a hole.
const QColor kCream{255, 250, 232};
const QColor kMeadow{226, 243, 206};
const QColor kLeaf{92, 156, 60};
const QColor kDarkLeaf{62, 118, 40};
const QColor kPaper{255, 254, 246};

// Draws a stem 14 units tall from base and a left leaf closed from two cubic curves. The right
// leaf is the left one mirrored about the stem (x becomes 2 * base.x - x) and raised by 3 units.
// All offsets scale with scale.
void DrawSprout(QPainter& painter, QPointF base, double scale) {
    painter.setPen(QPen(kDarkLeaf, 1.6 * scale, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(base, base + QPointF(0, -14 * scale));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLeaf);
    QPainterPath left;
    left.moveTo(base + QPointF(0, -10 * scale));
    left.cubicTo(base + QPointF(-4 * scale, -18 * scale), base + QPointF(-12 * scale, -16 * scale),
                 base + QPointF(-12 * scale, -12 * scale));
    left.cubicTo(base + QPointF(-8 * scale, -8 * scale), base + QPointF(-3 * scale, -8 * scale),
                 base + QPointF(0, -10 * scale));
    painter.drawPath(left);
    painter.drawPath(QTransform()
                         .translate(base.x(), 0)
                         .scale(-1, 1)
                         .translate(-base.x(), 0)
                         .translate(0, -3 * scale)
                         .map(left));
}

void DrawBell(QPainter& painter, QPointF centre) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 214, 92));
    QPainterPath bell;
    bell.moveTo(centre + QPointF(-7, 5));
    bell.cubicTo(centre + QPointF(-6, -1), centre + QPointF(-6, -8), centre + QPointF(0, -8));
    bell.cubicTo(centre + QPointF(6, -8), centre + QPointF(6, -1), centre + QPointF(7, 5));
    bell.closeSubpath();
    painter.drawPath(bell);
    painter.drawEllipse(centre + QPointF(0, 6.5), 2.2, 2.2);
    painter.setPen(QPen(QColor(255, 240, 190), 1.2, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree: two 40° strokes, at 120–160° and 20–60°, sit above the
    // bell's left and right shoulders.
    painter.drawArc(QRectF(centre.x() - 12, centre.y() - 10, 24, 20), 120 * 16, 40 * 16);
    painter.drawArc(QRectF(centre.x() - 12, centre.y() - 10, 24, 20), 20 * 16, 40 * 16);
}

}  // namespace

QImage PopupPicture() {
    QImage image(208, 180, QImage::Format_RGB888);
    image.fill(kPopupKeyColour);
    QPainter painter(&image);

    // The outline is drawn without smoothing so that the see-through edge stays crisp.
    const QRectF card(1, 1, 205, 177);
    QLinearGradient body(0, 0, 0, 180);
    body.setColorAt(0, kCream);
    body.setColorAt(1, kMeadow);
    painter.setPen(QPen(kDarkLeaf, 2));
    painter.setBrush(body);
    // Drawn before antialiasing is enabled, so each edge pixel is either key colour or outline
    // colour, never a blend that would be neither hole nor card.
    painter.drawRoundedRect(card, 14, 14);

    painter.setRenderHint(QPainter::Antialiasing);
    // Title band, following the card's rounded top.
    QPainterPath inside;
    // Clips to the card inset by 2 px, so the band fills the rounded top without covering the 2-px
    // outline.
    inside.addRoundedRect(card.adjusted(2, 2, -2, -2), 12, 12);
    QLinearGradient green(0, 3, 0, 27);
    green.setColorAt(0, QColor(132, 190, 84));
    green.setColorAt(1, kLeaf);
    painter.save();
    painter.setClipPath(inside);
    painter.fillRect(QRectF(0, 0, 208, 27), green);
    painter.restore();
    DrawBell(painter, QPointF(17, 15));
    QFont title = SongFont();
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(250, 255, 240));
    painter.drawText(QRectF(32, 3, 160, 24), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("报时提醒"));

    // The note paper behind the message.
    painter.setPen(QPen(QColor(214, 200, 150), 1));
    painter.setBrush(kPaper);
    // Half-pixel coordinates put 1-px lines on pixel centres, so with antialiasing on they stay
    // one pixel wide instead of spreading over two.
    painter.drawRoundedRect(QRectF(26.5, 30.5, 150, 72), 6, 6);
    painter.setPen(QPen(QColor(236, 228, 196), 1));
    // Rules lines at y 47, 63, 79 and 95, all inside the paper, which ends at 102.5.
    for (int y = 47; y < 100; y += 16)
        painter.drawLine(QPointF(32, y + 0.5), QPointF(171, y + 0.5));

    // A strip of field with sprouts along the bottom.
    QPainterPath field;
    field.moveTo(3, 160);
    field.cubicTo(50, 146, 110, 168, 204, 150);
    field.lineTo(204, 166);
    // The bottom corners are arcs of radius 14, matching the card's corner radius, so the field
    // follows the card's rounded bottom edge down to y 178.
    field.arcTo(QRectF(176, 150, 28, 28), 0, -90);
    field.lineTo(17, 178);
    field.arcTo(QRectF(3, 150, 28, 28), 270, -90);
    field.closeSubpath();
    QLinearGradient soil(0, 146, 0, 178);
    soil.setColorAt(0, QColor(150, 200, 100));
    soil.setColorAt(1, QColor(104, 160, 64));
    painter.setPen(Qt::NoPen);
    painter.setBrush(soil);
    painter.drawPath(field);
    DrawSprout(painter, QPointF(30, 158), 1.0);
    DrawSprout(painter, QPointF(62, 156), 1.3);
    DrawSprout(painter, QPointF(150, 157), 1.1);
    DrawSprout(painter, QPointF(182, 153), 0.9);
    // A small sun over the field, right of the snooze choices.
    const QPointF sun(189, 132);
    painter.setBrush(QColor(255, 200, 80));
    painter.drawEllipse(sun, 7, 7);
    painter.setPen(QPen(QColor(255, 200, 80), 1.4, Qt::SolidLine, Qt::RoundCap));
    // Draws eight rays 45° apart, each from radius 10 to 13, just outside the sun's radius of 7.
    for (int i = 0; i < 8; ++i) {
        const QTransform turn = QTransform().translate(sun.x(), sun.y()).rotate(45.0 * i);
        painter.drawLine(turn.map(QPointF(0, 10)), turn.map(QPointF(0, 13)));
    }
    painter.end();
    return image;
}

QImage CloseButtonPicture(bool down) {
    QImage image(65, 21, QImage::Format_RGB888);
    image.fill(kButtonKeyColour);
    QPainter painter(&image);
    // When pressed, the face's top-left corner moves 1 px right and 2 px down while its
    // bottom-right corner stays, so the face looks pushed in.
    const QRectF face = down ? QRectF(1, 2, 63, 18) : QRectF(0, 0, 64, 20);
    QLinearGradient fill(0, face.top(), 0, face.bottom());
    fill.setColorAt(0, down ? QColor(232, 128, 40) : QColor(255, 178, 84));
    fill.setColorAt(1, down ? QColor(204, 96, 20) : QColor(236, 120, 32));
    painter.setPen(QPen(QColor(176, 84, 16), 1));
    painter.setBrush(fill);
    // Inset by half a pixel, so the 1-px outline lies on pixel centres inside the face.
    painter.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    QFont font = SongFont();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 252, 240));
    painter.drawText(face, Qt::AlignCenter, QStringLiteral("知道了"));
    painter.end();
    return image;
}

}  // namespace heronfarm
