#ifndef KR_PROMETECCSV_H
#define KR_PROMETECCSV_H

#include "TovikQuenlow_global.h"

#include <QString>

class KR_Csv;

// The cutting machine's CSV beside each nested slab's saw program: one row per
// part with its label position and angle and the slab's size. The nesting
// screen calls the reader with its separator setting ("PROMETEC_CSV/Separator").
class TQUENLOW_EXPORT KR_PrometecCsv
{
public:
    // Field positions of a row, also the ids of the model's columns.
    enum Column : int
    {
        COL_PART_NAME = 0,
        COL_LABEL_X = 1,
        COL_LABEL_Y = 2,
        COL_LABEL_ANGLE = 3,
        COL_SLAB_WIDTH = 4,
        COL_SLAB_LENGTH = 5
    };

    // Configures pCsv (made in import mode, owned by the caller) for the file
    // pPath and runs it; the rows stay in its import model. On false pError
    // (when given) receives "PROMETEC CSV: " and the reason. An empty
    // separator fails without reading: it would split a line at every character.
    static bool func_ReadPrometecCsv(const QString& pPath, KR_Csv* pCsv, QString* pError, const QString& pSeparator);
};

#endif // KR_PROMETECCSV_H
