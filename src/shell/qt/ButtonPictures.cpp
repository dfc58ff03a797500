/*
 * Paints the main window's button pictures and the muted tray badge with QPainter onto transparent
 * pixmaps. ButtonIcon draws one of the enum's pictures in a 16-unit square. MutedTrayIcon draws
 * the badge at four sizes over the base icon, using 16-unit coordinates scaled to each size.
 */
#include "shell/qt/ButtonPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace heronfarm {
namespace {

// A leaf made of two cubic curves meeting at (3,13) and (14,2), outlined in a darker shade of its
// fill, with a vein running from the stem corner inward.
void DrawLeaf(QPainter& p, QColor colour) {
    QPainterPath leaf;
    leaf.moveTo(3, 13);
    leaf.cubicTo(3, 5, 8, 2, 14, 2);
    leaf.cubicTo(14, 9, 10, 13, 3, 13);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawPath(leaf);
    p.drawLine(QPointF(3, 13), QPointF(10, 6));
}

void Draw(QPainter& p, ButtonPicture picture) {
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
        case ButtonPicture::Friends:
            DrawLeaf(p, QColor(0x4c, 0xaf, 0x50));
            break;
        case ButtonPicture::School:
            p.setPen(QPen(QColor(0x1e, 0x5a, 0x9c), 1));
            p.setBrush(QColor(0x64, 0xa8, 0xe8));
            // The .5 offsets put 1-pixel outlines on pixel centres, so under antialiasing they
            // cover one pixel instead of blurring across two.
            p.drawRect(QRectF(2.5, 3.5, 5, 10));
            p.drawRect(QRectF(8.5, 3.5, 5, 10));
            break;
        case ButtonPicture::Login:
            p.setPen(QPen(QColor(0x8d, 0x6e, 0x1a), 1.5));
            p.setBrush(QColor(0xf2, 0xc9, 0x4c));
            p.drawEllipse(QRectF(1.5, 5.5, 6, 6));
            p.drawLine(QPointF(7.5, 8.5), QPointF(14.5, 8.5));
            p.drawLine(QPointF(12.5, 8.5), QPointF(12.5, 11.5));
            break;
        case ButtonPicture::FillForm:
            p.setPen(QPen(QColor(0x6d, 0x4c, 0x41), 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(2.5, 1.5, 10, 13));
            p.setPen(QPen(QColor(0xe6, 0x7e, 0x22), 2));
            p.drawLine(QPointF(6, 12), QPointF(14, 4));
            break;
        case ButtonPicture::Settings: {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x60, 0x7d, 0x8b));
            // With the origin at the centre, each tooth is drawn above it and the 45° turn carries
            // the next one round; eight turns make 360°, so the discs are drawn centred and
            // unrotated.
            p.translate(8, 8);
            for (int i = 0; i < 8; ++i) {
                p.drawRect(QRectF(-1.5, -7.5, 3, 4));
                p.rotate(45);
            }
            p.drawEllipse(QPointF(0, 0), 5, 5);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(0, 0), 2, 2);
            break;
        }
        case ButtonPicture::About:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x3f, 0x7f, 0xbf));
            p.drawEllipse(QRectF(1, 1, 14, 14));
            p.setBrush(Qt::white);
            // The dot and stem of an "i" in white on the blue disc.
            p.drawEllipse(QRectF(7, 3.5, 2, 2));
            p.drawRect(QRectF(7, 6.5, 2, 6));
            break;
    }
}

}  // namespace

QIcon ButtonIcon(ButtonPicture picture) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    Draw(painter, picture);
    painter.end();
    return QIcon(pixmap);
}

QIcon MutedTrayIcon(const QIcon& base) {
    QIcon icon;
    // Each side gets its own pixmap; if the base gives a null pixmap at that side, a bare
    // transparent square is used, so the badge still appears.
    for (const int side : {16, 22, 32, 48}) {
        QPixmap pixmap = base.pixmap(side, side);
        if (pixmap.isNull()) {
            pixmap = QPixmap(side, side);
            pixmap.fill(Qt::transparent);
        }
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // A badge on the lower right half: white disc, speaker, red stroke.
        p.scale(side / 16.0, side / 16.0);
        // After the scale, a shift of 7 units moves the 9-unit badge to the lower right; at side
        // 32 the disc spans pixels 15 to 31.
        p.translate(7, 7);
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 0.8));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0.5, 0.5, 8, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawPolygon(
            QPolygonF{{2.2, 3.5}, {3.6, 3.5}, {5.4, 2.0}, {5.4, 7.0}, {3.6, 5.5}, {2.2, 5.5}});
        p.setPen(QPen(QColor(0xd0, 0x20, 0x20), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1.8, 1.8), QPointF(7.2, 7.2));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace heronfarm
