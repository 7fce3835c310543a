#ifndef KR_MODEL_FEEDER_H
#define KR_MODEL_FEEDER_H

#include "TovikQuenlow_global.h"

#include <QDate>
#include <QList>
#include <QStandardItemModel>

// The feeder's programs, one row each: PROGRAM, STATUS, MANIFESTS, LINE ID.
class TQUENLOW_EXPORT KR_Model_Feeder : public QStandardItemModel
{
    Q_OBJECT

public:
    // As stored and read: 0 released, 1 blocked.
    enum Feeder_Status
    {
        RELEASED = 0,
        BLOCKED = 1
    };
    Q_ENUM(Feeder_Status)

    enum Columns
    {
        COLUMN_PROGRAM = 0,
        COLUMN_STATUS = 1,
        COLUMN_MANIFESTS = 2,
        COLUMN_LINEID = 3
    };

    explicit KR_Model_Feeder(QObject* parent = nullptr);
    ~KR_Model_Feeder() override;

    // Appends one program's row.
    void func_AppendProgram(const QString& pReference, const QString& pLineId, const QString& pStatus,
                            int pPriority, bool pReworks, const QString& pManifests);
    // The stored dates of a manifests text "yyyy-MM-dd,..." (a piece that does
    // not read gives an invalid date; empty pieces are kept).
    static QList<QDate> func_ParseManifests(const QString& pManifests);
};

#endif // KR_MODEL_FEEDER_H
