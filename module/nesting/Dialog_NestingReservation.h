#ifndef DIALOG_NESTINGRESERVATION_H
#define DIALOG_NESTINGRESERVATION_H

#include "TQuenlow_Manifests.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

#include "ui_Dialog_NestingReservation.h"

class KR_AnswerWait;

// Follows one nesting reservation: the parts loaded, refused by the server
// and without drawing files, with a bar over the whole request.
class TQUENLOW_EXPORT Dialog_NestingReservation : public QDialog, private Ui::Dialog_NestingReservation
{
    Q_OBJECT

public:
    Dialog_NestingReservation(QWidget* parent, const Nesting::KR_MAP_MANIFESTS* pMap);
    ~Dialog_NestingReservation() override;

    // "[dd-MM-yyyy]  order_part" of every part of pMap, dates and orders ascending.
    static QStringList func_PartTexts(const Nesting::KR_MAP_MANIFESTS& pMap);
    static QString func_PartText(const QDate& pDate, const QString& pOrder, const QString& pPart);

    // Shows beside each part refused by the server the reason given for it in
    // pReasons (keyed by the part's text); parts without a reason stay as they are.
    void func_SetRefusalReasons(const QMap<QString, QString>& pReasons);
    // The server answered, but its answer could not be loaded whole: the
    // wait ends and the bar says why (pReason).
    void func_SetNotLoaded(const QString& pReason);

    QStringList var_RequestedParts;
    Nesting::KR_MAP_MANIFESTS var_RequestedMap;
    // The requested parts that the server's answer left out.
    Nesting::KR_MAP_MANIFESTS var_RefusedParts;
    // Bounds the wait for the server's answer to the request.
    KR_AnswerWait* var_AnswerWait = nullptr;

public slots:
    void slot_SetAccepted(Nesting::KR_MAP_MANIFESTS pMap);
    void slot_SetLoaded(QString pPart);
    void slot_SetNoFiles(Nesting::KR_MAP_MANIFESTS pMap);

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    bool var_Shown = false;
    // The server's answer has been shown.
    bool var_Answered = false;
    void func_UpdateCount_ReservationList();
    void func_UpdateCount_CancelledByServer();
    void func_UpdateCount_NoFiles();
    void func_Advance();
    // No answer in time: the bar stops and says so.
    void func_NoAnswer();
};

#endif // DIALOG_NESTINGRESERVATION_H
