#ifndef KR_ITEM_DXFR12_DOUBLE_H
#define KR_ITEM_DXFR12_DOUBLE_H

#include "KR_Item_DxfR12.h"

// A number shown in fixed notation with the decimals of the drawing
// precision; setting it stores the value only.
class KR_Item_DxfR12_Double : public KR_Item_DxfR12
{
public:
    KR_Item_DxfR12_Double();

    QVariant data(int pRole = Qt::UserRole + 1) const override;
    void setData(const QVariant& pValue, int pRole = Qt::UserRole + 1) override;

    // Appends the text data(Qt::DisplayRole) gives.
    void func_AppendText(QString& pText) const;

    // The number as shown, read back: what the trimmed text reads as.
    double func_ShownValue() const;

    // The text of a number with the decimals of a precision step,
    // right-aligned with blanks in a field of 8.
    static QString func_Text(double pValue, double pPrecision);
    // Decimals a precision step gives: |round(log10(step))|.
    static int func_Decimals(double pPrecision);
    // What a value shown with a precision step reads as.
    static double func_Shown(double pValue, double pPrecision);

protected:
    // The precision step whose decimals the cell shows.
    virtual double func_Precision() const;

private:
    // The shown value of the last precision it was read with.
    mutable double var_Shown = 0.0;
    mutable double var_ShownPrecision = -1.0;
};

#endif // KR_ITEM_DXFR12_DOUBLE_H
