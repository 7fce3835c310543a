#include "Dialog_NestingReservation.h"

Dialog_NestingReservation::Dialog_NestingReservation(QWidget* parent, const Nesting::KR_MAP_MANIFESTS* pMap)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);
    setupUi(this);
    if (pMap) {
        var_RequestedMap = *pMap;
        var_RequestedParts = func_PartTexts(*pMap);
    }
    func_UpdateCount_ReservationList();
    func_UpdateCount_CancelledByServer();
    func_UpdateCount_NoFiles();
}

Dialog_NestingReservation::~Dialog_NestingReservation()
{
    var_ListWidget_ReservationList->clear();
    var_ListWidget_CancelledByServer->clear();
    var_ListWidget_NoFiles->clear();
}

QStringList Dialog_NestingReservation::func_PartTexts(const Nesting::KR_MAP_MANIFESTS& pMap)
{
    QStringList texts;
    for (auto date = pMap.cbegin(); date != pMap.cend(); ++date)
        for (auto order = date->cbegin(); order != date->cend(); ++order)
            for (const QString& part : order.value())
                texts << func_PartText(date.key(), order.key(), part);
    return texts;
}

QString Dialog_NestingReservation::func_PartText(const QDate& pDate, const QString& pOrder, const QString& pPart)
{
    return QStringLiteral("[%1]  %2_%3").arg(pDate.toString(QStringLiteral("dd-MM-yyyy")), pOrder, pPart);
}

void Dialog_NestingReservation::func_SetRefusalReasons(const QMap<QString, QString>& pReasons)
{
    for (int row = 0; row < var_ListWidget_CancelledByServer->count(); ++row) {
        QListWidgetItem* item = var_ListWidget_CancelledByServer->item(row);
        const QString reason = pReasons.value(item->data(Qt::UserRole).toString());
        if (!reason.isEmpty())
            item->setText(QStringLiteral("%1  (%2)").arg(item->data(Qt::UserRole).toString(), reason));
    }
}

void Dialog_NestingReservation::slot_SetAccepted(Nesting::KR_MAP_MANIFESTS pMap)
{
    var_PBar->setMaximum(int(var_RequestedParts.size()));
    const QStringList accepted = func_PartTexts(pMap);
    var_RefusedParts.clear();
    for (auto date = var_RequestedMap.cbegin(); date != var_RequestedMap.cend(); ++date) {
        for (auto order = date->cbegin(); order != date->cend(); ++order) {
            for (const QString& part : order.value()) {
                const QString text = func_PartText(date.key(), order.key(), part);
                if (accepted.contains(text))
                    continue;
                var_RefusedParts[date.key()][order.key()].append(part);
                auto* item = new QListWidgetItem(text, var_ListWidget_CancelledByServer);
                item->setData(Qt::UserRole, text);
                func_Advance();
            }
        }
    }
    var_RequestedParts.clear();
    var_RequestedMap.clear();
    func_UpdateCount_CancelledByServer();
}

void Dialog_NestingReservation::slot_SetLoaded(QString pPart)
{
    var_ListWidget_ReservationList->addItem(pPart);
    func_Advance();
    func_UpdateCount_ReservationList();
}

void Dialog_NestingReservation::slot_SetNoFiles(Nesting::KR_MAP_MANIFESTS pMap)
{
    for (const QString& text : func_PartTexts(pMap)) {
        var_ListWidget_NoFiles->addItem(text);
        func_Advance();
    }
    func_UpdateCount_NoFiles();
}

void Dialog_NestingReservation::func_Advance() { var_PBar->setValue(var_PBar->value() + 1); }

void Dialog_NestingReservation::func_UpdateCount_ReservationList()
{
    var_Count_ReservationList->setText(QString::number(var_ListWidget_ReservationList->count()));
}

void Dialog_NestingReservation::func_UpdateCount_CancelledByServer()
{
    var_Count_CancelledByServer->setText(QString::number(var_ListWidget_CancelledByServer->count()));
}

void Dialog_NestingReservation::func_UpdateCount_NoFiles()
{
    var_Count_NoFiles->setText(QString::number(var_ListWidget_NoFiles->count()));
}
