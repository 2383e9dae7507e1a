#include "platform/reports/report_fonts.h"

QFont ReportQFont(const ReportFontSpec& face) {
    QFont font(face.family);
    font.setPixelSize(qRound(face.points * 20.0));
    font.setBold(face.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // A ligature reaches a PDF's text as a character of its own ("O", "ﬃ", "ce"), so a search
    // for the word finds nothing. Qt sets every letter on its own glyph, kerning kept, once a
    // font has any letter spacing; a 64th of a twip moves nothing on the paper.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
    return font;
}
