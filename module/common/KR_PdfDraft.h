#ifndef KR_PDFDRAFT_H
#define KR_PDFDRAFT_H

#include "TovikQuenlow_global.h"

#include <QString>

class QPrinter;

// While this lives, a printer that prints to a PDF file prints to a sibling
// draft ("<file>.part") instead; the draft takes the file's name only when
// func_Finish finds the document whole. The PDF writer reports no write
// error itself: a disk that fills up cuts the document short silently.
// Other printers are left alone.
class TQUENLOW_EXPORT KR_PdfDraft
{
public:
    explicit KR_PdfDraft(QPrinter* pPrinter);
    // Gives the printer its file name back; a draft not finished is removed.
    ~KR_PdfDraft();
    KR_PdfDraft(const KR_PdfDraft&) = delete;
    KR_PdfDraft& operator=(const KR_PdfDraft&) = delete;

    // Ends the print: a whole document (its end-of-file mark written, synced)
    // replaces the file; nothing written (a preview) is no failure. Otherwise
    // the draft is removed, a file there before is kept and pError says why.
    bool func_Finish(QString& pError);

private:
    QPrinter* var_Printer = nullptr;
    QString var_Target;
    QString var_Draft;
};

#endif // KR_PDFDRAFT_H
