/*
 * Replaces TQuenlow_NS::var_NestingPaths with nine fixed routes keyed 0 to 8. Each route is a row
 * of four strings: a label, the comma-separated folder list, an empty third field and a short form
 * in which "(4 axes)" becomes "(4)".
 */
#ifndef KR_NESTINGROUTES_H
#define KR_NESTINGROUTES_H

// The office client's nesting route table, as the module fills it when it loads.

#include "TQuenlow_NS.h"

inline void func_FillNestingRoutes()
{
    const QString e;
    const QList<QStringList> rows{{e, e, e, e},
                                  {"JET", "JET", e, "JET"},
                                  {"CNC", "CNC", e, "CNC"},
                                  {"CNC (4 axes)", "CNC", e, "CNC(4)"},
                                  {"JET - CNC", "JET,CNC", e, "JET,CNC"},
                                  {"JET - CNC (4 axes)", "JET,CNC", e, "JET,CNC(4)"},
                                  {"CNC - JET", "CNC,JET", e, "CNC,JET"},
                                  {"CNC (4 axes) - JET", "CNC,JET", e, "CNC(4),JET"},
                                  {"BACKUP", "BACKUP", e, "BACKUP"}};
    // Cleared first so that no keys from an earlier fill survive.
    TQuenlow_NS::var_NestingPaths.clear();
    // The key is the list position: 0 is the all-empty route and 8 is BACKUP.
    for (int key = 0; key < rows.size(); ++key)
        TQuenlow_NS::var_NestingPaths.insert(key, rows.at(key));
}

#endif // KR_NESTINGROUTES_H
