/*
 * Lists eight fixed drawing tests as three-column rows, built once in the constructor. Each row
 * has a result cell under an empty header, the test name in bold, and a message cell that starts
 * empty and shows its text in red italics.
 */
#include "KR_DxfR12_Model_Tests.h"

#include "KR_Item_DxfR12.h"
#include "KR_Item_DxfR12_Result.h"

#include <QBrush>
#include <QFont>

KR_DxfR12_Model_Tests::KR_DxfR12_Model_Tests(QObject* pParent)
    : QStandardItemModel(0, 3, pParent)
{
    setHorizontalHeaderLabels({QString(), QStringLiteral("Test Name"), QStringLiteral("Message")});
    const QStringList tests = {QStringLiteral("External Box"),        QStringLiteral("Polyline"),
                               QStringLiteral("Uknown Objects"),      QStringLiteral("Zero|Multi Entities"),
                               QStringLiteral("Hidden Layers"),       QStringLiteral("NonMachining Layers"),
                               QStringLiteral("Max. Size"),           QStringLiteral("Entities Out Of Box")};
    for (const QString& test : tests) {
        auto* result = new KR_Item_DxfR12_Result;
        auto* name = new KR_Item_DxfR12;
        QFont bold = name->font();
        bold.setWeight(QFont::Bold);
        name->setFont(bold);
        auto* message = new KR_Item_DxfR12;
        QFont italic = message->font();
        italic.setItalic(true);
        message->setFont(italic);
        message->setData(QBrush(Qt::red), Qt::ForegroundRole);
        name->setData(test, Qt::DisplayRole);
        // Rows follow the order of the list, so a test's row number is its place in that list.
        appendRow({result, name, message});
    }
}
