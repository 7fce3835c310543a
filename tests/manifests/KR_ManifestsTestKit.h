#ifndef KR_MANIFESTSTESTKIT_H
#define KR_MANIFESTSTESTKIT_H

// Small helpers of the manifest report tests: statements on a scratch
// schema, the boxes a dialog shows and the text of printed PDF files.

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace KR_ManifestsTestKit
{
// Runs one statement, "%1" replaced by the schema; false (with a warning) on failure.
inline bool exec(const QSqlDatabase& pDb, const QString& pSchema, const QString& pSql)
{
    QSqlQuery query(pDb);
    if (!query.exec(pSql.contains(QLatin1String("%1")) ? pSql.arg(pSchema) : pSql)) {
        qWarning() << query.lastError().text() << pSql.left(200);
        return false;
    }
    return true;
}

// The message boxes shown while it lives, as the user meets them: each one's
// parent (and whether it was on screen then), title and text, each answered
// with its OK button.
class BoxWatch
{
public:
    struct Shown
    {
        QPointer<QWidget> parent;
        QString parentClass;
        bool parentVisible = false;
        QString title;
        QString text;
    };
    QList<Shown> shown;

    BoxWatch()
    {
        QObject::connect(&var_Timer, &QTimer::timeout, [this]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            QWidget* parent = box->parentWidget();
            shown.append({parent, parent ? QString::fromLatin1(parent->metaObject()->className()) : QString(),
                          parent && parent->isVisible(), box->windowTitle(), box->text()});
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        var_Timer.start(5);
    }

private:
    QTimer var_Timer;
};

// Runs pOpen, which runs a dialog of class T modally as its callers do, and
// once that dialog is on screen and a box has been shown above it (or after
// half a minute without one) calls pSeen with it and closes it.
template <class T, class Open, class Seen>
void runDialog(const BoxWatch& pBoxes, Open pOpen, Seen pSeen)
{
    QTimer closer;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&closer, &QTimer::timeout, [&]() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || (pBoxes.shown.isEmpty() && waited.elapsed() < 30000))
            return;
        closer.stop();
        pSeen(dialog);
        dialog->reject();
    });
    closer.start(5);
    pOpen();
}

// A program's standard output, or "<program failed>".
inline QString run(const QString& pProgram, const QStringList& pArguments)
{
    QProcess process;
    process.start(pProgram, pArguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("<%1 failed>").arg(pProgram);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The pages of a PDF file as text (pdftotext separates pages by form feeds).
inline QStringList pdfPages(const QString& pPdf)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pPdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// "Pages:" of pdfinfo; -1 when it cannot be read.
inline int pdfPageCount(const QString& pPdf)
{
    for (const QString& line : run(QStringLiteral("pdfinfo"), {pPdf}).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}
} // namespace KR_ManifestsTestKit

#endif // KR_MANIFESTSTESTKIT_H
