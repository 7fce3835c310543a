#ifndef MODE_ORDER_H
#define MODE_ORDER_H

#include "TovikQuenlow_global.h"

#include "KR_CenterIconDelegate.h"
#include "KR_ModeBase.h"
#include "KR_Model_Order.h"
#include "KR_OrderData.h"
#include "KR_PartPathItemDelegate.h"
#include "KR_PartSizeItemDelegate.h"
#include "ui_Mode_Order.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

class KR_AnswerWait;
class KR_Csv;
class KR_CsvModel;
class KR_OrderActions;
class KR_DxfR12_Order;
class QAction;
class QFileDialog;
class QProcess;

// The order page of the office client: one order at a time, opened once the
// server has answered its reservation, its parts beside the drawing of the
// current part, and the corrections of type, thickness and colour.
class TQUENLOW_EXPORT Mode_Order : public KR_ModeBase, public Ui::Mode_Order
{
    Q_OBJECT

public:
    // How the server answered the reservation of the open order.
    enum Order_OpenMode
    {
        OPEN_MODE_UNDEFINED = 0,
        OPEN_MODE_UNAPPROVED_REMOVED = 1,
        OPEN_MODE_UNAPPROVED_DISPACHED = 2,
        OPEN_MODE_UNAPPROVED_PRODUCED = 3,
        OPEN_MODE_APPROVED_READ = 4,
        OPEN_MODE_APPROVED_EDIT = 5,
        OPEN_MODE_RESERVED = 6
    };
    Q_ENUM(Order_OpenMode)

    explicit Mode_Order(QObject* pModule);
    ~Mode_Order() override;

    void func_UtilizeMode() override;
    void func_InicializeMode() override;
    // The server's answer to a reservation; false when the order was not
    // opened (the module then releases it).
    virtual bool func_ReservationAnswer(QByteArray& pData);
    // Asks again for the order held reserved, after the server came back.
    virtual void func_ReconnectingServer();
    // Applies, in their order, the answers that came while a save or a
    // dialog held the rows; an answer that does not open its order releases it.
    void func_ApplyHeldAnswers();
    // Applies one answer now; pAwaited: the page waited for it.
    bool func_ApplyAnswer(QByteArray& pData, bool pAwaited);

    // Whether the open mode allows editing (approved edit or reserved).
    bool func_IsEditable() const;
    // The open order holds changes of the user that are not saved.
    bool func_HasUnsavedChanges() const;
    // Before the open order is left (another order asked for, the client
    // closed): unsaved changes are saved or discarded as the user answers.
    // False when the user cancels or the save does not go through.
    bool func_MayLeaveOrder();
    // The action of the page's toolbar with that object name; null when none.
    QAction* func_GetAction(const QString& pName) const;

    // Empties the page; with pRelease the open order is released.
    void func_ClearOrder(bool pRelease);
    // Takes the drawing off the views and releases every loaded drawing.
    void func_ClearDrawing();
    // Opens an order folder on the page. False when the order's data could
    // not be read: the failure has been said and the page is left empty.
    bool func_LoadOrderFolder(const QString& pFolder);
    // Loads and tests the drawing of every part row.
    bool func_LoadDrawings();
    // The order CSV into the CSV layer of the part rows.
    void func_ImportOrderCsv();
    void func_ApplyOrderCsv(KR_CsvModel* pModel);
    // The rows follow the drawing files: one row per drawn part.
    void func_SyncPartsWithDxfFiles(const QStringList& pDxfFiles);
    // The SQL layer and the order's suspend data (and, with pFull, its error
    // flags); false, after the failure is said, when they could not be read.
    bool func_LoadOrderInfo(bool pFull);
    void func_ShowSuspendStatus();
    void func_SetTableView();
    void func_SetTableResizeMode(bool pFixed);
    void func_StartProcesses();
    void func_StopProcesses();
    // The selected cells of the column, as indexes of var_Model.
    QModelIndexList func_GetSelectedSourceIndexes(int pColumn) const;
    // The save's checks of the parts table and its database transaction.
    bool func_CheckProject();
    bool func_SaveOrderToDatabase();

    Order_OpenMode var_OpenMode = OPEN_MODE_UNDEFINED;
    QString var_OrdersFolder;
    QString var_CurrentFolder;
    KR_OrderData var_OrderData;
    Order::KR_Model_Order var_Model;
    KR_Csv* var_Csv = nullptr;
    Order::KR_CenterIconDelegate var_Delegate_CenterIcon;
    Order::KR_PartSizeItemDelegate var_Delegate_PartSize;
    Order::KR_PartPathItemDelegate var_Delegate_PartPath;
    QPointer<QProcess> var_Process_Templator;
    QPointer<QProcess> var_Process_Pdf;
    QPointer<QFileDialog> var_Dialog_Open;
    QMap<QString, KR_DxfR12_Order*> var_Drawings;
    // Save, suspension, error flags, statistic and labels of the open order.
    KR_OrderActions* var_Actions = nullptr;
    // Bounds the wait for the answer to a reservation (an order asked for,
    // the saved order asked for again).
    KR_AnswerWait* var_AnswerWait = nullptr;
    QString var_Saved_Material;
    QString var_Saved_Colour;
    double var_Saved_Thickness = 0.0;
    bool var_StockUpdating = false;

signals:
    void signal_SetDataMode(int pDataMode);

public slots:
    void slot_ToolbarActionTriggered(QAction* pAction) override;
    void slot_TriggeredAction_Open();
    void slot_TriggeredAction_Find();
    void slot_TriggeredAction_ResetDXF();
    void slot_TriggeredAction_Clear();
    void slot_OrderSelected_InSide(QString pOrderPath);
    void slot_OrderSelected_OutSide(QDate pDate, QString pOrder);
    void slot_UpdateModel_Stock(bool pStarted);
    void slot_CurrRowChanged_Dxf(QModelIndex pCurrent, QModelIndex pPrevious);
    void slot_Highlight_Layer(QModelIndex pCurrent, QModelIndex pPrevious);
    void slot_Highlight_Entity(QModelIndex pCurrent, QModelIndex pPrevious);
    void slot_Highlight_Object(QModelIndex pCurrent, QModelIndex pPrevious);
    void slot_SetFilter_Material(QString pValue);
    void slot_SetFilter_Colour(QString pValue);
    void on_var_Button_Change_Type_clicked();
    void on_var_Button_Change_Thickness_clicked();
    void on_var_Button_Change_Colour_clicked();
    void on_var_Button_Redraw_clicked();
    void on_var_Button_Image_clicked();
    void on_var_CBox_ShowVertexes_stateChanged(int pValue);
    void on_var_CBox_ShowDimentios_stateChanged(int pValue);
    void on_var_TableView_customContextMenuRequested(QPoint pPoint);
    void slot_TriggeredAction_Save();
    void slot_TriggeredAction_Drawings();
    void slot_TriggeredAction_Templator();
    void slot_TriggeredAction_CsvDir();
    void slot_TriggeredAction_OrderDir();
    void slot_TriggeredAction_ImageDir();
    void slot_TriggeredAction_ErrorsOrder();
    void slot_TriggeredAction_ErrorsParts();
    void slot_TriggeredAction_Statistic();
    void slot_TriggeredAction_PrintZPL();
    void on_var_Button_Suspend_clicked();

private:
    void func_BuildToolBar();
    // The names of the folder's drawings that hold a blank, in one warning.
    QStringList func_CheckDxfNames(const QString& pFolder);
    // Steps shared by opening and Reset DXF, from the rows to the suspend
    // data. An opening (pFull) stops, returning false, where the order's
    // data could not be read.
    bool func_ReloadOrder(const QStringList& pDxfFiles, bool pFull);
    void func_SendReservation(const QDate& pDate, const QString& pOrder, bool pReserve);
    // Asks the server for the order of the folder, without a question.
    void func_RequestOrderFolder(const QString& pOrderPath);
    // The order's own material and colour in the material and colour lists.
    void func_SelectOrderStock();
    void func_DetachDrawing(KR_DxfR12_Order* pDrawing);
    // No answer to a reservation in time: the page is given back to the user.
    void func_NoAnswer();
    // Whether the open order is stored as the page loaded it: empty when it
    // is, else what the user is told when the page reads it again.
    QString func_CheckStoredOrder();
    // What the user is told when the order is read again because someone
    // else saved it (pCompared), or because it could not be compared;
    // pConnectionLost when the connection was lost since the page read it
    // (a renewal of the reservation is awaited or has just come).
    QString func_ReadAgainText(bool pCompared, bool pConnectionLost) const;
    // True when the order's stored parts are known to differ from those the
    // page's rows were edited against.
    bool func_StoredOrderChanged();
    // Reads the open order afresh in its open mode, the page's edits and
    // error flags dropped, and tells the user pText.
    void func_ReadOrderAgain(const QString& pText);
    // The open order's stored parts read again after the page's own save.
    void func_SavedOrderRead();

    // The drawing file of each drawn part (upper-cased), as the folder names it.
    QMap<QString, QString> var_DxfFilePaths;
    // The rows' corrections as the order was opened.
    QMap<QString, QVariantList> var_LoadedCorrections;
    // The order's stored parts as the page read them (KR_OrderSave's row
    // texts, sorted), and whether that read succeeded.
    QStringList var_LoadedRows;
    bool var_LoadedRowsRead = false;
    // Reservation answers waiting for the rows to be free.
    QList<QByteArray> var_HeldAnswers;
    // Answers being applied now (more than one only while a box of one is open).
    int var_Applying = 0;
    // The reservation asked for again after a reconnection awaits its answer.
    bool var_Renewing = false;
    // An answer the page waited for is among the held ones.
    bool var_AwaitedHeld = false;
};

#endif // MODE_ORDER_H
