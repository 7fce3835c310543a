#ifndef DIALOG_INFOCUTTING_H
#define DIALOG_INFOCUTTING_H

#include "TovikQuenlow_global.h"

#include <QDialog>

// An empty information window of the cutting lines.
class TQUENLOW_EXPORT Dialog_InfoCutting : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_InfoCutting(QWidget* parent = nullptr);
};

#endif // DIALOG_INFOCUTTING_H
