#ifndef MODE_TERMINAL_INFO_H
#define MODE_TERMINAL_INFO_H

#include "TovikQuenlow_global.h"

#include "KR_ModeBase.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;

QT_BEGIN_NAMESPACE
namespace Ui
{
// The information terminal's form, built in code.
class TQUENLOW_EXPORT Ui_Mode_Terminal_Info
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QLabel* label = nullptr;

    void setupUi(QWidget* pForm);
};
class Mode_Terminal_Info : public Ui_Mode_Terminal_Info
{
};
} // namespace Ui
QT_END_NAMESPACE

// The information terminal's page: a placeholder with one toolbar action.
class TQUENLOW_EXPORT Mode_Terminal_Info : public KR_ModeBase, public Ui::Mode_Terminal_Info
{
    Q_OBJECT

public:
    explicit Mode_Terminal_Info(QObject* parent);

    void func_UtilizeMode() override;
    void func_InicializeMode() override;

public slots:
    void slot_ToolbarActionTriggered(QAction* pAction) override;
    void slot_TriggeredAction_Info();
};

#endif // MODE_TERMINAL_INFO_H
