#ifndef KR_REGISTRY_H
#define KR_REGISTRY_H

#include "KR_Library_global.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

// Read-only access to the product key "HKEY_LOCAL_MACHINE\SOFTWARE\Korvane".
// On Windows it is the registry (64-bit view); elsewhere an ini file with the
// same groups and keys, named by the environment variable KORVANE_REGISTRY,
// else "Korvane_Registry.ini" beside the program. Keys are "Value" or
// "Subkey/Value", as Qt settings name them.
class KR_LIBRARY_EXPORT KR_Registry
{
public:
    KR_Registry();
    ~KR_Registry();
    KR_Registry(const KR_Registry&) = delete;
    KR_Registry& operator=(const KR_Registry&) = delete;

    // The value of a key, or pDefault when the key is missing.
    QVariant func_Value(const QString& pKey, const QVariant& pDefault = QVariant()) const;
    // The value as trimmed text; empty when missing.
    QString func_Text(const QString& pKey) const;
    bool func_Contains(const QString& pKey) const;
    // Subkeys and values directly under the key (or under pGroup), in the
    // order the store lists them.
    QStringList func_ChildGroups(const QString& pGroup = QString()) const;
    QStringList func_ChildKeys(const QString& pGroup = QString()) const;

    // Where the values come from: the registry key or the ini file's path.
    QString func_Location() const;

    // The ini file used where there is no registry (not used on Windows).
    static QString func_IniPath();

private:
    std::unique_ptr<QSettings> var_Settings;
};

#endif // KR_REGISTRY_H
