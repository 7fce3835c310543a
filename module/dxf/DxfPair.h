#ifndef DXFPAIR_H
#define DXFPAIR_H

#include <QByteArray>
#include <QList>

// One group code and its value as read from a drawing.
struct DxfPair
{
    int var_Code = 0;
    QByteArray var_Value;
};

using DxfPairs = QList<DxfPair>;

#endif // DXFPAIR_H
