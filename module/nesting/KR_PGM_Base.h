#ifndef KR_PGM_BASE_H
#define KR_PGM_BASE_H

#include "PGM_Analyzer.h"
#include "TovikQuenlow_global.h"

#include <QObject>
#include <QSizeF>

namespace PGM_Analyzer
{
// A parsed saw program: the cutting moves inside its "$ START ,Lama" ...
// "$ END ,Lama" blocks as straight segments.
class TQUENLOW_EXPORT KR_PGM_Base : public QObject
{
    Q_OBJECT

public:
    explicit KR_PGM_Base(QObject* parent);
    ~KR_PGM_Base() override;

    // Replaces the segments with those of pData; the slab size stays.
    void func_ParsePgm(const QByteArray& pData);
    // Sets the slab size, parses the file and draws it; false (nothing
    // changed) when the file does not open.
    bool func_LoadPgmFile(const QSizeF& pSlabSize, const QString& pPath);

    virtual void func_DrawPgm();

    QSizeF var_SlabSize = QSizeF(-1.0, -1.0);
    QList<PgmSegment> var_Segments;
};
} // namespace PGM_Analyzer

#endif // KR_PGM_BASE_H
