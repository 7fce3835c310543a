#ifndef KR_SQLSETTINGSMAP_H
#define KR_SQLSETTINGSMAP_H

#include "KR_Library_global.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QVariant>

// The database-held settings of the program and its modules. A module that
// loads writes its keys while the workers of the modules loaded before it
// read theirs from their own threads: every access holds the lock, and a
// read hands out a copy of the value.
class KR_LIBRARY_EXPORT KR_SqlSettingsMap
{
public:
    KR_SqlSettingsMap() = default;
    KR_SqlSettingsMap(const KR_SqlSettingsMap&) = delete;
    KR_SqlSettingsMap& operator=(const KR_SqlSettingsMap&) = delete;

    QVariant value(const QString& pKey, const QVariant& pDefault = QVariant()) const;
    bool contains(const QString& pKey) const;
    bool isEmpty() const;
    void insert(const QString& pKey, const QVariant& pValue);
    // Several keys at once, so that a reader sees all of them or none.
    void insert(const QMap<QString, QVariant>& pValues);
    int remove(const QString& pKey);
    void clear();

private:
    mutable QMutex var_Mutex;
    QMap<QString, QVariant> var_Values;
};

#endif // KR_SQLSETTINGSMAP_H
