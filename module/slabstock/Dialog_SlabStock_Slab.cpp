/*
 * Form that edits one slab row of a relational model through the widget mapper. The constructor
 * walks the model's fields. Relation columns to the materials and colours tables feed two combo
 * boxes from their lookup models, and plain fields are bound to the SKU and size edits by name.
 * Save checks all six values, submits the row and records the chosen material's id for the caller.
 */
#include "Dialog_SlabStock_Slab.h"

#include <QDataWidgetMapper>
#include <QHeaderView>
#include <QSqlRecord>
#include <QSqlRelationalDelegate>
#include <QSqlRelationalTableModel>
#include <QTableView>

namespace SlabStockDialog
{
Dialog_SlabStock_Slab::Dialog_SlabStock_Slab(QSqlRelationalTableModel* pModel, int pRow, QWidget* parent)
    : KR_CatalogueForm(parent)
    , var_Model(pModel)
{
    const QSqlRecord record = pModel->record();
    setupUi(this);
    func_MapModel(pModel);
    // The relational delegate makes the combos write the lookup row's id, not its shown name, into
    // the foreign-key column.
    var_Mapper->setItemDelegate(new QSqlRelationalDelegate(this));

    for (int i = 0; i < record.count(); ++i) {
        // Relation columns are matched by the table they point to; a relation without a lookup
        // model binds nothing.
        if (pModel->relation(i).isValid()) {
            QSqlTableModel* lookup = pModel->relationModel(i);
            const QString table = pModel->relation(i).tableName();
            if (!lookup)
                continue;
            if (table == QLatin1String("materials")) {
                var_CBox_Material->setModel(lookup);
                var_CBox_Material->setModelColumn(lookup->fieldIndex(QStringLiteral("name")));
                var_Mapper->addMapping(var_CBox_Material, i);
                var_MaterialColumn = i;
            } else if (table == QLatin1String("colours")) {
                // The colour drop-down shows a table of code and name instead of a plain list,
                // selects whole rows and stretches the name to the width.
                auto* list = new QTableView(var_CBox_Colour);
                var_CBox_Colour->setView(list);
                var_CBox_Colour->setModel(lookup);
                var_CBox_Colour->setModelColumn(lookup->fieldIndex(QStringLiteral("name")));
                var_Mapper->addMapping(var_CBox_Colour, i);
                list->setSelectionBehavior(QAbstractItemView::SelectRows);
                list->verticalHeader()->hide();
                const QSqlRecord fields = lookup->record();
                for (int column = 0; column < fields.count(); ++column) {
                    const QString name = fields.fieldName(column);
                    list->setColumnHidden(column, name != QLatin1String("code") && name != QLatin1String("name"));
                }
                list->resizeColumnsToContents();
                list->resizeRowsToContents();
                const int nameColumn = lookup->fieldIndex(QStringLiteral("name"));
                if (nameColumn >= 0)
                    list->horizontalHeader()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
            }
            // A relation column is never also bound as a plain field.
            continue;
        }
        const QString name = record.fieldName(i);
        // The id column is only remembered and has no edit; field names are matched as they stand,
        // "lenght" included.
        if (name == QLatin1String("id"))
            var_IdColumn = i;
        else if (name == QLatin1String("sku"))
            var_Mapper->addMapping(var_LEdit_SKU, i);
        else if (name == QLatin1String("lenght"))
            var_Mapper->addMapping(var_LEdit_Lenght, i);
        else if (name == QLatin1String("width"))
            var_Mapper->addMapping(var_LEdit_Width, i);
        else if (name == QLatin1String("thickness"))
            var_Mapper->addMapping(var_LEdit_Thick, i);
    }
    var_Mapper->setCurrentIndex(pRow);
    // Reset after the mapper has moved, so a form closed without a successful Save reports -1.
    var_MaterialID = -1;
}

Dialog_SlabStock_Slab::~Dialog_SlabStock_Slab() = default;

void Dialog_SlabStock_Slab::on_var_Button_Save_clicked()
{
    // The combo is built on the lookup model, so this row is also the lookup record read for the
    // material id below.
    const int materialRow = var_CBox_Material->currentIndex();
    const QString sku = var_LEdit_SKU->text().trimmed();
    const QString material = var_CBox_Material->currentText().trimmed();
    const QString colour = var_CBox_Colour->currentText().trimmed();
    const double lenght = var_LEdit_Lenght->text().trimmed().toDouble();
    const double width = var_LEdit_Width->text().trimmed().toDouble();
    const double thick = var_LEdit_Thick->text().trimmed().toDouble();

    // Sizes must be positive (a text that is no number reads 0).
    if (!func_Checked({{sku.isEmpty(), QStringLiteral("Field 'SKU' is empty")},
                        {material.isEmpty(), QStringLiteral("Field 'Material' is empty")},
                        {colour.isEmpty(), QStringLiteral("Field 'Colour' is empty")},
                        {!(lenght > 0), QStringLiteral("Field 'Lenght' is equal 0, or not number")},
                        {!(width > 0), QStringLiteral("Field 'Width' is equal 0, or not number")},
                        {!(thick > 0), QStringLiteral("Field 'Thickness' is equal 0, or not number")}}))
        return;

    // The SKU is stored as the lookups and the stock lines compare it: trimmed.
    var_LEdit_SKU->setText(sku);
    setResult(var_Mapper->submit() ? QDialog::Accepted : QDialog::Rejected);
    // The material id is looked up even when the submit failed, but only if there is an id column
    // and a material relation. materialRow cannot be -1 here, because an empty material text was
    // refused above.
    if (var_IdColumn >= 0 && var_MaterialColumn >= 0) {
        if (QSqlTableModel* lookup = var_Model->relationModel(var_MaterialColumn))
            var_MaterialID = lookup->record(materialRow).value(QStringLiteral("id")).toInt();
    }
    close();
}
} // namespace SlabStockDialog
