/*
 * Wraps a QString-to-QVariant map so that each read and write takes the same mutex, letting
 * several threads share the settings.
 */
#include "KR_SqlSettingsMap.h"

#include <QMutexLocker>

QVariant KR_SqlSettingsMap::value(const QString& pKey, const QVariant& pDefault) const
{
    QMutexLocker locker(&var_Mutex);
    return var_Values.value(pKey, pDefault);
}

bool KR_SqlSettingsMap::contains(const QString& pKey) const
{
    QMutexLocker locker(&var_Mutex);
    return var_Values.contains(pKey);
}

bool KR_SqlSettingsMap::isEmpty() const
{
    QMutexLocker locker(&var_Mutex);
    return var_Values.isEmpty();
}

void KR_SqlSettingsMap::insert(const QString& pKey, const QVariant& pValue)
{
    QMutexLocker locker(&var_Mutex);
    var_Values.insert(pKey, pValue);
}

void KR_SqlSettingsMap::insert(const QMap<QString, QVariant>& pValues)
{
    // One lock covers the whole loop, so no reader sees only part of pValues inserted.
    QMutexLocker locker(&var_Mutex);
    for (auto it = pValues.cbegin(); it != pValues.cend(); ++it)
        var_Values.insert(it.key(), it.value());
}

int KR_SqlSettingsMap::remove(const QString& pKey)
{
    QMutexLocker locker(&var_Mutex);
    // The number of entries removed: 0 or 1, since keys are unique.
    return int(var_Values.remove(pKey));
}

void KR_SqlSettingsMap::clear()
{
    QMutexLocker locker(&var_Mutex);
    var_Values.clear();
}
