/*
 * Draws the program's artwork with QPainter instead of loading image files: one routine paints a
 * cabinet-and-leaf emblem on a 64-unit grid, and the icon, splash and exit pictures each size and
 * place that emblem over their own background.
 */
#include "shell/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kLeaf(0x2E, 0x7D, 0x4F);
const QColor kPaper(0xF7, 0xF3, 0xE8);
const QColor kSteel(0x5B, 0x6B, 0x7A);

// A three-drawer cabinet with a leaf on top, in a square of side `size` at (x, y).
void drawCabinet(QPainter& painter, qreal x, qreal y, qreal size) {
    // The painter's state is saved here and restored at the end, so the translation, scale,
    // antialiasing, pens and brushes set below never carry into the caller's later drawing.
    painter.save();
    painter.translate(x, y);
    // Every coordinate below is on a 64 by 64 grid; a size of 32 halves each one, so the drawer
    // top at y 17 lands at 8.5.
    painter.scale(size / 64.0, size / 64.0);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 64, 0);
    body.setColorAt(0, kSteel.lighter(130));
    body.setColorAt(1, kSteel);
    painter.setPen(QPen(kSteel.darker(160), 1.5));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(12, 14, 40, 48), 3, 3);
    for (int drawer = 0; drawer < 3; ++drawer) {
        // Drawers start 15 units apart and are 12 tall: tops at 17, 32 and 47, the last ending at
        // 59, inside the body's bottom at 62.
        const qreal top = 17 + drawer * 15;
        painter.setBrush(kSteel.lighter(150));
        painter.drawRoundedRect(QRectF(15, top, 34, 12), 2, 2);
        painter.setBrush(kPaper);
        painter.drawRect(QRectF(26, top + 3, 12, 3));
        painter.drawRect(QRectF(29, top + 7.5, 6, 2));
    }
    QPainterPath leaf;
    leaf.moveTo(20, 14);
    leaf.cubicTo(18, 2, 38, -1, 48, 4);
    leaf.cubicTo(44, 14, 30, 18, 20, 14);
    painter.setPen(QPen(kLeaf.darker(140), 1.2));
    painter.setBrush(kLeaf);
    painter.drawPath(leaf);
    painter.setPen(QPen(kLeaf.lighter(160), 1.0));
    painter.drawLine(QPointF(22, 13), QPointF(44, 5));
    painter.restore();
}

} // namespace

QPixmap ProgramIconPixmap(int size) {
    QPixmap pixmap(size, size);
    // Filled transparent because a new pixmap's contents are undefined and the emblem does not
    // cover the whole square.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawCabinet(painter, 0, 0, size);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(ProgramIconPixmap(size));
    return icon;
}

QPixmap SplashPicture(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter painter(&pixmap);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, kPaper);
    sky.setColorAt(1, kLeaf.lighter(170));
    painter.fillRect(pixmap.rect(), sky);
    // The emblem takes 80% of the shorter side and is centred: for 400 by 300 the side is 240,
    // placed at (80, 30).
    const qreal side = std::min(width, height) * 0.8;
    drawCabinet(painter, (width - side) / 2, (height - side) / 2, side);
    return pixmap;
}

QPixmap ExitPicture(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter painter(&pixmap);
    QLinearGradient dusk(0, 0, 0, height);
    dusk.setColorAt(0, kLeaf.darker(150));
    dusk.setColorAt(1, kSteel.darker(150));
    painter.fillRect(pixmap.rect(), dusk);
    const qreal side = height * 0.55;
    drawCabinet(painter, (width - side) / 2, height * 0.1, side);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(kPaper);
    QFont font = painter.font();
    font.setPointSizeF(14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, height * 0.7, width, height * 0.25), Qt::AlignCenter,
                     QStringLiteral("Thank you for using Tessaleaf"));
    return pixmap;
}
