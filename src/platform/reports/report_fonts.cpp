#include "platform/reports/report_fonts.h"

QFont ReportQFont(const ReportFontSpec& spec) {
    QFont font(spec.family);
    font.setPixelSize(qRound(spec.points * 20.0));
    font.setBold(spec.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
