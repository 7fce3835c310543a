#ifndef KR_NESTING_4AXESLIST_H
#define KR_NESTING_4AXESLIST_H

#include "TovikQuenlow_global.h"

#include <QByteArrayList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QFileSystemWatcher;
class KR_Model_Nesting;

// The CAM program's list of the parts that need a 4-axes CNC program: the
// file is watched (or its folder, while the file is missing) and every read
// of it is emitted as its lines.
class TQUENLOW_EXPORT KR_Nesting_4AxesList : public QObject
{
    Q_OBJECT

public:
    // Works on pWatcher (not owned) when given, else on a watcher of its own.
    explicit KR_Nesting_4AxesList(QObject* pParent = nullptr, QFileSystemWatcher* pWatcher = nullptr);

    // "<NestingData>/<Nesting_Projects>" and the database setting
    // NESTING/EASYSTONE/4AxesProgram_FileName, each trimmed.
    static void func_ReadPaths(QString& pFolder, QString& pFile);
    // Starts watching the file when it exists, else its folder.
    void func_SetPaths(const QString& pFolder, const QString& pFile);
    QString func_FilePath() const { return var_FilePath; }
    QFileSystemWatcher* func_Watcher() const { return var_Watcher; }

    // The part keys of the list's lines: trimmed, UTF-8, unique, sorted.
    static QStringList func_Keys(const QByteArrayList& pList);
    // 2 -> 3, 4 -> 5, 6 -> 7; other routes stay.
    static int func_Promote(int pRoute);
    // Promotes the routes of the listed rows of production proxy 0 through
    // the model; the number of rows listed.
    static int func_Apply(KR_Model_Nesting* pModel, const QAbstractItemModel* pProxy, const QByteArrayList& pList);

public slots:
    void slot_EasyStoneFile_Changed(const QString& pFilePath);
    void slot_EasyStoneFolder_Changed(const QString& pFolderPath);

signals:
    void signal_4AxesPartList(const QByteArrayList& pList);

private:
    void func_WatchFile();
    void func_WatchFolder();

    QFileSystemWatcher* var_Watcher;
    QString var_Folder;
    QString var_FilePath;
};

#endif // KR_NESTING_4AXESLIST_H
