#pragma once

#include <QRectF>
#include <QStringList>

// The labels of the sheets a user buys, in inches (US Letter): how many across and down, the
// first label's left and top, its size, and the pitches across and down.
struct RealSheet {
    int columns;
    int rows;
    double left;
    double top;
    double width;
    double height;
    double pitchX;
    double pitchY;

    // The label of a cell counted in reading order from the top left, in twips.
    QRectF cell(int i) const {
        return QRectF((left + (i % columns) * pitchX) * 1440, (top + (i / columns) * pitchY) * 1440,
                      width * 1440, height * 1440);
    }
};

inline constexpr RealSheet kAvery5160{3, 10, 0.15625, 0.5, 2.625, 1, 2.78125, 1};
inline constexpr RealSheet kAvery5266{2, 15, 0.53125, 0.5, 3.4375, 2.0 / 3, 4, 2.0 / 3};
// The hanging folder labels lie where the program places them.
inline constexpr RealSheet kAvery11137{2, 10, 0.75, 1.25, 3.5, 0.5, 3.5, 0.5};
inline constexpr RealSheet kAvery5371{2, 5, 0.75, 0.5, 3.5, 2, 3.5, 2};

// How far every printed text stays inside the edges of its real label: 1/32 inch, in twips.
inline constexpr double kLabelMargin = 45;
// The smallest letters a label line is set in, in points.
inline constexpr double kSmallestPoints = 6;

// Names as hard to print as names come: as long as a name can be, without blanks, accented,
// of wide letters, with blanks, and one letter.
inline const QStringList kHardNames{QStringLiteral("Steuererklaerung_Einkommensteuer_2006"),
                                    QStringLiteral("Überweisungsbestätigungen_Großhändler_ÄÖ"),
                                    QString(40, QLatin1Char('W')),
                                    QStringLiteral("Taxes & Finances — Household Papers 1999"),
                                    QStringLiteral("Élodie Müller-Lüdenscheidt Çağrı Øresund"),
                                    QStringLiteral("Ö")};

inline QString withoutBlanks(QString text) {
    return text.remove(QLatin1Char(' '));
}
