#include "platform/reports/report_fonts.h"

QFont ReportQFont(const ReportFontSpec& face) {
    QFont font(face.family);
    font.setPixelSize(qRound(face.points * 20.0));
    font.setBold(face.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
