/*
 * Shows how a reservation of parts turned out. The requested date → order → parts map is kept, and
 * the server's answers sort parts into three lists: reserved, refused by the server, and without
 * files. Every listed part steps the progress bar, whose maximum is set to the requested count
 * when the accepted map arrives. A KR_AnswerWait, started on the first show, bounds the wait;
 * slot_SetAccepted and func_SetNotLoaded stop it.
 */
#include "Dialog_NestingReservation.h"

#include "KR_AnswerWait.h"

#include <QShowEvent>

#include <utility>

Dialog_NestingReservation::Dialog_NestingReservation(QWidget* parent, const Nesting::KR_MAP_MANIFESTS* pMap)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);
    setupUi(this);
    // A null map leaves nothing requested, so the first accepted answer reports that there are no
    // parts to reserve.
    if (pMap) {
        var_RequestedMap = *pMap;
        var_RequestedParts = func_PartTexts(*pMap);
    }
    func_UpdateCount_ReservationList();
    func_UpdateCount_CancelledByServer();
    func_UpdateCount_NoFiles();
    var_AnswerWait = new KR_AnswerWait(this);
    connect(var_AnswerWait, &KR_AnswerWait::signal_TimedOut, this, &Dialog_NestingReservation::func_NoAnswer);
}

void Dialog_NestingReservation::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // The request goes out as the dialog is first shown.
    if (!pEvent->spontaneous() && !var_Shown) {
        var_Shown = true;
        var_AnswerWait->func_Start();
    }
}

Dialog_NestingReservation::~Dialog_NestingReservation()
{
    var_ListWidget_ReservationList->clear();
    var_ListWidget_CancelledByServer->clear();
    var_ListWidget_NoFiles->clear();
}

// One text per part, with dates and orders in map order.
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
    // Gives "[dd-MM-yyyy]  order_part" with two spaces after the bracket. These texts are also the
    // keys for comparing accepted parts and for refusal reasons.
    return QStringLiteral("[%1]  %2_%3").arg(pDate.toString(QStringLiteral("dd-MM-yyyy")), pOrder, pPart);
}

void Dialog_NestingReservation::func_SetRefusalReasons(const QMap<QString, QString>& pReasons)
{
    // Reasons are looked up by the text kept in Qt::UserRole, so a second call replaces the reason
    // instead of adding another one.
    for (int row = 0; row < var_ListWidget_CancelledByServer->count(); ++row) {
        QListWidgetItem* item = var_ListWidget_CancelledByServer->item(row);
        const QString reason = pReasons.value(item->data(Qt::UserRole).toString());
        if (reason.isEmpty())
            continue;
        // The column is narrow: the whole reason also shows as the tip.
        item->setText(QStringLiteral("%1  (%2)").arg(item->data(Qt::UserRole).toString(), reason));
        item->setToolTip(item->text());
    }
}

void Dialog_NestingReservation::func_SetNotLoaded(const QString& pReason)
{
    // The answer is final, so the wait stops and the answer counts as received.
    var_AnswerWait->func_Stop();
    var_Answered = true;
    // A bar that counts keeps the parts listed so far; a busy one stops.
    if (var_PBar->maximum() == 0) {
        var_PBar->setRange(0, 1);
        var_PBar->setValue(0);
    }
    var_PBar->setFormat(QStringLiteral("Not loaded: %1").arg(pReason));
    var_PBar->setTextVisible(true);
    // The bar is narrow: the whole reason also shows as the tip.
    var_PBar->setToolTip(var_PBar->format());
}

void Dialog_NestingReservation::func_NoAnswer()
{
    // The bar becomes a stopped 0-of-1 bar that shows the wait's own text.
    var_PBar->setRange(0, 1);
    var_PBar->setValue(0);
    var_PBar->setFormat(var_AnswerWait->func_Text());
    var_PBar->setTextVisible(true);
    var_AnswerWait->func_TellNoAnswer(this, windowTitle());
}

void Dialog_NestingReservation::slot_SetAccepted(Nesting::KR_MAP_MANIFESTS pMap)
{
    // A late answer is shown like one in time.
    var_AnswerWait->func_Stop();
    var_PBar->resetFormat();
    // std::exchange marks the answer as received and returns the old value, so only the first
    // answer can take this branch. With one order "A1" the bar reads "The order A1 has no parts to
    // reserve".
    if (!std::exchange(var_Answered, true) && var_RequestedParts.isEmpty()) {
        // Orders without parts: nothing to wait for, and the bar says why
        // the lists stay empty.
        QStringList orders;
        for (auto date = var_RequestedMap.cbegin(); date != var_RequestedMap.cend(); ++date)
            for (auto order = date->cbegin(); order != date->cend(); ++order)
                orders.append(order.key());
        var_PBar->setRange(0, 1);
        var_PBar->setValue(1);
        if (orders.isEmpty())
            var_PBar->setFormat(QStringLiteral("No parts to reserve"));
        else if (orders.size() == 1)
            var_PBar->setFormat(QStringLiteral("The order %1 has no parts to reserve").arg(orders.first()));
        else
            var_PBar->setFormat(
                QStringLiteral("The orders %1 have no parts to reserve").arg(orders.join(QStringLiteral(", "))));
        var_PBar->setTextVisible(true);
        var_RequestedMap.clear();
        return;
    }
    // The maximum is the number of requested parts. Steps made earlier by loaded or no-file parts
    // still count toward it.
    var_PBar->setMaximum(int(var_RequestedParts.size()));
    const QStringList accepted = func_PartTexts(pMap);
    var_RefusedParts.clear();
    for (auto date = var_RequestedMap.cbegin(); date != var_RequestedMap.cend(); ++date) {
        for (auto order = date->cbegin(); order != date->cend(); ++order) {
            for (const QString& part : order.value()) {
                const QString text = func_PartText(date.key(), order.key(), part);
                // Matching is by text, so a part counts as accepted only with the same date, order
                // and part.
                if (accepted.contains(text))
                    continue;
                // Rebuilt on each answer from the parts that were requested but not accepted.
                var_RefusedParts[date.key()][order.key()].append(part);
                auto* item = new QListWidgetItem(text, var_ListWidget_CancelledByServer);
                item->setData(Qt::UserRole, text);
                func_Advance();
            }
        }
    }
    // The request is used once and then cleared.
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

// A step beyond the maximum is ignored, because QProgressBar skips values outside its range.
void Dialog_NestingReservation::func_Advance() { var_PBar->setValue(var_PBar->value() + 1); }

void Dialog_NestingReservation::func_UpdateCount_ReservationList()
{
    // Each count shows its list's current number of rows.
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
