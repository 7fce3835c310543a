/*
 * Reads the product's settings through one QSettings object created in the constructor: the 64-bit
 * registry view of the product key on Windows, an ini file elsewhere. Every lookup is forwarded to
 * that object, and the group listings enter the asked group and leave it again around a single
 * query.
 */
#include "KR_Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace
{
#ifdef Q_OS_WIN
const char* const var_RegistryKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane";
#endif
const char* const var_EnvironmentName = "KORVANE_REGISTRY";
const char* const var_IniName = "Korvane_Registry.ini";
} // namespace

QString KR_Registry::func_IniPath()
{
    // A non-empty KORVANE_REGISTRY takes precedence after trimming, and its backslashes become
    // forward slashes.
    const QString fromEnvironment = qEnvironmentVariable(var_EnvironmentName).trimmed();
    if (!fromEnvironment.isEmpty())
        return QDir::fromNativeSeparators(fromEnvironment);
    QString folder = QCoreApplication::applicationDirPath();
    // Falls back to the working folder when the program's folder comes back empty.
    if (folder.isEmpty())
        folder = QDir::currentPath();
    return folder + QLatin1Char('/') + QLatin1String(var_IniName);
}

KR_Registry::KR_Registry()
{
#ifdef Q_OS_WIN
    var_Settings = std::make_unique<QSettings>(QString::fromLatin1(var_RegistryKey), QSettings::Registry64Format);
#else
    var_Settings = std::make_unique<QSettings>(func_IniPath(), QSettings::IniFormat);
#endif
}

KR_Registry::~KR_Registry() = default;

QVariant KR_Registry::func_Value(const QString& pKey, const QVariant& pDefault) const
{
    return var_Settings->value(pKey, pDefault);
}

QString KR_Registry::func_Text(const QString& pKey) const
{
    // Registry values are plain strings; an ini value with commas reads as a list.
    const QVariant value = var_Settings->value(pKey);
    // An ini value such as a,b reads as a two-item list and comes back as "a,b", joined again with
    // bare commas.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).trimmed();
    return value.toString().trimmed();
}

bool KR_Registry::func_Contains(const QString& pKey) const
{
    return var_Settings->contains(pKey);
}

QStringList KR_Registry::func_ChildGroups(const QString& pGroup) const
{
    // The group is left again before returning, so later lookups on the same settings object are
    // not made relative to it.
    if (!pGroup.isEmpty())
        var_Settings->beginGroup(pGroup);
    QStringList groups = var_Settings->childGroups();
    if (!pGroup.isEmpty())
        var_Settings->endGroup();
    return groups;
}

QStringList KR_Registry::func_ChildKeys(const QString& pGroup) const
{
    if (!pGroup.isEmpty())
        var_Settings->beginGroup(pGroup);
    QStringList keys = var_Settings->childKeys();
    if (!pGroup.isEmpty())
        var_Settings->endGroup();
    return keys;
}

QString KR_Registry::func_Location() const
{
#ifdef Q_OS_WIN
    return QString::fromLatin1(var_RegistryKey);
#else
    return var_Settings->fileName();
#endif
}
