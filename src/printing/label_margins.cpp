/*
 * Works out where the first label sits on a sheet, in twips, from a zero-based row and column the
 * user types, using one linear formula per label kind. It also turns the typed text into a 16-bit
 * whole number. cmdPrint_Click passes each box's text through LabelPositionValue and hands the
 * result to the margin functions. Failures come out as RuntimeError 13 for text that is not a
 * number and 6 for overflow.
 */
#include "printing/label_margins.h"

#include "platform/app/runtime_error.h"
#include "printing/print_kinds.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kTwipsPerInch = 1440.0;
// A quarter inch, 0.25 × 1440 = 360 twips, returned for every kind that is not a label kind.
constexpr double kReportMargin = 0.25 * kTwipsPerInch;

constexpr int kTypeMismatch = 13;
constexpr int kOverflow = 6;

// Rounds half to even and keeps the result within 16 bits.
qint16 toInt16(double value) {
    // Under the default rounding mode, nearbyint turns 2.5 into 2 and 3.5 into 4. The range check
    // rejects anything past 32767 twips, about 22.7 inches, and also rejects infinities and NaN.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max())
        throw RuntimeError(kOverflow, QStringLiteral("Overflow"));
    return static_cast<qint16>(rounded);
}

} // namespace

double LabelTopMargin(int kind, qint16 row) {
    // Label pitch plus the gap between labels, times the row, plus the sheet's top edge.
    switch (kind) {
    case kDocumentLabels:
        return ((1.0 + 0.0) * row + 0.5) * kTwipsPerInch;
    case kFileFolderLabels:
        // Row 2 gives (0.67 × 2 + 0.71) × 1440 = 2952 twips. Top margins are returned unrounded
        // and are never range-checked.
        return ((0.5 + 0.17) * row + 0.71) * kTwipsPerInch;
    case kHangingFolderLabels:
        return ((0.5 + 0.0) * row + 1.25) * kTwipsPerInch;
    case kFileCabinetLabels:
        return ((2.0 + 0.0) * row + 0.5) * kTwipsPerInch;
    default:
        return kReportMargin;
    }
}

qint16 LabelLeftMargin(int kind, qint16 column) {
    switch (kind) {
    case kDocumentLabels:
        // Column 1 gives 2.94 × 1440 = 4233.6, which rounds to 4234. Column 9 gives 35913.6, which
        // is past 16 bits and raises overflow.
        return toInt16(((2.63 + 0.12) * column + 0.19) * kTwipsPerInch);
    case kFileFolderLabels:
        // Here the column times 4 is rounded before the edge is added, so column 1 gives (0.75 +
        // 4) × 1440 = 6840.
        return toInt16((0.75 + toInt16(4.0 * column)) * kTwipsPerInch);
    case kHangingFolderLabels:
        return toInt16(((3.5 + 0.0) * column + 0.75) * kTwipsPerInch);
    case kFileCabinetLabels:
        return toInt16(((3.5 + 0.0) * column + 0.75) * kTwipsPerInch);
    default:
        return toInt16(kReportMargin);
    }
}

qint16 LabelPositionValue(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw RuntimeError(kTypeMismatch, QStringLiteral("Type mismatch"));
    return toInt16(value);
}
