#ifndef KR_DXFTEST_H
#define KR_DXFTEST_H

// Helpers of the drawing tests: fixture paths, drawing texts built from
// pairs, and a recorder for the message boxes the reader shows.

#include "DxfPair.h"
#include "KR_ModuleSettings.h"
#include "TQuenlow_NS.h"
#include "KR_MessageBox.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace KR_DxfTest
{
inline QString func_Fixture(const QString& pName)
{
    return QDir(qEnvironmentVariable("KR_SOURCE_DIR")).filePath(QStringLiteral("tests/dxf/data/") + pName);
}

// Pairs as a drawing text, group codes right-aligned as CAD programs write.
inline QByteArray func_Text(const QList<QPair<int, QByteArray>>& pPairs)
{
    QByteArray text;
    for (const auto& pair : pPairs) {
        text += QByteArray::number(pair.first).rightJustified(3, ' ') + '\n';
        text += pair.second + '\n';
    }
    return text;
}

inline QList<DxfPair> func_Pairs(const QList<QPair<int, QByteArray>>& pPairs)
{
    QList<DxfPair> pairs;
    for (const auto& pair : pPairs)
        pairs.append(DxfPair{pair.first, pair.second});
    return pairs;
}

// A drawing with an ENTITIES section only.
inline QByteArray func_Entities(const QList<QPair<int, QByteArray>>& pPairs)
{
    QList<QPair<int, QByteArray>> all = {{0, "SECTION"}, {2, "ENTITIES"}};
    all += pPairs;
    all += {{0, "ENDSEC"}, {0, "EOF"}};
    return func_Text(all);
}

inline QList<QPair<int, QByteArray>> func_Line(double pX1, double pY1, double pX2, double pY2,
                                               const QByteArray& pLayer = "0")
{
    return {{0, "LINE"},
            {8, pLayer},
            {10, QByteArray::number(pX1, 'g', 17)},
            {20, QByteArray::number(pY1, 'g', 17)},
            {11, QByteArray::number(pX2, 'g', 17)},
            {21, QByteArray::number(pY2, 'g', 17)}};
}

inline QList<QPair<int, QByteArray>> func_Arc(double pX, double pY, double pRadius, double pStart, double pEnd,
                                              const QByteArray& pLayer = "0")
{
    return {{0, "ARC"},
            {8, pLayer},
            {10, QByteArray::number(pX, 'g', 17)},
            {20, QByteArray::number(pY, 'g', 17)},
            {40, QByteArray::number(pRadius, 'g', 17)},
            {50, QByteArray::number(pStart, 'g', 17)},
            {51, QByteArray::number(pEnd, 'g', 17)}};
}

inline QList<QPair<int, QByteArray>> func_Circle(double pX, double pY, double pRadius,
                                                 const QByteArray& pLayer = "0")
{
    return {{0, "CIRCLE"},
            {8, pLayer},
            {10, QByteArray::number(pX, 'g', 17)},
            {20, QByteArray::number(pY, 'g', 17)},
            {40, QByteArray::number(pRadius, 'g', 17)}};
}

// Records every message box instead of showing it.
class BoxRecorder
{
public:
    BoxRecorder()
    {
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes.append({pTitle, pText});
            return QMessageBox::Ok;
        });
    }
    ~BoxRecorder() { KR_MessageBox::func_SetHandler(nullptr); }

    QList<QPair<QString, QString>> var_Boxes;
};

// Restores the module values a test changes.
class ShellValues
{
public:
    ~ShellValues()
    {
        TQuenlow_NS::var_MMperInch = 25.4;
        TQuenlow_NS::var_DxfPrecision = 0.001;
        TQuenlow_NS::var_DxfTangencyPrecision = 0.01;
        TQuenlow_NS::var_DxfGraphicsSceneOffset = 5.0;
        TQuenlow_NS::var_DxfHighlightedPenThickeness = 4.0;
    }
};

// Deferred deletions, then the rest of the posted events (as an event loop
// would, so the list of posted events does not grow).
inline void func_DeleteDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}
} // namespace KR_DxfTest

#endif // KR_DXFTEST_H
