#pragma once

// Printing to a PDF file through the preview's Print dialog, and reading the PDF back with
// poppler's pdftotext.

#include "platform/reports/print_dialogs.h"

#include <QList>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Answers the Print dialog by choosing a PDF file, or cancels it.
class PdfPrintDialogs : public PrintDialogService {
public:
    explicit PdfPrintDialogs(QString pdf)
        : mPdf(std::move(pdf)) {
        setPrintDialogService(this);
    }
    ~PdfPrintDialogs() override { setPrintDialogService(nullptr); }

    bool print(QPrinter& printer, int pages, QWidget*) override {
        ++prints;
        offeredPages = pages;
        if (cancel)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(mPdf);
        if (paper.isValid())
            printer.setPageSize(paper);
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        return true;
    }
    bool pageSetup(QPrinter& printer, QWidget*) override {
        ++pageSetups;
        lastPrinter = &printer;
        return true;
    }

    bool cancel = false;
    QPageSize paper;  // chosen in the dialog, when valid
    int fromPage = 0; // the page range chosen in the dialog, when above 0
    int toPage = 0;
    int prints = 0;
    int offeredPages = 0; // the pages the dialog was told the report has
    int pageSetups = 0;
    QPrinter* lastPrinter = nullptr;

private:
    QString mPdf;
};

// What pdftotext prints with these arguments; empty when it fails.
inline QString pdftotext(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// A word of a PDF page as pdftotext places it, in points from the page's top left corner.
struct PdfWord {
    int page;
    QRectF box;
    QString text;
};

inline QList<PdfWord> pdfWords(const QString& pdf) {
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    auto matches =
        token.globalMatch(pdftotext({QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        QString text = match.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words << PdfWord{page, QRectF(topLeft, bottomRight), text};
    }
    return words;
}

// The number of pages of a PDF; 0 when there is no such file.
inline int pdfPageCount(const QString& pdf) {
    return static_cast<int>(pdftotext({QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
                                .count(QStringLiteral("<page ")));
}

// The size of the first page of a PDF, in points.
inline QSizeF pdfPageSize(const QString& pdf) {
    static const QRegularExpression page(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    const QRegularExpressionMatch match =
        page.match(pdftotext({QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}
