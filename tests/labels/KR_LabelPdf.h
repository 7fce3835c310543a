#ifndef KR_LABELPDF_H
#define KR_LABELPDF_H

// Reading printed labels back from a PDF file with poppler-utils and zbarimg.

#include <QLatin1Char>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace KR_LabelPdf
{
// A program's standard output, or "<program failed>".
inline QString run(const QString& pProgram, const QStringList& pArguments)
{
    QProcess process;
    process.start(pProgram, pArguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("<%1 failed>").arg(pProgram);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the file, pages apart by form feeds.
inline QString text(const QString& pPdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pPdf, QStringLiteral("-")});
}

// The symbols zbarimg finds on a page rasterised at 203 dpi, as "TYPE:data";
// the page image is pPrefix.png.
inline QStringList symbols(const QString& pPdf, int pPage, const QString& pPrefix)
{
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("203"), QStringLiteral("-gray"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(pPage),
                                     QStringLiteral("-l"), QString::number(pPage), QStringLiteral("-png"), pPdf, pPrefix});
    return run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), pPrefix + QStringLiteral(".png")})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace KR_LabelPdf

#endif // KR_LABELPDF_H
