#ifndef KR_FEEDERCHANGES_H
#define KR_FEEDERCHANGES_H

#include "TovikQuenlow_global.h"

#include <QString>
#include <QStringList>

// The feeder's status, location and line changes: one bound procedure call
// per program on a connection that is opened for the series and closed after
// it. A failed call stops the series; the programs before it stay changed.
class TQUENLOW_EXPORT KR_FeederChanges
{
public:
    struct Result
    {
        bool var_Opened = false; // the connection opened
        bool var_Ok = false;     // every call succeeded
        int var_Done = 0;        // calls that succeeded
        QString var_Error;       // the connection's or the failed call's text
    };

    static Result func_ChangeLocation(const QString& pConnection, const QStringList& pList, int pNewLocation,
                                      int pOldLocation);
    static Result func_ChangeStatus(const QString& pConnection, const QStringList& pList, const QString& pNewStatus);
    static Result func_ChangeLine(const QString& pConnection, const QStringList& pList, const QString& pNewLine);
    // A line id as bound: a decimal unsigned 32-bit number, 0 when it is not one.
    static uint func_LineNumber(const QString& pLine);
};

#endif // KR_FEEDERCHANGES_H
