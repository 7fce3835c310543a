#ifndef MODULERECORD_H
#define MODULERECORD_H

#include <QSharedPointer>
#include <QString>

// A module named in the database, with the object once it is created.
template <class T>
struct ModuleRecordOf
{
    QString var_Name;
    QString var_Database;
    QSharedPointer<T> var_Module; // released with deleteLater
};

class KR_ServerModuleBase;
class KR_SocketModuleBase;
using ModuleRecord = ModuleRecordOf<KR_ServerModuleBase>;
using SocketModuleRecord = ModuleRecordOf<KR_SocketModuleBase>;

#endif // MODULERECORD_H
