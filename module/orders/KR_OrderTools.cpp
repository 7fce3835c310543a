/*
 * Starts external programs and opens windows for the order screen. Opening the PDF first checks
 * that the file exists, then hands it to the shared viewer starter. The templating application is
 * chosen from the module ini by the project file's extension and started with the file as its only
 * argument. The original CSV is copied from the import CSV model into a standard model, shown in a
 * centred table window that deletes itself when closed.
 */
#include "KR_OrderTools.h"

#include "KR_Csv.h"
#include "KR_CsvModel.h"
#include "KR_MessageBox.h"
#include "KR_ModuleSettings.h"
#include "TQuenlow_Registry.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProcess>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>

void KR_OrderTools::func_OpenDrawingsPdf(QWidget* pParent, QProcess* pViewer, const QString& pPdfFile)
{
    const QString title = QStringLiteral("Opening Drawings File");
    const QFileInfo file(pPdfFile);
    // An empty path also gets the warning, with an empty file name in it. With no viewer process,
    // nothing happens after the check.
    if (pPdfFile.isEmpty() || !file.exists()) {
        KR_MessageBox::func_Warning(pParent, title, QStringLiteral("File %1 does not exist.").arg(file.fileName()));
        return;
    }
    if (!pViewer)
        return;
    TQuenlow_NS::func_StartViewer(pParent, pViewer, file.filePath(), title);
}

QString KR_OrderTools::func_TemplatorKey(const QString& pProjectFile)
{
    // The extension of the file's own name, so that points in folder names do not count.
    const QString name = QFileInfo(pProjectFile).fileName();
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    // Example: C:/jobs/v1.2/part.tmpl gives APPLICATIONS/tmpl, because the point in the folder
    // name is ignored. A name without a point gives APPLICATIONS/ with an empty extension.
    return QStringLiteral("APPLICATIONS/%1").arg(point < 0 ? QString() : name.mid(point + 1));
}

void KR_OrderTools::func_OpenTemplator(QWidget* pParent, QProcess* pTemplator, const QString& pProjectFile)
{
    // The process object is reused, so it is only started when it is not starting or running.
    if (pTemplator && pTemplator->state() != QProcess::NotRunning) {
        KR_MessageBox::func_Information(pParent, QStringLiteral("Templator"),
                                        QStringLiteral("The Project alredy has been opened"));
        return;
    }
    const QString program = KR_ModuleSettings::func_IniValue(func_TemplatorKey(pProjectFile)).toString().trimmed();
    // The ini value must name an existing file, not a folder. It is trimmed first so stray spaces
    // do not fail the check.
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        KR_MessageBox::func_Information(pParent, QStringLiteral("Templator application"),
                                        QStringLiteral("Templator app isn't setup."));
        return;
    }
    // No order open: no process to start.
    if (!pTemplator)
        return;
    pTemplator->setProgram(program);
    pTemplator->setArguments({pProjectFile});
    // waitForStarted blocks for up to its default 30 seconds and reports failures such as a
    // missing or non-executable program.
    pTemplator->start(QIODevice::ReadWrite);
    if (!pTemplator->waitForStarted())
        KR_MessageBox::func_Warning(pParent, QStringLiteral("Opening Project"), pTemplator->errorString());
}

QTableView* KR_OrderTools::func_ShowOriginalCsv(QWidget* pScreen, KR_Csv* pCsv, const QDate& pManifestDate,
                                                const QString& pOrder)
{
    if (!pCsv)
        return nullptr;
    const KR_CsvModel* csv = pCsv->func_GetCsvModel(KR_Csv::CSV_IMPORT);
    auto* model = new QStandardItemModel(pScreen);
    // With no import model the window still opens, empty and without columns.
    if (csv) {
        const QList<QString> titles = csv->func_GetColumnList(QString());
        model->setColumnCount(int(titles.size()));
        model->setHorizontalHeaderLabels(titles);
        for (const QList<QVariant>& values : csv->var_Rows) {
            QList<QStandardItem*> row;
            for (const QVariant& value : values) {
                auto* item = new QStandardItem();
                item->setData(value, Qt::DisplayRole);
                row.append(item);
            }
            model->appendRow(row);
        }
    }

    auto* view = new QTableView(pScreen);
    // The Dialog flag makes this child of the screen a window of its own. It is still deleted with
    // the screen, and it also deletes itself when closed.
    view->setWindowFlag(Qt::Dialog, true);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setAttribute(Qt::WA_AlwaysStackOnTop);
    view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    view->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    view->setAlternatingRowColors(true);
    view->setWindowTitle(QStringLiteral("%1 %2 Original CSV File")
                             .arg(pManifestDate.toString(QStringLiteral("dd-MM-yyyy")), pOrder));
    view->setModel(model);
    view->resizeColumnsToContents();
    view->resizeRowsToContents();
    // These connections tie the lifetimes together: the window closes, and so deletes itself, when
    // the CSV reader is destroyed. The model is parented to the screen rather than the view, so it
    // is deleted once the view goes.
    QObject::connect(pCsv, &QObject::destroyed, view, &QWidget::close);
    QObject::connect(view, &QObject::destroyed, model, &QObject::deleteLater);
    view->adjustSize();
    // The window is centred on the available area after adjustSize has fitted it to its contents.
    // It falls back to the primary screen when there is no screen widget.
    QScreen* screen = pScreen && pScreen->screen() ? pScreen->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = view->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        view->move(frame.topLeft());
    }
    view->show();
    return view;
}
