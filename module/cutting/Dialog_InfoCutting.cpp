/*
 * Sets up an empty, application-modal window that deletes itself when it is closed.
 */
#include "Dialog_InfoCutting.h"

Dialog_InfoCutting::Dialog_InfoCutting(QWidget* parent)
    : QDialog(parent)
{
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("CUTTING LINES INFORMATION"));
    resize(880, 530);
}
