/*
 * Declares the drawing browser: the three column numbers it reads from the caller's model, the row
 * mapper, and the drawing of the current row, which is null for rows without one.
 */
#ifndef DIALOG_DXFINFO_H
#define DIALOG_DXFINFO_H

#include "TovikQuenlow_global.h"
#include "ui_Dialog_DxfInfo.h"

#include <QDataWidgetMapper>
#include <QDialog>
#include <QSharedPointer>

class KR_DxfR12_Nesting;

// Shows the drawing of a nesting part with its layers, objects and tests and
// walks the rows of the table it was opened from.
class TQUENLOW_EXPORT Dialog_DxfInfo : public QDialog, private Ui::Dialog_DxfInfo
{
    Q_OBJECT

public:
    Dialog_DxfInfo(QWidget* parent, QAbstractItemModel* pModel, int pOrderColumn, int pPlanColumn,
                   int pMetaDataColumn);
    ~Dialog_DxfInfo() override;

    // Moves to pRow if it lies inside the model; otherwise does nothing.
    void func_SetCurrentIndex(int pRow);

    int var_Column_Order;
    int var_Column_Plan;
    int var_Column_MetaData;
    QDataWidgetMapper* var_Mapper;
    // Cleared on each row change and set again only when the new row carries a drawing.
    QSharedPointer<KR_DxfR12_Nesting> var_Dxf;

signals:
    // Emitted on every row change, with the new row.
    void signal_Mapper_ChangedCurrentIndex(int pIndex);

public slots:
    void slot_Mapper_CurrentIndexChanged(int pIndex);
    void slot_Highlight_Layer(QModelIndex pCurrent, QModelIndex pPrevious);
    void slot_Highlight_Object(QModelIndex pCurrent, QModelIndex pPrevious);
    void on_var_Button_First_clicked();
    void on_var_Button_Previous_clicked();
    void on_var_Button_Next_clicked();
    void on_var_Button_Last_clicked();
    void on_var_CBox_ShowVertex_stateChanged(int pState);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void func_Detach();
    void func_Attach();
};

#endif // DIALOG_DXFINFO_H
