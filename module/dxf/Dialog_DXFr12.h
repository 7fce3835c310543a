#ifndef DIALOG_DXFR12_H
#define DIALOG_DXFR12_H

#include "ui_Dialog_DXFr12.h"

#include <QDialog>
#include <QModelIndex>

#include <functional>

class KR_DxfR12_Tovik;

// Opens any DXF R12 file as a part drawing, shows its tables, objects and
// test results, highlights what is picked in a table and saves the drawing.
class Dialog_DXFr12 : public QDialog, public Ui::Dialog_DXFr12
{
    Q_OBJECT

public:
    enum FileChoice
    {
        OPEN_FILE = 0,
        SAVE_FILE = 1
    };
    // Answers the dialog's file choices instead of a file dialog (tests):
    // the kind of choice and the start folder; an empty path cancels.
    using FileChooser = std::function<QString(FileChoice pChoice, const QString& pFolder)>;
    // Installs a chooser (an empty one restores the file dialogs).
    static void func_SetFileChooser(FileChooser pChooser);

    explicit Dialog_DXFr12(QWidget* parent = nullptr);
    ~Dialog_DXFr12() override;

    // Shows the drawing of a file; false, and the dialog as it was, when
    // the file cannot be read.
    bool func_LoadFile(const QString& pPath);

    KR_DxfR12_Tovik* var_Dxf = nullptr;

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private slots:
    void on_var_Button_Open_clicked();
    void on_var_Button_Save_clicked();
    void on_var_CBox_ShowVertexes_stateChanged(int pValue);
    void on_var_CBox_ShowDimentions_stateChanged(int pValue);
    void slot_Highlight_LType(QModelIndex pCurrent, QModelIndex pPrevious);
    void slot_Highlight_Layer(QModelIndex pCurrent, QModelIndex pPrevious);
    void slot_Highlight_Entity(QModelIndex pCurrent, QModelIndex pPrevious);
    void slot_Highlight_Object(QModelIndex pCurrent, QModelIndex pPrevious);

private:
    void func_UnbindViews();
    void func_FitView();
};

#endif // DIALOG_DXFR12_H
