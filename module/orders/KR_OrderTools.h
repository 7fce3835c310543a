#ifndef KR_ORDERTOOLS_H
#define KR_ORDERTOOLS_H

#include "TovikQuenlow_global.h"

#include <QDate>
#include <QString>

class KR_Csv;
class QProcess;
class QTableView;
class QWidget;

// The order screen's tools that start programs or show windows: the drawings
// PDF in the viewer, the project file in its templating application, the
// order's original CSV data.
// Programs start from argument lists, never through a shell.
class TQUENLOW_EXPORT KR_OrderTools
{
public:
    // Opens the drawings PDF with the screen's viewer process.
    static void func_OpenDrawingsPdf(QWidget* pParent, QProcess* pViewer, const QString& pPdfFile);
    // Opens the project file with the application of "APPLICATIONS/<extension>".
    static void func_OpenTemplator(QWidget* pParent, QProcess* pTemplator, const QString& pProjectFile);
    // The ini key of the application for a project file.
    static QString func_TemplatorKey(const QString& pProjectFile);
    // A window of the imported CSV rows (null when nothing was imported); it
    // closes when the CSV reader goes and deletes itself when closed.
    static QTableView* func_ShowOriginalCsv(QWidget* pScreen, KR_Csv* pCsv, const QDate& pManifestDate,
                                            const QString& pOrder);
};

#endif // KR_ORDERTOOLS_H
