/*
 * Builds the nesting folder settings for the tests as a key-to-value map. The local subfolders are
 * given as short relative names under the NestingData root pRoot. The network targets are full
 * paths under pNetwork. Nested_Parts (NP) and StandingPrograms (SP) have no network key; the
 * dialog test expects those two folders purged and the others moved.
 */
#ifndef KR_NESTINGFOLDERSETTINGS_H
#define KR_NESTINGFOLDERSETTINGS_H

#include <QMap>
#include <QString>

// The local nesting folders' settings with every folder under pRoot, and the
// network targets of the ones that are moved under pNetwork.
inline QMap<QString, QString> func_NestingFolderSettings(const QString& pRoot, const QString& pNetwork)
{
    // The tests create files at pRoot + "/NP" and so on, so the relative names are read under
    // pRoot. The CNC files' network key is "NETWORK/Folder/Nested_Parts". QMap iterates in key
    // order, not in the order written here.
    return QMap<QString, QString>{{"MODE_NESTING/Folder/Local/NestingData", pRoot},
                                  {"MODE_NESTING/Folder/Local/Nested_Parts", "NP"},
                                  {"MODE_NESTING/Folder/Local/Nested_Parts_CNC", "CNC"},
                                  {"MODE_NESTING/Folder/Local/Nested_Parts_WaterJet", "JET"},
                                  {"MODE_NESTING/Folder/Local/Nested_Parts_Backup", "BKP"},
                                  {"MODE_NESTING/Folder/Local/Layouts", "LAY"},
                                  {"MODE_NESTING/Folder/Local/Nesting_Projects", "PRJ"},
                                  {"MODE_NESTING/Folder/Local/StandingPrograms", "SP"},
                                  {"NETWORK/Folder/Nested_Parts", pNetwork + "/CNC"},
                                  {"NETWORK/Folder/Nested_Parts_WaterJet", pNetwork + "/JET"},
                                  {"NETWORK/Folder/Nested_Parts_Backup", pNetwork + "/BKP"},
                                  {"NETWORK/Folder/Layouts", pNetwork + "/LAY"},
                                  {"NETWORK/Folder/Nesting_Projects", pNetwork + "/PRJ"}};
}

#endif // KR_NESTINGFOLDERSETTINGS_H
