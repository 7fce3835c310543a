/*
 * Makes a PDF print land in a "<target>.part" draft and moves it onto the target only after its
 * tail holds the end mark. The constructor redirects the printer. func_Finish restores the name
 * and either replaces the target or removes the draft. The destructor does the same restore and
 * removal when func_Finish was never reached.
 */
#include "KR_PdfDraft.h"

#include "KR_FileBase.h"

#include <QFile>
#include <QPrinter>

KR_PdfDraft::KR_PdfDraft(QPrinter* pPrinter)
{
    // Any other printer leaves var_Printer null, which turns the destructor and func_Finish into
    // no-ops.
    if (!pPrinter || pPrinter->outputFormat() != QPrinter::PdfFormat || pPrinter->outputFileName().isEmpty())
        return;
    var_Printer = pPrinter;
    var_Target = pPrinter->outputFileName();
    var_Draft = var_Target + QStringLiteral(".part");
    var_Printer->setOutputFileName(var_Draft);
}

// Runs only when func_Finish was skipped, because func_Finish clears var_Printer.
KR_PdfDraft::~KR_PdfDraft()
{
    if (!var_Printer)
        return;
    var_Printer->setOutputFileName(var_Target);
    QFile::remove(var_Draft);
}

bool KR_PdfDraft::func_Finish(QString& pError)
{
    if (!var_Printer)
        return true;
    var_Printer->setOutputFileName(var_Target);
    // Cleared before any check, so a failed finish does not also run the destructor's cleanup.
    var_Printer = nullptr;
    QFile draft(var_Draft);
    // No draft means nothing was printed, as with a preview, so the target is left untouched and
    // this counts as success.
    if (!draft.exists())
        return true;
    // The PDF writer ends a document with its "%%EOF" mark.
    bool whole = draft.open(QIODevice::ReadOnly) && draft.size() > 0;
    if (whole) {
        // Only the last 32 bytes, or the whole file when it is shorter, are searched for the end
        // mark.
        draft.seek(qMax<qint64>(0, draft.size() - 32));
        whole = draft.readAll().contains("%%EOF");
    }
    draft.close();
    if (!whole) {
        pError = QStringLiteral("The PDF file %1 could not be written whole.").arg(var_Target);
        QFile::remove(var_Draft);
        return false;
    }
    return KR_FileBase::func_ReplaceWith(pError, var_Draft, var_Target);
}
